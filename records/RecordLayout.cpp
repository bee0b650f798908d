#include "records/RecordLayout.h"

#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Folding.h"
#include "platform/Guard.h"
#include "records/Log.h"
#include "records/Statements.h"

#include <QByteArrayList>
#include <QDataStream>
#include <QIODevice>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace records::layout {

namespace {

// ---------------------------------------------------------------- reading

// How strictly a row is read: the designer stops at a missing value, since
// it writes back what it read; the record view shows it as empty.
enum class Missing { Stops, IsEmpty };

QString textOf(const db::Recordset& rs, const QString& column, Missing missing)
{
    const QVariant v = rs.value(column);
    if (v.isValid() && !v.isNull()) return v.toString();
    if (missing == Missing::Stops) throw db::Error(QStringLiteral("The layout holds an empty %1.").arg(column));
    return QString();
}

Tab tabOf(const db::Recordset& rs, Missing missing)
{
    Tab tab;
    tab.caption = textOf(rs, QStringLiteral("TabNam"), missing);
    tab.description = textOf(rs, QStringLiteral("TabDescription"), missing);
    tab.id = rs.value(QStringLiteral("TabId")).toLongLong();
    return tab;
}

// One field row, joined to its tab's caption and tool tip.
FieldSlot fieldOf(const db::Recordset& rs, Missing missing)
{
    FieldSlot slot;
    slot.FldTabName = textOf(rs, QStringLiteral("TabNam"), missing);
    slot.FldTabDescription = textOf(rs, QStringLiteral("TabDescription"), missing);
    slot.FldName = textOf(rs, QStringLiteral("FieldName"), missing);
    slot.FldDescription = textOf(rs, QStringLiteral("FieldDescription"), missing);
    const std::optional<qint16> order = smallInteger(textOf(rs, QStringLiteral("FieldDisplayOrder"), missing));
    if (!order && missing == Missing::Stops)
        throw db::Error(QStringLiteral("The layout holds a display order that is not a number."));
    slot.FldDisplayOrder = order.value_or(0);
    slot.FldLeft = textOf(rs, QStringLiteral("fieldLeft"), missing);
    slot.FldTop = textOf(rs, QStringLiteral("fieldTop"), missing);
    slot.FldLabelLeft = textOf(rs, QStringLiteral("labelLeft"), missing);
    slot.FldLabelTop = textOf(rs, QStringLiteral("labelTop"), missing);
    slot.FldWidth = textOf(rs, QStringLiteral("fieldWidth"), missing);
    slot.tabId = rs.value(QStringLiteral("TabId")).toLongLong();
    return slot;
}

// The designer's stored rows as they were read, so that its save can tell
// whether another window or program changed them meanwhile: its tabs in
// their order with their ids, its fields and the captions of the other tabs
// in any order, since rows of equal order come back in no fixed order.
class Reading {
public:
    void tab(const db::Recordset& rs) { m_tabs << row(rs, {"TabId", "TabNam", "TabDescription"}); }
    void field(const db::Recordset& rs)
    {
        m_fields << row(rs, {"TabId", "TabNam", "TabDescription", "FieldName", "FieldDescription",
                             "FieldDisplayOrder", "fieldLeft", "fieldTop", "labelLeft", "labelTop", "fieldWidth"});
    }
    void otherTab(const db::Recordset& rs) { m_otherTabs << row(rs, {"TabNam"}); }
    void otherField(const db::Recordset& rs) { m_otherFields << row(rs, {"TabNam", "FieldName"}); }

    QByteArray result() const
    {
        QByteArrayList fields = m_fields, others = m_otherTabs, otherFields = m_otherFields;
        for (QByteArrayList* rows : {&fields, &others, &otherFields}) std::sort(rows->begin(), rows->end());
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << m_tabs << fields << others << otherFields;
        return out;
    }

private:
    static QByteArray row(const db::Recordset& rs, std::initializer_list<const char*> columns)
    {
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        for (const char* column : columns) stream << rs.value(QLatin1String(column));
        return out;
    }

    QByteArrayList m_tabs, m_fields, m_otherTabs, m_otherFields;
};

// Reads the designer's rows into `layout` (when given) and gives their
// reading. A row that cannot be read ends the reading with an error; what
// was read until then stays in `layout`.
QByteArray readDesignerRows(db::Connection& connection, DesignerLayout* layout)
{
    Reading reading;
    for (db::Recordset rs = connection.openRecordset(statements::kDesignerTabs); !rs.eof(); rs.moveNext()) {
        if (layout) layout->tabs.push_back(tabOf(rs, Missing::Stops));
        reading.tab(rs);
    }
    for (db::Recordset rs = connection.openRecordset(statements::kDesignerFields); !rs.eof(); rs.moveNext()) {
        if (layout) layout->fields.push_back(fieldOf(rs, Missing::Stops));
        reading.field(rs);
    }
    for (db::Recordset rs = connection.query(statements::kOtherTabs); !rs.eof(); rs.moveNext()) {
        if (layout) layout->otherTabs << rs.text(QStringLiteral("TabNam"));
        reading.otherTab(rs);
    }
    for (db::Recordset rs = connection.query(statements::kOtherFields); !rs.eof(); rs.moveNext()) {
        if (layout) {
            FieldSlot field;
            field.FldTabName = rs.text(QStringLiteral("TabNam"));
            field.FldName = rs.text(QStringLiteral("FieldName"));
            layout->otherFields.push_back(field);
        }
        reading.otherField(rs);
    }
    return reading.result();
}

// ---------------------------------------------------------------- names

// The tables the program itself keeps. Apart from "Personal Information",
// which is also the first record tab's table, none of them may become a tab.
const QStringList& fixedTables()
{
    static const QStringList names = {
        QStringLiteral("Attachments"), QStringLiteral("CategoryInfo"), QStringLiteral("Contributions"),
        QStringLiteral("EmployerInformation"), QStringLiteral("EventInformation"), QStringLiteral("EventMemberInfo"),
        QStringLiteral("FieldInfo"), QStringLiteral("MeetingInfo"), QStringLiteral("MemberInformation"),
        QStringLiteral("MemberInterest"), QStringLiteral("MemberType"), QStringLiteral("NodeInformation"),
        QStringLiteral("ObjectTbl"), QStringLiteral("ReferenceInfo"), QStringLiteral("Resources"),
        QStringLiteral("Security"), QStringLiteral("TabInfo")};
    return names;
}

// A name as its reader takes it in: without the characters that show
// nothing (the soft hyphen, joiners, variation selectors, U+034F, the Hangul
// fillers, tags) and the blanks around it, composed (NFC) and case folded.
// "No\u00ADtes", "Notes\uFE0F", "Café" typed as e and an accent, and
// "NOTES " all read as "notes".
QString readForm(const QString& name) { return db::folded(db::withoutIgnorables(name).trimmed()); }

bool sameName(const QString& a, const QString& b, NameRule rule)
{
    return rule == NameRule::AsRead ? readForm(a) == readForm(b) : db::sameIdentifier(a, b);
}

// The name among these that is the same name as `name`; empty when none is.
QString sameNameIn(const QStringList& names, const QString& name, NameRule rule)
{
    for (const QString& n : names)
        if (sameName(n, name, rule)) return n;
    return {};
}

// The stem of a tab table's own column names: the caption without blanks.
QString columnStem(const QString& caption)
{
    QString k = caption;
    k.remove(QLatin1Char(' '));
    return k;
}

// A name's characters. Half of a surrogate pair stands as itself.
std::vector<char32_t> codePoints(const QString& name)
{
    std::vector<char32_t> out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

bool isJoiner(char32_t c) { return c == 0x200C || c == 0x200D; } // zero width non-joiner, joiner
constexpr char32_t kSoftHyphen = 0x00AD;
bool isTag(char32_t c) { return c >= 0xE0020 && c <= 0xE007F; }
constexpr char32_t kCancelTag = 0xE007F;
bool isVariationSelector(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }
bool isEmojiModifier(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; } // the skin tones

// Whether the tag at `i` follows an emoji (its variation selector and skin
// tone aside): a flag such as England's is a black flag and tags.
bool followsEmoji(const std::vector<char32_t>& name, size_t i)
{
    while (i > 0 && (isVariationSelector(name[i - 1]) || isEmojiModifier(name[i - 1]))) --i;
    return i > 0 && QChar::category(name[i - 1]) == QChar::Symbol_Other;
}

// The first character of a name that shows as nothing or is no character
// at all: a format character (U+FEFF, U+200B, U+200E, U+2060, ...), a
// control character, a line or paragraph separator, half of a surrogate
// pair, or a noncharacter. A name holding one looks like another name, or
// like no name. What scripts and emoji are spelled with is let through: the
// joiners (placed by joinerOutOfPlace), the soft hyphen, and tags that end
// an emoji's tag sequence (tags closed by the cancel tag). Private-use and
// unassigned characters are let through too: they may be letters of a
// newer Unicode than the program's, or of a font.
std::optional<char32_t> hiddenCharacter(const std::vector<char32_t>& name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const char32_t c = name[i];
        if (isTag(c)) {
            size_t end = i;
            while (end < name.size() && isTag(name[end]) && name[end] != kCancelTag) ++end;
            if (end == i || end == name.size() || name[end] != kCancelTag || !followsEmoji(name, i)) return c;
            i = end;
            continue;
        }
        if (isJoiner(c) || c == kSoftHyphen) continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return c;
        default:
            break;
        }
        if (QChar::isNonCharacter(c)) return c;
    }
    return std::nullopt;
}

// The first joiner of a name that does not stand between two characters
// that show: one at either end, or beside a blank or another invisible
// character. Marks and variation selectors show with the letter or emoji
// they belong to, so a joiner may follow them.
std::optional<char32_t> joinerOutOfPlace(const std::vector<char32_t>& name)
{
    auto joins = [](char32_t c) { return !QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format; };
    for (size_t i = 0; i < name.size(); ++i) {
        if (!isJoiner(name[i])) continue;
        if (i == 0 || i + 1 == name.size() || !joins(name[i - 1]) || !joins(name[i + 1])) return name[i];
    }
    return std::nullopt;
}

// A character that shows nothing of its own: a blank, a format character
// (a joiner, the soft hyphen, a tag), any other character that shows
// nothing unless a font chooses to (a variation selector, U+034F, the
// Hangul fillers), or the Braille blank.
constexpr char32_t kBrailleBlank = 0x2800;
bool showsNothing(char32_t c)
{
    return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format || db::isDefaultIgnorable(c)
           || c == kBrailleBlank;
}

QString codePoint(char32_t c) { return QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(); }

// Why a name would look empty or like another name, for the characters it
// holds; empty when it would not. The designer refuses such names; one
// stored before keeps its table and is shown.
QString characterRefusal(const QString& name)
{
    const std::vector<char32_t> characters = codePoints(name);
    if (const auto c = hiddenCharacter(characters))
        return QStringLiteral("\"%1\" holds an invisible or control character (U+%2).").arg(name, codePoint(*c));
    if (const auto c = joinerOutOfPlace(characters)) {
        return QStringLiteral("\"%1\" holds a joiner (U+%2) that does not stand between two visible characters.")
            .arg(name, codePoint(*c));
    }
    if (std::all_of(characters.begin(), characters.end(), showsNothing))
        return QStringLiteral("\"%1\" shows nothing: it holds no visible character.").arg(name);
    return {};
}

// Why a tab of this caption cannot have a table of its own, its caption
// compared with other names under `rule`.
QString captionConflictUnder(const QString& caption, const DatabaseNames& database, const QStringList& otherTabs,
                             NameRule rule)
{
    if (caption.trimmed().isEmpty()) return QStringLiteral("A tab needs a name.");
    if (!sameNameIn(fixedTables(), caption, rule).isEmpty())
        return QStringLiteral("\"%1\" is the name of one of the program's own tables.").arg(caption.trimmed());
    if (!sameNameIn({kAttachments, kResources, kMeetings}, caption, rule).isEmpty())
        return QStringLiteral("\"%1\" is the caption of one of the record view's lists.").arg(caption.trimmed());
    const bool reserved = rule == NameRule::AsRead ? readForm(caption).startsWith(QLatin1String("sqlite_"))
                                                   : db::reservedIdentifier(caption);
    if (reserved)
        return QStringLiteral("\"%1\" begins with \"sqlite_\", which the database keeps for its own tables.")
            .arg(caption.trimmed());
    // The tab's table could not be made, or would be another program's.
    if (const QString taken = database.takenBy(caption, rule); !taken.isEmpty()) return taken;
    // Two tabs of one name would share one table.
    if (const QString tab = sameNameIn(otherTabs, caption, rule); !tab.isEmpty())
        return QStringLiteral("There is already a tab named \"%1\".").arg(tab);
    return {};
}

// Why a field of this name on the tab of this caption cannot have a column
// of its own, its name compared with other names under `rule`.
QString fieldConflictUnder(const QString& caption, const QString& name, const QStringList& otherFields, NameRule rule)
{
    // The columns the program fills itself: the row's key, the record it
    // belongs to, the day it was added; and the client record's Active.
    const QString k = columnStem(caption);
    QStringList managed = {k + QStringLiteral("Id"), QStringLiteral("PersonalInformationId"),
                           k + QStringLiteral("Date")};
    if (sameName(caption, kPersonalInformation, rule)) managed << QStringLiteral("Active");
    if (!sameNameIn(managed, name, rule).isEmpty())
        return QStringLiteral("The program keeps a column named \"%1\" in the table of \"%2\".").arg(name, caption);
    // The names by which the database reaches every row of a table.
    if (!sameNameIn({QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")}, name, rule).isEmpty())
        return QStringLiteral("\"%1\" is a name the database keeps for itself.").arg(name);
    // Two fields of one name would share one column.
    if (const QString field = sameNameIn(otherFields, name, rule); !field.isEmpty())
        return QStringLiteral("The tab \"%1\" already has a field named \"%2\".").arg(caption, field);
    return {};
}

// A tab as generation treats it: one added since the layout was stored
// under the designer's rule, a stored one as the record view shows it.
QString tabRefusal(const Tab& tab, const DatabaseNames& database)
{
    return tab.id == 0 ? captionRefusal(tab.caption, database) : captionConflict(tab.caption, database);
}

// The fields of a tab that get a column in its table, each checked against
// the tab's fields before it; the others are listed in `refused` (when
// given) with the reason.
std::vector<const FieldSlot*> tableFields(const Layout& layout, const QString& caption, QStringList* refused)
{
    std::vector<const FieldSlot*> fields;
    QStringList before;
    for (const FieldSlot& slot : layout.fields) {
        if (slot.FldTabName != caption) continue;
        // One added since the layout was stored is taken under the designer's
        // rule, a stored one as the record view shows it.
        const QString refusal = slot.tabId == 0 ? fieldRefusal(caption, slot.FldName, before)
                                                : fieldConflict(caption, slot.FldName, before);
        before << slot.FldName;
        if (!refusal.isEmpty()) {
            if (refused) *refused << QStringLiteral("the field \"%1\" gets no column: %2").arg(slot.FldName, refusal);
            continue;
        }
        fields.push_back(&slot);
    }
    return fields;
}

void createTabTable(db::Connection& connection, const QString& name, const std::vector<const FieldSlot*>& fields)
{
    const QString k = columnStem(name);
    db::TableDescription table;
    table.name = name;
    // A name already given (the client record's key is its own link) or
    // empty gets no second column.
    auto add = [&table](const QString& column, db::FieldType type, const QString& defaultValue = {}) {
        if (!column.isEmpty() && !table.column(column)) table.columns.push_back({column, type, defaultValue, false});
    };
    add(k + QStringLiteral("Id"), db::FieldType::Counter);
    add(QStringLiteral("PersonalInformationId"), db::FieldType::Integer);
    add(k + QStringLiteral("Date"), db::FieldType::DateTime, QStringLiteral("Date$()"));
    for (const FieldSlot* slot : fields) add(slot->FldName, db::FieldType::Text);
    db::Catalog(connection).createTable(table);
}

// Text for a text column: never a missing value, so that an empty
// description is stored as empty text.
QVariant storedText(const QString& text) { return QVariant(text.isNull() ? QStringLiteral("") : text); }

} // namespace

std::optional<qint16> smallInteger(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return qint16(rounded);
}

// ---------------------------------------------------------------- reading

DesignerLayout readDesignerLayout(db::Connection& connection)
{
    DesignerLayout layout;
    try {
        layout.reading = readDesignerRows(connection, &layout);
        layout.complete = true;
    } catch (...) {
        qCWarning(lcRecords).noquote() << "The record layout was read in part:" << platform::describeCurrentException();
    }
    return layout;
}

Layout readViewLayout(db::Connection& connection)
{
    Layout stored;
    for (db::Recordset rs = connection.openRecordset(statements::kTabs); !rs.eof(); rs.moveNext())
        stored.tabs.push_back(tabOf(rs, Missing::IsEmpty));
    for (db::Recordset rs = connection.openRecordset(statements::kFields); !rs.eof(); rs.moveNext())
        stored.fields.push_back(fieldOf(rs, Missing::IsEmpty));

    const DatabaseNames database = DatabaseNames::read(connection);
    Layout layout;
    QStringList leftOut;
    for (const Tab& tab : stored.tabs) {
        if (const QString refusal = captionConflict(tab.caption, database); !refusal.isEmpty()) {
            qCWarning(lcRecords).noquote() << "The record view leaves out the tab" << tab.caption << "-" << refusal;
            leftOut << tab.caption;
            continue;
        }
        layout.tabs.push_back(tab);
    }
    for (const FieldSlot& slot : stored.fields) {
        if (leftOut.contains(slot.FldTabName)) continue;
        if (const QString refusal = fieldConflict(slot.FldTabName, slot.FldName); !refusal.isEmpty()) {
            qCWarning(lcRecords).noquote() << "The record view leaves out the field" << slot.FldName << "of the tab"
                                           << slot.FldTabName << "-" << refusal;
            continue;
        }
        layout.fields.push_back(slot);
    }
    return layout;
}

QStringList DesignerLayout::fieldNames(const QString& caption, size_t before) const
{
    // Tabs of one name share one table.
    QStringList names;
    for (const FieldSlot& other : otherFields)
        if (sameName(other.FldTabName, caption, NameRule::AsRead)) names << other.FldName;
    for (size_t i = 0; i < fields.size() && i < before; ++i)
        if (sameName(fields[i].FldTabName, caption, NameRule::AsRead)) names << fields[i].FldName;
    return names;
}

// ---------------------------------------------------------------- names

DatabaseNames DatabaseNames::read(db::Connection& connection)
{
    DatabaseNames names;
    for (db::Recordset rs = connection.query(statements::kDatabaseObjects); !rs.eof(); rs.moveNext())
        names.m_objects.push_back({rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name")),
                                   rs.value(QStringLiteral("tabTable")).toLongLong() != 0});
    return names;
}

QString DatabaseNames::takenBy(const QString& caption, NameRule rule) const
{
    for (const Object& object : m_objects) {
        if (!sameName(object.name, caption, rule)) continue;
        // A tab's table is the table of the tabs the database takes for its
        // name; one that only reads like it is another table.
        if (object.tabTable) {
            if (db::sameIdentifier(object.name, caption)) continue;
            return QStringLiteral("The database already has a tab's table named \"%1\".").arg(object.name);
        }
        if (object.type == QLatin1String("table"))
            return QStringLiteral("The database already has a table named \"%1\" that is not a tab's table.")
                .arg(object.name);
        return QStringLiteral("The database already has %1 %2 named \"%3\".")
            .arg(object.type == QLatin1String("index") ? QStringLiteral("an") : QStringLiteral("a"), object.type,
                 object.name);
    }
    return {};
}

QString captionRefusal(const QString& caption, const DatabaseNames& database, const QStringList& otherTabs)
{
    if (!caption.trimmed().isEmpty())
        if (const QString refusal = characterRefusal(caption); !refusal.isEmpty()) return refusal;
    return captionConflictUnder(caption, database, otherTabs, NameRule::AsRead);
}

QString captionConflict(const QString& caption, const DatabaseNames& database, const QStringList& otherTabs)
{
    return captionConflictUnder(caption, database, otherTabs, NameRule::AsStored);
}

QString fieldRefusal(const QString& caption, const QString& name, const QStringList& otherFields)
{
    if (const QString refusal = characterRefusal(name); !refusal.isEmpty()) return refusal;
    return fieldConflictUnder(caption, name, otherFields, NameRule::AsRead);
}

QString fieldConflict(const QString& caption, const QString& name, const QStringList& otherFields)
{
    return fieldConflictUnder(caption, name, otherFields, NameRule::AsStored);
}

// ---------------------------------------------------------------- saving

void save(db::Connection& connection, DesignerLayout& layout)
{
    if (!layout.complete) {
        throw db::InputError(QStringLiteral(
            "The stored layout could not be read completely when this window opened, so it is not saved: saving "
            "would remove the tabs and fields that were not read. Close the window and open it again."));
    }
    db::Transaction transaction(connection);
    if (readDesignerRows(connection, nullptr) != layout.reading) {
        throw db::InputError(QStringLiteral(
            "The record layout was changed by another window or program after this window read it. Nothing was "
            "saved, so that those changes are kept. Close the designer and open it again to work on the layout as "
            "it is now."));
    }

    // What was added since the layout was read or last saved is checked
    // once more before anything is written; what was stored is written
    // back as it was.
    const DatabaseNames database = DatabaseNames::read(connection);
    QStringList refusals;
    QStringList captions = layout.otherTabs;
    for (const Tab& tab : layout.tabs) {
        if (tab.id == 0)
            if (const QString refusal = captionRefusal(tab.caption, database, captions); !refusal.isEmpty())
                refusals << refusal;
        captions << tab.caption;
    }
    for (size_t j = 0; j < layout.fields.size(); ++j) {
        const FieldSlot& slot = layout.fields[j];
        if (slot.tabId != 0) continue;
        const QStringList taken = layout.fieldNames(slot.FldTabName, j);
        if (const QString refusal = fieldRefusal(slot.FldTabName, slot.FldName, taken); !refusal.isEmpty())
            refusals << refusal;
    }
    if (!refusals.isEmpty())
        throw db::InputError(QStringLiteral("The layout was not saved:\n\n") + refusals.join(QLatin1Char('\n')));

    // The stored tabs keep their rows; their designer fields are written anew.
    std::vector<qint64> tabIds;
    db::Recordset tabs = connection.openRecordset(statements::kEditableTabs);
    for (const Tab& tab : layout.tabs) {
        if (tab.id != 0) {
            connection.run(statements::kClearDesignerFields, {tab.id});
            tabIds.push_back(tab.id);
            continue;
        }
        tabs.addNew();
        tabs.setValue(QStringLiteral("TabNam"), storedText(tab.caption));
        tabs.setValue(QStringLiteral("TabDescription"), storedText(tab.description));
        tabs.update();
        tabIds.push_back(tabs.value(QStringLiteral("TabId")).toLongLong());
    }
    tabs.close();
    // A field goes back under the tab it was read under; one added goes
    // under the first tab of its caption. A field of a tab that is not the
    // designer's is not written: its row stays as it was.
    std::vector<qint64> fieldTabs;
    for (const FieldSlot& slot : layout.fields) {
        qint64 tabId = slot.tabId;
        for (size_t i = 0; i < layout.tabs.size() && tabId == 0; ++i)
            if (layout.tabs[i].caption == slot.FldTabName) tabId = tabIds[i];
        fieldTabs.push_back(tabId);
    }
    db::Recordset fields = connection.openRecordset(statements::kEditableFields);
    for (size_t i = 0; i < layout.tabs.size(); ++i) {
        for (size_t j = 0; j < layout.fields.size(); ++j) {
            const FieldSlot& slot = layout.fields[j];
            if (fieldTabs[j] != tabIds[i] || slot.FldTabName != layout.tabs[i].caption) continue;
            fields.addNew();
            fields.setValue(QStringLiteral("FieldDescription"), storedText(slot.FldDescription));
            fields.setValue(QStringLiteral("FieldName"), storedText(slot.FldName));
            fields.setValue(QStringLiteral("TabId"), tabIds[i]);
            fields.setValue(QStringLiteral("FieldDisplayOrder"), int(slot.FldDisplayOrder));
            fields.setValue(QStringLiteral("fieldLeft"), storedText(slot.FldLeft));
            fields.setValue(QStringLiteral("fieldTop"), storedText(slot.FldTop));
            fields.setValue(QStringLiteral("labelLeft"), storedText(slot.FldLabelLeft));
            fields.setValue(QStringLiteral("labelTop"), storedText(slot.FldLabelTop));
            fields.setValue(QStringLiteral("fieldWidth"), storedText(slot.FldWidth));
            fields.update();
        }
    }
    fields.close();
    const QByteArray saved = readDesignerRows(connection, nullptr);
    transaction.commit();

    layout.reading = saved;
    for (size_t i = 0; i < layout.tabs.size(); ++i) layout.tabs[i].id = tabIds[i];
    for (size_t j = 0; j < layout.fields.size(); ++j) layout.fields[j].tabId = fieldTabs[j];
}

// ---------------------------------------------------------------- tables

QStringList generate(db::Connection& connection, const Layout& layout)
{
    QStringList failures;
    const DatabaseNames database = DatabaseNames::read(connection);
    for (const Tab& tab : layout.tabs) {
        const QString& caption = tab.caption;
        if (const QString refusal = tabRefusal(tab, database); !refusal.isEmpty()) {
            failures << QStringLiteral("\"%1\": %2").arg(caption, refusal);
            continue;
        }
        QStringList refused;
        const std::vector<const FieldSlot*> fields = tableFields(layout, caption, &refused);
        for (const QString& why : refused) failures << QStringLiteral("\"%1\": %2").arg(caption, why);
        try {
            db::Catalog catalog(connection);
            std::optional<db::TableDescription> table = catalog.table(caption);
            if (!table) {
                createTabTable(connection, caption, fields);
                continue;
            }
            // Another program's table of that name is none of ours to change.
            if (!table->column(QStringLiteral("PersonalInformationId"))) {
                failures << QStringLiteral("\"%1\": the table \"%2\" is not a tab's table (it has no "
                                           "PersonalInformationId column), so it is left as it is")
                                .arg(caption, table->name);
                continue;
            }
            // A tab's columns are added all together or not at all.
            db::Transaction transaction(connection);
            for (const FieldSlot* slot : fields) {
                if (table->column(slot->FldName)) continue;
                const db::ColumnDescription column{slot->FldName, db::FieldType::Text, QString(), false};
                catalog.addColumn(table->name, column);
                table->columns.push_back(column);
            }
            transaction.commit();
        } catch (...) {
            failures << QStringLiteral("\"%1\": %2").arg(caption, platform::describeCurrentException());
        }
    }
    return failures;
}

void createTable(db::Connection& connection, const QString& caption, const Layout& layout)
{
    Tab tab{caption, QString()};
    for (const Tab& stored : layout.tabs)
        if (stored.caption == caption && stored.id != 0) tab = stored;
    if (const QString refusal = tabRefusal(tab, DatabaseNames::read(connection)); !refusal.isEmpty())
        throw db::InputError(refusal);
    createTabTable(connection, caption, tableFields(layout, caption, nullptr));
}

} // namespace records::layout
