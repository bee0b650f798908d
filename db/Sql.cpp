#include "db/Sql.h"

#include "db/Error.h"
#include "db/Folding.h"
#include "db/Internal.h"

#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <vector>

namespace db {

QString escapeText(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString quoteText(const QString& value)
{
    return QLatin1Char('\'') + escapeText(value) + QLatin1Char('\'');
}

QString quoteIdentifier(const QString& name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString wholeNumber(const QString& value, const QString& what)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString trimmed = value.trimmed();
    if (!number.match(trimmed).hasMatch()) {
        throw InputError(QStringLiteral("%1 \"%2\" is not a whole number.").arg(what, value));
    }
    return QString::number(trimmed.toLongLong());
}

namespace detail {

namespace {
bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
} // namespace

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> tokens;
    const int n = sql.size();
    int i = 0;
    auto quoted = [&](QChar close) {
        int j = i + 1;
        while (j < n) {
            if (sql[j] == close) {
                if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n; // unterminated: the database reports it
    };
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Kind kind;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace()) ++j;
            kind = Kind::Space;
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(sql[j])) ++j;
            kind = Kind::Word;
        } else if (c.isDigit()) {
            while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.'))) ++j;
            kind = Kind::Number;
        } else if (c == QLatin1Char('\'')) {
            j = quoted(QLatin1Char('\''));
            kind = Kind::Single;
        } else if (c == QLatin1Char('"')) {
            j = quoted(QLatin1Char('"'));
            kind = Kind::Double;
        } else if (c == QLatin1Char('[')) {
            j = quoted(QLatin1Char(']'));
            kind = Kind::Bracket;
        } else {
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="),
                                                QStringLiteral(">="), QStringLiteral("!="),
                                                QStringLiteral("||")};
            if (i + 1 < n && twoChar.contains(sql.mid(i, 2))) j = i + 2;
            kind = Kind::Punct;
        }
        tokens.push_back({kind, sql.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

namespace {

bool isWord(const Token& t, const char* word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, const char* p)
{
    return t.kind == Kind::Punct && t.text == QLatin1String(p);
}

bool isName(const Token& t)
{
    return t.kind == Kind::Word || t.kind == Kind::Bracket || t.kind == Kind::Double;
}

bool isComparison(const Token& t)
{
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                    QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
                                    QStringLiteral(">=")};
    return (t.kind == Kind::Punct && ops.contains(t.text)) || isWord(t, "like");
}

// A name token without its brackets or quotes.
QString nameOf(const Token& t)
{
    if (t.kind == Kind::Bracket) return t.text.mid(1, t.text.size() - 2);
    if (t.kind == Kind::Double) return t.text.mid(1, t.text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return t.text;
}

} // namespace

QString textOf(const Token& t)
{
    return t.text.mid(1, t.text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
}

std::optional<Writes> writtenValues(const std::vector<Token>& all)
{
    std::vector<int> s; // the tokens that are not white space
    for (int i = 0; i < int(all.size()); ++i)
        if (all[i].kind != Kind::Space) s.push_back(i);
    const int count = int(s.size());
    auto tok = [&](int k) -> const Token& { return all[s[k]]; };
    auto at = [&](int k, const char* p) { return k < count && isPunct(tok(k), p); };
    // The `?` marks in order, each with its number.
    std::map<int, int> marks;
    for (int k = 0, n = 0; k < count; ++k)
        if (isPunct(tok(k), "?")) marks[k] = ++n;
    // A value standing alone in its place: a quoted text or a mark.
    auto single = [&](int k, const QString& column, Writes& w) {
        if (k >= count || !(at(k + 1, ",") || at(k + 1, ")") || k + 1 == count || tok(k + 1).kind == Kind::Word
                            || at(k + 1, ";")))
            return;
        if (tok(k).kind == Kind::Single) w.values.push_back({column, s[k], 0});
        else if (marks.count(k)) w.values.push_back({column, s[k], marks[k]});
    };
    // INSERT [OR ...] INTO / REPLACE INTO, UPDATE [OR ...]: where the table's name stands.
    int k = 0;
    const bool insert = count > 0 && (isWord(tok(0), "insert") || isWord(tok(0), "replace"));
    const bool update = count > 0 && isWord(tok(0), "update");
    if (!insert && !update) return std::nullopt;
    k = 1;
    if (k + 1 < count && isWord(tok(k), "or")) k += 2;
    if (insert) {
        if (k >= count || !isWord(tok(k), "into")) return std::nullopt;
        ++k;
    }
    if (k >= count || !isName(tok(k))) return std::nullopt;
    Writes w;
    w.table = nameOf(tok(k));
    ++k;
    if (update) {
        if (k >= count || !isWord(tok(k), "set")) return std::nullopt;
        // SET a = v, b = v ... up to WHERE, FROM, RETURNING or the end.
        int depth = 0;
        bool atTarget = true;
        for (++k; k < count; ++k) {
            const Token& t = tok(k);
            if (isPunct(t, "(")) ++depth;
            else if (isPunct(t, ")")) --depth;
            if (depth == 0 && (isWord(t, "where") || isWord(t, "from") || isWord(t, "returning"))) break;
            if (atTarget && depth == 0 && isName(t) && at(k + 1, "=")) single(k + 2, nameOf(t), w);
            atTarget = depth == 0 && isPunct(t, ",");
        }
        return w;
    }
    // (a, b, ...) VALUES (v, v, ...), (...)
    if (!at(k, "(")) return w;
    QStringList columns;
    for (++k; k < count && !at(k, ")"); ++k)
        if (isName(tok(k))) columns << nameOf(tok(k));
    ++k;
    if (k >= count || !isWord(tok(k), "values")) return w;
    for (++k; at(k, "(");) {
        int place = 0;
        int depth = 0;
        for (++k; k < count; ++k) {
            if (isPunct(tok(k), "(")) ++depth;
            else if (isPunct(tok(k), ")") && depth-- == 0) break;
            if (depth == 0 && (isPunct(tok(k - 1), "(") || isPunct(tok(k - 1), ",")) && place < columns.size())
                single(k, columns[place], w);
            if (depth == 0 && isPunct(tok(k), ",")) ++place;
        }
        ++k;
        if (!at(k, ",")) break;
        ++k;
    }
    return w;
}

std::optional<std::pair<int, int>> rowPerTableRow(const std::vector<Token>& all)
{
    std::vector<int> s; // the tokens that are not white space
    for (int i = 0; i < int(all.size()); ++i)
        if (all[i].kind != Kind::Space) s.push_back(i);
    const int count = int(s.size());
    auto tok = [&](int k) -> const Token& { return all[s[k]]; };
    int k = 0;
    if (count == 0 || !isWord(tok(k++), "select")) return std::nullopt;
    if (k < count && isWord(tok(k), "all")) ++k;
    const int first = k;
    if (k + 2 < count && isName(tok(k)) && isPunct(tok(k + 1), ".") && isPunct(tok(k + 2), "*")) k += 3;
    else if (k < count && isPunct(tok(k), "*")) ++k;
    else return std::nullopt;
    const int last = k;
    if (k + 1 >= count || !isWord(tok(k), "from") || !isName(tok(k + 1))) return std::nullopt;
    k += 2;
    if (k < count && !isPunct(tok(k), ";") && !isWord(tok(k), "where") && !isWord(tok(k), "order")
        && !isWord(tok(k), "limit"))
        return std::nullopt;
    int depth = 0;
    for (; k < count; ++k) {
        const Token& t = tok(k);
        if (isPunct(t, "(")) ++depth;
        else if (isPunct(t, ")")) --depth;
        // (A second table or a join would stand right after the first, which
        // is refused above; commas further on separate sort keys.)
        else if (depth == 0
                 && (isWord(t, "join") || isWord(t, "group") || isWord(t, "having") || isWord(t, "union")
                     || isWord(t, "intersect") || isWord(t, "except") || isWord(t, "window")))
            return std::nullopt;
    }
    return std::make_pair(s[first], s[last - 1] + 1);
}

QString withNulSpelledOut(const QString& sql)
{
    if (!sql.contains(QChar(0))) return sql;
    std::vector<Token> tokens = tokenize(sql);
    QString out;
    for (Token& t : tokens) {
        if (t.kind == Kind::Single && t.text.contains(QChar(0))) {
            // 'ab<NUL>cd' becomes ('ab' || char(0) || 'cd'): the same text.
            const QStringList pieces = t.text.mid(1, t.text.size() - 2).split(QChar(0));
            out += QStringLiteral("('") + pieces.join(QStringLiteral("' || char(0) || '")) + QStringLiteral("')");
        } else if (t.text.contains(QChar(0))) {
            throw InputError(QStringLiteral("The statement cannot be run: it holds the character NUL (code 0) "
                                            "outside a quoted text."));
        } else {
            out += t.text;
        }
    }
    return out;
}

} // namespace detail

using namespace detail;

namespace {

// Gives every ORDER BY term that names no collation of its own the letters
// collation (Folding.h), and the clause, after its last term, a copy of each
// such term that compares the stored text as it is:
//   "ORDER BY Name, Version DESC" sorts as
//   "ORDER BY Name COLLATE letters, Version COLLATE letters DESC,
//             Name COLLATE BINARY, Version COLLATE BINARY DESC".
// Texts of one form are equal for their own term, so the next term decides
// ("Report.doc" 2 before "report.doc" 1); the stored text only breaks a tie
// that every term leaves. A term that is more than a (qualified) name is put
// in parentheses first, so that the collation holds for all of it.
void orderAsUsersRead(std::vector<Token>& all)
{
    std::vector<size_t> s; // the tokens that are not white space
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind != Kind::Space) s.push_back(i);
    auto tok = [&](size_t k) -> Token& { return all[s[k]]; };
    const size_t count = s.size();
    auto endsExpression = [](const Token& t) {
        return isPunct(t, ",") || isPunct(t, ";") || isWord(t, "asc") || isWord(t, "desc") || isWord(t, "collate")
               || isWord(t, "nulls") || isWord(t, "limit") || isWord(t, "offset") || isWord(t, "union")
               || isWord(t, "intersect") || isWord(t, "except");
    };

    // A term to give the collation: its expression's first and last token
    // and the words after it (direction, where nulls go), as indexes into
    // `all`, and whether it needs parentheses.
    struct Term {
        size_t first;
        size_t last;
        QStringList modifiers;
        bool wrap;
    };
    struct Clause {
        std::vector<Term> terms;
        size_t end = 0; // the clause's last token
    };
    std::vector<Clause> clauses;
    for (size_t k = 0; k + 1 < count; ++k) {
        if (!isWord(tok(k), "order") || !isWord(tok(k + 1), "by")) continue;
        Clause clause;
        size_t j = k + 2;
        for (bool more = true; more && j < count;) {
            // The term's expression, up to what ends it at its own depth.
            const size_t first = j;
            int depth = 0;
            for (; j < count; ++j) {
                const Token& t = tok(j);
                if (depth == 0 && endsExpression(t)) break;
                if (isPunct(t, "(")) ++depth;
                else if (isPunct(t, ")") && depth-- == 0) break;
            }
            const size_t end = j;
            // What may follow it: a collation, the direction, where nulls
            // go; then a comma and the next term, or the end of the clause.
            bool collated = false;
            QStringList modifiers;
            more = false;
            for (; j < count; ++j) {
                const Token& t = tok(j);
                if (isPunct(t, ",")) {
                    more = true;
                    break;
                }
                if (isWord(t, "collate")) {
                    collated = true;
                    ++j; // its name
                } else if (isWord(t, "asc") || isWord(t, "desc") || isWord(t, "nulls") || isWord(t, "first")
                           || isWord(t, "last")) {
                    modifiers << t.text;
                } else {
                    break;
                }
            }
            if (j > first) clause.end = s[std::min(j, count) - 1];
            if (more) ++j;
            if (collated || end == first) continue;
            bool plainName = true;
            for (size_t n = first; n < end && plainName; ++n)
                plainName = (n - first) % 2 == 0 ? isName(tok(n)) : isPunct(tok(n), ".");
            plainName = plainName && (end - first) % 2 == 1;
            clause.terms.push_back({s[first], s[end - 1], modifiers, !plainName && end - first > 1});
        }
        if (!clause.terms.empty()) clauses.push_back(clause);
    }

    // What goes before and after each token. The tokens themselves stay as
    // they are until every clause is done, so that none is read changed.
    std::vector<QString> before(all.size());
    std::vector<QString> after(all.size());
    for (const Clause& clause : clauses) {
        for (const Term& term : clause.terms) {
            if (term.wrap) before[term.first] += QLatin1Char('(');
            after[term.last] += QLatin1String(term.wrap ? ") COLLATE " : " COLLATE ") + QLatin1String(kLetterOrder);
        }
    }
    // A term as written, with what nested clauses add inside it.
    auto written = [&](const Term& term) {
        QString text;
        for (size_t i = term.first; i <= term.last; ++i) {
            if (i != term.first) text += before[i];
            if (!all[i].dropped) text += all[i].text;
            if (i != term.last) text += after[i];
        }
        return text;
    };
    // The stored-text copies; a clause nested in another's term (which
    // starts later) is done before the term is copied.
    for (auto clause = clauses.rbegin(); clause != clauses.rend(); ++clause) {
        QString copies;
        for (const Term& term : clause->terms) {
            copies += QLatin1String(", ");
            copies += term.wrap ? QLatin1Char('(') + written(term) + QLatin1String(") COLLATE BINARY")
                                : written(term) + QLatin1String(" COLLATE BINARY");
            for (const QString& modifier : term.modifiers) copies += QLatin1Char(' ') + modifier;
        }
        after[clause->end] += copies;
    }
    for (size_t i = 0; i < all.size(); ++i) {
        if (before[i].isEmpty() && after[i].isEmpty()) continue;
        all[i].text = before[i] + all[i].text + after[i];
    }
}

} // namespace

QString valueMarks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QString translateJet(const QString& sql)
{
    std::vector<Token> all = tokenize(sql);
    // Indexes of the tokens that are not white space.
    std::vector<size_t> s;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind != Kind::Space) s.push_back(i);
    auto tok = [&](size_t k) -> Token& { return all[s[k]]; };
    const size_t count = s.size();

    // Drops the token at k and the blank that follows it.
    auto drop = [&](size_t k) {
        all[s[k]].dropped = true;
        if (s[k] + 1 < all.size() && all[s[k] + 1].kind == Kind::Space) all[s[k] + 1].dropped = true;
    };

    // Where a value stands: which parentheses hold a list of values (after
    // VALUES or IN), and whether VALUES is still the clause being read.
    std::vector<bool> valueList{false};
    bool inValues = false;

    for (size_t k = 0; k < count; ++k) {
        if (isPunct(tok(k), "(")) {
            const bool list = (inValues && valueList.size() == 1)
                              || (k > 0 && (isWord(tok(k - 1), "in") || isWord(tok(k - 1), "values")));
            valueList.push_back(list);
        } else if (isPunct(tok(k), ")") && valueList.size() > 1) {
            valueList.pop_back();
        } else if (valueList.size() == 1 && tok(k).kind == Kind::Word) {
            inValues = isWord(tok(k), "values");
        }

        // DELETE * FROM / DELETE t.col FROM / DELETE col FROM
        if (isWord(tok(k), "delete") && k + 1 < count) {
            size_t j = k + 1;
            if (isPunct(tok(j), "*")) {
                if (j + 1 < count && isWord(tok(j + 1), "from")) drop(j);
            } else if (isName(tok(j)) && !isWord(tok(j), "from")) {
                size_t e = j;
                while (e + 2 < count && isPunct(tok(e + 1), ".") && isName(tok(e + 2))) e += 2;
                if (e + 1 < count && isWord(tok(e + 1), "from")) {
                    for (size_t d = j; d <= e; ++d) drop(d);
                }
            }
        }

        // UPDATE t SET t.a = ..., t.b = ... WHERE ...
        if (isWord(tok(k), "set") && k > 1) {
            bool afterUpdate = false;
            for (size_t b = k; b-- > 0;) {
                if (isWord(tok(b), "update")) { afterUpdate = true; break; }
                if (!isName(tok(b)) && !isPunct(tok(b), ".")) break;
            }
            if (afterUpdate) {
                int depth = 0;
                bool atTarget = true;
                for (size_t j = k + 1; j < count; ++j) {
                    const Token& t = tok(j);
                    if (isPunct(t, "(")) ++depth;
                    else if (isPunct(t, ")")) --depth;
                    if (depth == 0 && isWord(t, "where")) break;
                    if (atTarget && depth == 0 && isName(t) && j + 3 < count && isPunct(tok(j + 1), ".")
                        && isName(tok(j + 2)) && isPunct(tok(j + 3), "=")) {
                        drop(j);
                        all[s[j + 1]].dropped = true;
                    }
                    atTarget = depth == 0 && isPunct(t, ",");
                }
            }
        }

        const Token& t = tok(k);
        const bool beforeDot = k + 1 < count && isPunct(tok(k + 1), ".");
        const bool beforeParen = k + 1 < count && isPunct(tok(k + 1), "(");

        // Yes / No where a value stands; elsewhere they are names.
        const bool valuePlace = k > 0 && (isComparison(tok(k - 1)) || isWord(tok(k - 1), "default")
                                          || (valueList.back() && (isPunct(tok(k - 1), "(") || isPunct(tok(k - 1), ","))));
        if (t.kind == Kind::Word && valuePlace && !beforeDot && !beforeParen) {
            if (isWord(t, "yes")) tok(k).text = QStringLiteral("1");
            else if (isWord(t, "no")) tok(k).text = QStringLiteral("0");
        }

        // A double-quoted text compared with something is a value, not a name.
        if (t.kind == Kind::Double && k > 0 && isComparison(tok(k - 1)) && !beforeDot) {
            QString inner = t.text.mid(1, t.text.size() - 2);
            inner.replace(QLatin1String("\"\""), QLatin1String("\""));
            tok(k).text = quoteText(inner);
        }
    }

    orderAsUsersRead(all);

    QString out;
    out.reserve(sql.size());
    for (const Token& t : all)
        if (!t.dropped) out += t.text;
    return out;
}


QString translateJetDefault(const QString& defaultText)
{
    const QString d = defaultText.trimmed();
    if (d.compare(QLatin1String("Date$()"), Qt::CaseInsensitive) == 0
        || d.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("(datetime('now', 'localtime', 'start of day'))");
    }
    if (d.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(datetime('now', 'localtime'))");
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    if (number.match(d).hasMatch()) return d;
    QString text = d;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return quoteText(text);
}

} // namespace db
