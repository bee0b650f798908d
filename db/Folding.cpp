#include "db/Folding.h"

#include "db/Error.h"
#include "db/Internal.h"

#include <QByteArray>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace db {

QString folded(const QString& text)
{
    // Decomposed first, so that a letter and its accent fold as the letter
    // they compose; composed again, as texts are mostly typed.
    return caseFolded(text.normalized(QString::NormalizationForm_D)).normalized(QString::NormalizationForm_C);
}

QString caseFolded(const QString& text) { return text.toCaseFolded(); }

bool isDefaultIgnorable(char32_t c)
{
    // The ranges of Unicode's DerivedCoreProperties.txt, in order.
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    if (c < 0xAD) return false;
    for (const auto& [first, last] : kRanges) {
        if (c < first) return false;
        if (c <= last) return true;
    }
    return false;
}

QString withoutIgnorables(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (!isDefaultIgnorable(QChar::surrogateToUcs4(unit, text.at(i + 1)))) out += text.mid(i, 2);
            ++i;
        } else if (!isDefaultIgnorable(unit.unicode())) {
            out += unit;
        }
    }
    return out;
}

namespace {

// Letters whose mark is part of the letter itself, so that no
// decomposition takes it off, spelled plainly (lower case).
const char* plainSpelling(char32_t lower)
{
    switch (lower) {
    case U'ß': return "ss";
    case U'æ': return "ae";
    case U'œ': return "oe";
    case U'ø': return "o";
    case U'đ': return "d";
    case U'ð': return "d";
    case U'ħ': return "h";
    case U'ı': return "i";
    case U'ł': return "l";
    case U'þ': return "th";
    case U'ŧ': return "t";
    default: return nullptr;
    }
}

// The comparison form of a text, leading blanks kept: what a piece of a
// text that follows other characters contributes to its form.
QString unmarkedFolded(const QString& text)
{
    // The compatibility decomposition splits "é" into "e" and its accent,
    // and ligatures and wide forms into their plain letters; with the
    // accents gone, and the characters that show nothing (a soft hyphen, a
    // joiner), the program's one case folding does the rest.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString unmarked;
    unmarked.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
            && category != QChar::Mark_Enclosing && !isDefaultIgnorable(c))
            unmarked += QChar::fromUcs4(c);
    }
    QString form;
    form.reserve(unmarked.size());
    // Decomposed already, and without its marks: only its case is left.
    for (const char32_t c : caseFolded(unmarked).toUcs4()) {
        if (const char* plain = plainSpelling(c))
            form += QLatin1String(plain);
        else
            form += QChar::fromUcs4(c);
    }
    return form;
}

} // namespace

QString comparisonForm(const QString& text) { return withoutLeadingBlanks(unmarkedFolded(text)); }

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n].isSpace()) ++n;
    return text.mid(n);
}

namespace detail {

namespace {

void foldedFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // Names are mostly plain ASCII: those fold by lowering A to Z, without a
    // round trip through UTF-16.
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i) ascii = uchar(text[i]) < 0x80;
    QByteArray out;
    if (ascii) {
        out = QByteArray(text, size);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    } else {
        out = folded(utf8Text(text, size)).toUtf8();
    }
    sqlite3_result_text64(context, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The blanks that a comparison form drops from the start, as far as they
// are ASCII (QChar::isSpace: tab to carriage return, and space).
bool isAsciiBlank(uchar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
uchar asciiFolded(uchar c) { return c >= 'A' && c <= 'Z' ? uchar(c - 'A' + 'a') : c; }

int sign(int order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

// A comparison form, or a piece of one, as UTF-16 units.
using FormUnits = QVarLengthArray<char16_t, 128>;

// The forms of the characters from U+0080 to U+024F (Latin-1 and the Latin
// extensions), each made once by the one form function. None of them is a
// combining mark, so the form of a text made of them is their forms one
// after the other.
constexpr char32_t kTableEnd = 0x250;
struct CharacterForm {
    char16_t units[4];
    quint8 size = 0;
    bool known = false;
};
const std::array<CharacterForm, kTableEnd - 0x80>& latinForms()
{
    static const auto table = [] {
        std::array<CharacterForm, kTableEnd - 0x80> forms{};
        for (char32_t c = 0x80; c < kTableEnd; ++c) {
            const QString form = unmarkedFolded(QString(QChar(char16_t(c))));
            CharacterForm& f = forms[c - 0x80];
            f.known = form.size() <= qsizetype(std::size(f.units));
            if (!f.known) continue;
            f.size = quint8(form.size());
            std::copy(form.utf16(), form.utf16() + form.size(), f.units);
        }
        return forms;
    }();
    return table;
}

// The form of UTF-8 text, leading blanks kept, through the table; false
// when the text holds a character beyond it (or bytes that are no UTF-8).
bool tableForm(const uchar* p, const uchar* end, FormUnits& out)
{
    const auto& table = latinForms();
    while (p < end) {
        if (*p < 0x80) {
            out.append(char16_t(asciiFolded(*p++)));
            continue;
        }
        if ((p[0] & 0xE0) != 0xC0 || end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
        const char32_t c = char32_t(p[0] & 0x1F) << 6 | char32_t(p[1] & 0x3F);
        if (c < 0x80 || c >= kTableEnd || !table[c - 0x80].known) return false;
        out.append(table[c - 0x80].units, table[c - 0x80].size);
        p += 2;
    }
    return true;
}

// The comparison form of UTF-8 text (`whole`), or of its rest after
// characters whose forms are compared already (leading blanks then count).
FormUnits formUnits(const uchar* data, int size, bool whole)
{
    FormUnits out;
    if (tableForm(data, data + size, out)) {
        if (whole) {
            qsizetype blanks = 0;
            while (blanks < out.size() && QChar(out[blanks]).isSpace()) ++blanks;
            out.remove(0, blanks);
        }
        return out;
    }
    const QString text = utf8Text(reinterpret_cast<const char*>(data), size);
    const QString form = whole ? comparisonForm(text) : unmarkedFolded(text);
    out.clear();
    out.append(reinterpret_cast<const char16_t*>(form.utf16()), form.size());
    return out;
}

// Forms compare as QString compares texts: unit by unit.
int compareUnits(const FormUnits& a, const FormUnits& b)
{
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (pa != a.end() && pb != b.end()) return *pa < *pb ? -1 : 1;
    return sign(int(a.size() - b.size()));
}

// The letters collation: the comparison forms alone. Texts of one form are
// equal here; the statement's later terms, then its copies of the terms
// that compare the stored text (translateJet), put them in order.
// Plain ASCII, by far the most common, is compared in place: its form is
// the text lowered, without its leading blanks. From the first character
// beyond ASCII on, the forms of the rest decide: those of Latin letters
// come from a table, any other through the form function.
int compareInLetterOrder(void*, int sizeA, const void* dataA, int sizeB, const void* dataB)
{
    const auto* a = static_cast<const uchar*>(dataA);
    const auto* b = static_cast<const uchar*>(dataB);
    int i = 0;
    int j = 0;
    while (i < sizeA && isAsciiBlank(a[i])) ++i;
    while (j < sizeB && isAsciiBlank(b[j])) ++j;
    int order = 0;
    if ((i < sizeA && a[i] >= 0x80) || (j < sizeB && b[j] >= 0x80)) {
        // Blanks beyond ASCII may lead still: the whole forms.
        order = compareUnits(formUnits(a, sizeA, true), formUnits(b, sizeB, true));
    } else {
        for (;; ++i, ++j) {
            const bool endA = i == sizeA;
            const bool endB = j == sizeB;
            if ((!endA && a[i] >= 0x80) || (!endB && b[j] >= 0x80)) {
                order = compareUnits(formUnits(a + i, sizeA - i, false), formUnits(b + j, sizeB - j, false));
                break;
            }
            if (endA || endB) {
                order = int(endB) - int(endA);
                break;
            }
            order = int(asciiFolded(a[i])) - int(asciiFolded(b[j]));
            if (order != 0) break;
        }
    }
    return sign(order);
}

} // namespace

void addFoldingFunction(sqlite3* db)
{
    int rc = sqlite3_create_function_v2(db, kFoldedFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, foldedFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, kLetterOrder, SQLITE_UTF8, nullptr, compareInLetterOrder, nullptr);
    if (rc != SQLITE_OK) throw Error(QStringLiteral("The database's folding and letter order could not be set up: %1.")
                                         .arg(utf8Text(sqlite3_errstr(rc))), rc);
}

} // namespace detail

} // namespace db
