/*
 * Exercises the records::layout functions against a real test database built from the schema
 * script. It covers the designer's checks that refuse tab captions and field names
 * (captionRefusal, fieldRefusal) and the looser checks that decide what the record view shows
 * (captionConflict, fieldConflict). It also covers the two readers of the stored layout, save, and
 * the generation of each tab's table. The fixture opens its own connection in SetUp, while its
 * helpers write TabInfo and FieldInfo rows through env, read those rows back as one sorted string,
 * and list a table's columns. Cases that change the database run inside a db::Transaction named
 * undone so each starts from the same rows, and refused saves are checked by comparing
 * storedRows() before and after.
 */
#include "records/RecordLayout.h"

#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using testing_support::DbTest;
namespace layout = records::layout;

namespace {

// The layout tables of a database made from the schema script: the tab
// "Personal Information" (TabId 1) with First, Middle and Last Name.
class RecordLayoutTest : public DbTest {
protected:
    // Opens the connection that every layout call is given, on the same database file env writes
    // its fixture rows to, before each test body runs.
    void SetUp() override { connection.open(env.databasePath()); }

    // Adds a TabInfo row and returns its id. An edit of 1 makes the tab the designer's own; 0
    // marks it as another program's, which readDesignerLayout lists in otherTabs rather than in
    // tabs. The description is stored as empty text because a null TabDescription stops the
    // designer's reading.
    qint64 addTab(const QString& caption, int edit = 1)
    {
        return env.insert(QStringLiteral("TabInfo"), {{QStringLiteral("TabNam"), caption},
                                                      {QStringLiteral("TabDescription"), QString()},
                                                      {QStringLiteral("TabEdit"), edit}});
    }

    // A field ordered after every field stored so far.
    void addField(qint64 tab, const QString& name, int edit = 1)
    {
        // The order is taken over all of FieldInfo, not only this tab, so the new field follows
        // every stored one: the schema's three fields hold orders 1 to 3 (Middle Name has 2), so
        // the first field added here gets 4. The name is spliced in as a quoted literal, so a name
        // like O'Brien stays one value.
        env.exec(QStringLiteral("INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, "
                                "fieldLeft, fieldTop, labelLeft, labelTop, fieldWidth, FieldEdit) SELECT %1, %2, '', "
                                "max(FieldDisplayOrder) + 1, '3240', '1540', '240', '1540', '2895', %3 FROM FieldInfo")
                     .arg(tab)
                     .arg(db::quoteText(name))
                     .arg(edit));
    }

    // A field added in the designer since its layout was read, where its
    // first field stands, on the tab of this caption (the first field's when
    // none is given).
    static void addDesignerField(layout::DesignerLayout& l, const QString& name, const QString& caption = {})
    {
        // Copying the first field gives the new slot readable positions and a description; only
        // its name, its tab and its tabId are changed after.
        layout::FieldSlot slot = l.fields.front();
        // A slot finds its tab by caption, so giving the caption of a tab pushed onto l.tabs moves
        // the field onto that tab.
        if (!caption.isEmpty()) slot.FldTabName = caption;
        slot.FldName = name;
        // A zero tabId is how these tests mark a field as added in the designer; fields read from
        // FieldInfo carry their tab's id, as the reading test checks (tabId 1).
        slot.tabId = 0;
        l.fields.push_back(slot);
    }

    // Captions in the order of l.tabs. A DesignerLayout is passed here too, as it is wherever a
    // Layout is taken.
    static QStringList captions(const layout::Layout& l)
    {
        QStringList out;
        for (const layout::Tab& tab : l.tabs) out << tab.caption;
        return out;
    }

    // "tab/field" for every field, in field order.
    static QStringList fields(const layout::Layout& l)
    {
        QStringList out;
        // Keyed by caption, not tab id, so the two "Medical History" tabs of the reading test both
        // give "Medical History/..." entries.
        for (const layout::FieldSlot& slot : l.fields) out << slot.FldTabName + QLatin1Char('/') + slot.FldName;
        return out;
    }

    // Every layout row: "tab/field/order/top", sorted.
    QString storedRows()
    {
        // The LEFT JOIN keeps fields whose tab row is gone, as "(no tab)", and sorting the joined
        // strings makes the result independent of row order. Two calls therefore match exactly
        // when no field was added, renamed, moved to another tab, reordered or moved up or down.
        return env
            .scalar(QStringLiteral("SELECT group_concat(row, '|') FROM (SELECT ifnull(t.TabNam, '(no tab)') || '/' || "
                                   "f.FieldName || '/' || f.FieldDisplayOrder || '/' || f.fieldTop AS row FROM FieldInfo f "
                                   "LEFT JOIN TabInfo t ON f.TabId = t.TabId ORDER BY row)"))
            .toString();
    }

    // The columns of a table, in order; empty when there is no such table.
    QStringList columns(const QString& table)
    {
        QStringList out;
        for (db::Recordset rs = connection.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                                                 {table});
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("name"));
        return out;
    }

    // Kept apart from env, which writes fixtures straight to the database; every layout call under
    // test goes through this one.
    db::Connection connection;
};

// A layout as a designer holds it: tabs with their fields, nothing stored.
layout::Layout designed(const std::vector<std::pair<QString, QStringList>>& tabs)
{
    // Only captions and field names are set: tabs carry no id and slots no positions, as for tabs
    // and fields new to the database. Each tab's fields follow it in out.fields, so field order
    // follows tab order.
    layout::Layout out;
    for (const auto& [caption, names] : tabs) {
        out.tabs.push_back({caption, QString()});
        for (const QString& name : names) {
            layout::FieldSlot slot;
            slot.FldTabName = caption;
            slot.FldName = name;
            out.fields.push_back(slot);
        }
    }
    return out;
}

// ---------------------------------------------------------------- names

TEST_F(RecordLayoutTest, TabCaptionsTheRecordViewCannotHoldAreRefused)
{
    // The view and the trigger join the schema's indexes, so the refusals below name each kind of
    // object: "a view", "a trigger", "an index".
    env.exec(QStringLiteral("CREATE VIEW Overview AS SELECT 1 AS One"));
    env.exec(QStringLiteral("CREATE TRIGGER Stamp AFTER INSERT ON Security BEGIN SELECT 1; END"));
    // Inventory lacks a key named after its caption and the PersonalInformationId link, so it
    // counts as another program's table and its name is refused.
    env.exec(QStringLiteral("CREATE TABLE Inventory (ItemId INTEGER PRIMARY KEY, Item TEXT)"));
    // A tab's table made before its tab is that tab's table.
    env.exec(QStringLiteral("CREATE TABLE Visits (VisitsId INTEGER PRIMARY KEY, PersonalInformationId INTEGER)"));
    // Visits, made with the key named caption plus "Id" and the PersonalInformationId link, counts
    // as a tab's table, so the caption "Visits" is accepted. DatabaseNames is read after every
    // object above exists, so all of them are among its names.
    const layout::DatabaseNames database = layout::DatabaseNames::read(connection);
    // The other tabs for the amongTabs cases; "Zoë" and "Fixed" show the duplicate check folding
    // letter case beyond ASCII as well as within it.
    const QStringList tabs = {QStringLiteral("Personal Information"), QStringLiteral("Medical History"),
                              QStringLiteral("Zoë"), QStringLiteral("Fixed")};
    const QString own = QStringLiteral("\"%1\" is the name of one of the program's own tables.");
    const QString list = QStringLiteral("\"%1\" is the caption of one of the record view's lists.");
    const QString taken = QStringLiteral("There is already a tab named \"%1\".");
    const QString object = QStringLiteral("The database already has %1 named \"%2\".");
    const QString reserved =
        QStringLiteral("\"%1\" begins with \"sqlite_\", which the database keeps for its own tables.");
    const QString hidden = QStringLiteral("\"%1\" holds an invisible or control character (U+%2).");
    // A high surrogate with no low one after it, so no character stands there; the refusal reports
    // it as U+D800.
    const QString loneSurrogate = QStringLiteral("Half") + QChar(0xD800);
    struct Case {
        QString caption;
        bool amongTabs; // the tabs above stand beside it
        QString refusal; // empty: accepted
    };
    // A caption is trimmed before checking and quoted trimmed (" Security " becomes "Security"). A
    // taken caption quotes the other tab as spelled there; a database object is quoted as the
    // database spells it ("MemberInformationLastName"). A hidden character is reported with the
    // untrimmed caption and four hex digits, or five past the first plane (1FFFF). Blank captions
    // get "A tab needs a name."
    const Case cases[] = {
        {QString(), false, QStringLiteral("A tab needs a name.")},
        {QStringLiteral("   "), false, QStringLiteral("A tab needs a name.")},
        {QStringLiteral("TabInfo"), false, own.arg(QStringLiteral("TabInfo"))},
        {QStringLiteral("memberinformation"), false, own.arg(QStringLiteral("memberinformation"))},
        {QStringLiteral(" Security "), false, own.arg(QStringLiteral("Security"))},
        {QStringLiteral("ATTACHMENTS"), false, own.arg(QStringLiteral("ATTACHMENTS"))},
        {QStringLiteral("Conferences/Meetings"), false, list.arg(QStringLiteral("Conferences/Meetings"))},
        {QStringLiteral("conferences/MEETINGS"), false, list.arg(QStringLiteral("conferences/MEETINGS"))},
        {QStringLiteral("Personal Information"), false, QString()},
        {QStringLiteral("Medical History"), false, QString()},
        {QStringLiteral("O'Brien & Sons"), false, QString()},
        {QStringLiteral("Zoë"), false, QString()},
        // Another tab's caption, whatever its letter case.
        {QStringLiteral("PERSONAL INFORMATION"), true, taken.arg(QStringLiteral("Personal Information"))},
        {QStringLiteral(" medical history "), true, taken.arg(QStringLiteral("Medical History"))},
        {QStringLiteral("ZOË"), true, taken.arg(QStringLiteral("Zoë"))},
        {QStringLiteral("fixed"), true, taken.arg(QStringLiteral("Fixed"))},
        {QStringLiteral("Contacts"), true, QString()},
        // The names of the database's own tables and of its other objects.
        {QStringLiteral("sqlite_notes"), false, reserved.arg(QStringLiteral("sqlite_notes"))},
        {QStringLiteral("SQLite_Stat1"), false, reserved.arg(QStringLiteral("SQLite_Stat1"))},
        {QStringLiteral("SecurityUserName"), false,
         object.arg(QStringLiteral("an index"), QStringLiteral("SecurityUserName"))},
        {QStringLiteral("memberinformationlastname"), false,
         object.arg(QStringLiteral("an index"), QStringLiteral("MemberInformationLastName"))},
        {QStringLiteral("Overview"), false, object.arg(QStringLiteral("a view"), QStringLiteral("Overview"))},
        {QStringLiteral("STAMP"), false, object.arg(QStringLiteral("a trigger"), QStringLiteral("Stamp"))},
        {QStringLiteral("inventory"), false,
         QStringLiteral("The database already has a table named \"Inventory\" that is not a tab's table.")},
        {QStringLiteral("Visits"), false, QString()},
        // Characters that show as nothing, or are none.
        {QStringLiteral(u"\uFEFFSecurity"), false, hidden.arg(QStringLiteral(u"\uFEFFSecurity"), QStringLiteral("FEFF"))},
        {QStringLiteral(u"Zero\u200BWidth"), false, hidden.arg(QStringLiteral(u"Zero\u200BWidth"), QStringLiteral("200B"))},
        {QStringLiteral(u"\u200EMarked"), false, hidden.arg(QStringLiteral(u"\u200EMarked"), QStringLiteral("200E"))},
        {QStringLiteral(u"Word\u2060Joined"), false,
         hidden.arg(QStringLiteral(u"Word\u2060Joined"), QStringLiteral("2060"))},
        {QStringLiteral("Tab\tName"), false, hidden.arg(QStringLiteral("Tab\tName"), QStringLiteral("0009"))},
        {QStringLiteral(u"Line\u2028Break"), false, hidden.arg(QStringLiteral(u"Line\u2028Break"), QStringLiteral("2028"))},
        {QStringLiteral(u"No\uFFFEChar"), false, hidden.arg(QStringLiteral(u"No\uFFFEChar"), QStringLiteral("FFFE"))},
        {QStringLiteral(u"Far\U0001FFFF"), false, hidden.arg(QStringLiteral(u"Far\U0001FFFF"), QStringLiteral("1FFFF"))},
        {loneSurrogate, false, hidden.arg(loneSurrogate, QStringLiteral("D800"))},
        // Letters beyond the first plane and private use are letters.
        {QStringLiteral(u"Smile \U0001F600"), false, QString()},
        {QStringLiteral(u"Own\uE000Mark"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Without amongTabs an empty list is passed, so "Personal Information" alone is accepted:
        // it is the client record's own tab.
        EXPECT_EQ(layout::captionRefusal(c.caption, database, c.amongTabs ? tabs : QStringList()), c.refusal);
    }
    // Every table the program ships with (18) but for the client record's,
    // and the other program's.
    const std::vector<db::TableDescription> tables = db::Catalog(connection).tables();
    // Catalog lists tables only, so the view and trigger are not counted: 18 from the schema
    // script plus Inventory and Visits made above gives 20.
    EXPECT_EQ(tables.size(), 18u + 2u);
    for (const db::TableDescription& table : tables) {
        SCOPED_TRACE(table.name.toStdString());
        const bool tabsTable = table.name == QStringLiteral("Personal Information") || table.name == QStringLiteral("Visits");
        // With no other tabs given, every refusal here comes from the database's names. Each table
        // is refused but the two tab tables, Inventory included for not being a tab's table.
        EXPECT_EQ(layout::captionRefusal(table.name, database).isEmpty(), tabsTable);
    }
}

TEST_F(RecordLayoutTest, FieldNamesWithoutAColumnOfTheirOwnAreRefused)
{
    const QString person = QStringLiteral("Personal Information"), medical = QStringLiteral("Medical History");
    const QStringList names = {QStringLiteral("First Name"), QStringLiteral("Middle Name"), QStringLiteral("Last Name")};
    // Every tab's table holds a key and a date named from its caption without spaces, plus "Id" or
    // "Date". "Medical History" keeps MedicalHistoryId and MedicalHistoryDate, and also
    // PersonalInformationId. Active is kept only on the client record's table, as the Medical
    // History case shows.
    const QString managed = QStringLiteral("The program keeps a column named \"%1\" in the table of \"%2\".");
    // rowid, oid and _rowid_, in any letter case, name SQLite's implicit row key, so no column can
    // be reached by them.
    const QString reserved = QStringLiteral("\"%1\" is a name the database keeps for itself.");
    const QString taken = QStringLiteral("The tab \"%1\" already has a field named \"%2\".");
    const QString hidden = QStringLiteral("\"%1\" holds an invisible or control character (U+%2).");
    struct Case {
        QString caption;
        QString name;
        QStringList others; // the tab's other fields
        QString refusal;    // empty: accepted
    };
    // A taken name quotes the other field as it is spelled; managed and reserved names are quoted
    // as typed. An empty others list, as for Medical History, leaves only the column rules. A name
    // of spaces alone gets the "shows nothing" message, unlike a blank caption, and "\r" is
    // reported as 000D.
    const Case cases[] = {
        {person, QStringLiteral("first NAME"), names, taken.arg(person, QStringLiteral("First Name"))},
        {person, QStringLiteral("Active"), names, managed.arg(QStringLiteral("Active"), person)},
        {person, QStringLiteral("personalinformationid"), names,
         managed.arg(QStringLiteral("personalinformationid"), person)},
        {person, QStringLiteral("PersonalInformationDate"), names,
         managed.arg(QStringLiteral("PersonalInformationDate"), person)},
        {person, QStringLiteral("rowid"), names, reserved.arg(QStringLiteral("rowid"))},
        {person, QStringLiteral("OID"), names, reserved.arg(QStringLiteral("OID"))},
        {person, QStringLiteral("_RowId_"), names, reserved.arg(QStringLiteral("_RowId_"))},
        {person, QStringLiteral("Title"), names, QString()},
        {medical, QStringLiteral("MedicalHistoryId"), {}, managed.arg(QStringLiteral("MedicalHistoryId"), medical)},
        {medical, QStringLiteral("medicalhistorydate"), {}, managed.arg(QStringLiteral("medicalhistorydate"), medical)},
        {medical, QStringLiteral("PersonalInformationID"), {},
         managed.arg(QStringLiteral("PersonalInformationID"), medical)},
        {medical, QStringLiteral("_rowid_"), {}, reserved.arg(QStringLiteral("_rowid_"))},
        // Active belongs to the client record's table alone; a name may
        // stand on two tabs.
        {medical, QStringLiteral("Active"), {}, QString()},
        {medical, QStringLiteral("Title"), {}, QString()},
        {medical, QStringLiteral("Zoë"), {QStringLiteral("Title")}, QString()},
        {medical, QStringLiteral("ZOË"), {QStringLiteral("Zoë")}, taken.arg(medical, QStringLiteral("Zoë"))},
        {medical, QStringLiteral("title"), {QStringLiteral("Title")}, taken.arg(medical, QStringLiteral("Title"))},
        // Characters that show as nothing.
        {person, QStringLiteral(u"\uFEFF"), names, hidden.arg(QStringLiteral(u"\uFEFF"), QStringLiteral("FEFF"))},
        {person, QStringLiteral(u"Phone\u200B"), names, hidden.arg(QStringLiteral(u"Phone\u200B"), QStringLiteral("200B"))},
        {person, QStringLiteral("Fax\r"), names, hidden.arg(QStringLiteral("Fax\r"), QStringLiteral("000D"))},
        {person, QStringLiteral("Émile"), names, QString()},
        {person, QStringLiteral("   "), names, QStringLiteral("\"   \" shows nothing: it holds no visible character.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // fieldRefusal takes no DatabaseNames: the managed columns follow from the caption alone.
        EXPECT_EQ(layout::fieldRefusal(c.caption, c.name, c.others), c.refusal);
    }
}

// Names as users of every script spell them, and names that would look
// empty or like another name. The designer takes the first and refuses the
// second, as tab captions and as field names; the record view shows both,
// since each has a table or column of its own.
struct SpelledName {
    QString name;
    // One text is expected from both captionRefusal and fieldRefusal, so neither message names a
    // tab.
    QString refusal; // empty: the designer takes it
};

// Taken names hold joiners between two visible characters: ZWNJ in Persian, ZWJ in Sinhala and in
// emoji sequences, also after a skin tone or VS16. They also hold a tag sequence closed by its
// cancel tag, a regional indicator pair, a soft hyphen inside a word, and quotes or brackets.
// Refused names have a joiner at an end, beside a space or beside another joiner, tags outside a
// whole sequence, format or control characters, or nothing visible at all.
std::vector<SpelledName> spelledNames()
{
    const QString hidden = QStringLiteral("\"%1\" holds an invisible or control character (U+%2).");
    const QString joiner = QStringLiteral("\"%1\" holds a joiner (U+%2) that does not stand between two visible characters.");
    // A name that shows nothing holds only marks such as the soft hyphen, VS16, the Hangul
    // fillers, the Braille blank or the combining grapheme joiner, with spaces or not. A soft
    // hyphen inside a word is taken, but alone it is nothing.
    const QString nothing = QStringLiteral("\"%1\" shows nothing: it holds no visible character.");
    // With a code the message takes the name and the code point; the "shows nothing" message takes
    // the name only.
    auto refused = [](const QString& message, const QString& name, const char* code = nullptr) {
        return SpelledName{name, code ? message.arg(name, QLatin1String(code)) : message.arg(name)};
    };
    // A tag sequence ending in its cancel tag U+E007F, taken alone and before other text, unlike
    // the broken tag runs refused below.
    const QString england = QStringLiteral(u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
    // For a broken tag run the first tag is reported. That is E0067 both after plain letters and
    // after a flag base left unclosed, and E007F for a cancel tag with nothing to close.
    return {
        {QStringLiteral("Contacts"), {}},
        {QStringLiteral("Zoë Müller"), {}},
        {QStringLiteral("客户资料"), {}},
        {QStringLiteral("معلومات الاتصال"), {}},
        {QStringLiteral(u"\u0646\u0627\u0645\u200C\u062E\u0627\u0646\u0648\u0627\u062F\u06AF\u06CC"), {}}, // Persian, ZWNJ
        {QStringLiteral(u"\u0DC1\u0DCA\u200D\u0DBB\u0DD3 \u0DBD\u0D82\u0D9A\u0DCF"), {}},                    // Sinhala, ZWJ
        {QStringLiteral(u"Team \U0001F469\u200D\U0001F4BB"), {}},
        {QStringLiteral(u"\U0001F469\U0001F3FD\u200D\U0001F4BB Staff"), {}}, // a skin tone, then ZWJ
        {QStringLiteral(u"\u2764\uFE0F\u200D\U0001F525 Fans"), {}},         // VS16, then ZWJ
        {england, {}},
        {england + QStringLiteral(" Supporters"), {}},
        {QStringLiteral(u"\U0001F1EF\U0001F1F5 Japan"), {}},
        {QStringLiteral(u"Geburts\u00ADdatum"), {}},
        {QStringLiteral("O'Brien's \"Notes\" [old]"), {}},
        // Joiners that join nothing.
        refused(joiner, QStringLiteral(u"\u200DTeam"), "200D"),
        refused(joiner, QStringLiteral(u"Team\u200C"), "200C"),
        refused(joiner, QStringLiteral(u"Team \u200D\U0001F4BB"), "200D"),
        refused(joiner, QStringLiteral(u"Over\u200C\u200Cjoined"), "200C"),
        refused(joiner, QStringLiteral(u"\u200D"), "200D"),
        // Tags that close no emoji's tag sequence.
        refused(hidden, QStringLiteral(u"Flag\U000E0067\U000E007F"), "E0067"),
        refused(hidden, QStringLiteral(u"\U0001F3F4\U000E0067\U000E0062"), "E0067"),
        refused(hidden, QStringLiteral(u"\U0001F3F4\U000E007F"), "E007F"),
        // Characters that show as nothing, or are none.
        refused(hidden, QStringLiteral(u"\uFEFFNotes"), "FEFF"),
        refused(hidden, QStringLiteral(u"Zero\u200BWidth"), "200B"),
        refused(hidden, QStringLiteral(u"Word\u2060Joined"), "2060"),
        refused(hidden, QStringLiteral(u"\u200EMarked"), "200E"),
        refused(hidden, QStringLiteral(u"Line\u2028Break"), "2028"),
        refused(hidden, QStringLiteral(u"Para\u2029Break"), "2029"),
        refused(hidden, QStringLiteral("Tab\tName"), "0009"),
        // Nothing visible at all.
        refused(nothing, QStringLiteral(u"\u00AD")),
        refused(nothing, QStringLiteral(u" \uFE0F ")),
        refused(nothing, QStringLiteral(u"\u3164")),             // the Hangul filler
        refused(nothing, QStringLiteral(u"\u115F\u1160")),       // the Hangul choseong and jungseong fillers
        refused(nothing, QStringLiteral(u"\uFFA0 \uFFA0")),      // the halfwidth Hangul filler
        refused(nothing, QStringLiteral(u"\u2800")),             // the Braille blank
        refused(nothing, QStringLiteral(u"\u034F")),             // the combining grapheme joiner
        refused(nothing, QStringLiteral(u"\u2800\u3164\u034F\u00AD")),
    };
}

TEST_F(RecordLayoutTest, NamesSpelledWithJoinersEmojiOrSoftHyphensAreTakenAndNamesThatLookEmptyOrAlikeAreNot)
{
    const layout::DatabaseNames database = layout::DatabaseNames::read(connection);
    const QString tab = QStringLiteral("Medical History");
    // spelledNames() builds a fresh list per call. Each name is checked as a caption with no other
    // tabs and as a field of "Medical History" beside "Title".
    for (const SpelledName& c : spelledNames()) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(layout::captionRefusal(c.name, database), c.refusal);
        EXPECT_EQ(layout::fieldRefusal(tab, c.name, {QStringLiteral("Title")}), c.refusal);
        // The record view shows it, stored before the designer refused it.
        EXPECT_EQ(layout::captionConflict(c.name, database), QString());
        // Neither conflict check applies the joiner, tag or invisible-character rules, so every
        // name here, taken or refused by the designer, gets an empty result.
        EXPECT_EQ(layout::fieldConflict(tab, c.name, {QStringLiteral("Title")}), QString());
    }
    // A name a table or column of another has stays refused, and left out
    // of the record view, whatever it is spelled with.
    const QString team = QStringLiteral(u"Team \U0001F469\u200D\U0001F4BB");
    // The conflicts still catch a name that differs from another by letter case only. toUpper
    // changes just the Latin letters here, and the message quotes the other tab's spelling.
    EXPECT_EQ(layout::captionConflict(team, database, {team.toUpper()}),
              QStringLiteral("There is already a tab named \"%1\".").arg(team.toUpper()));
    // A field already stored under the very same name is a conflict too, quoted as that field is
    // spelled.
    EXPECT_EQ(layout::fieldConflict(tab, team, {team}),
              QStringLiteral("The tab \"Medical History\" already has a field named \"%1\".").arg(team));
}

// Two names: what the designer makes of them (one name, or two), and what
// the database makes of them (one table or column, or two).
struct NamePair {
    QString first;
    QString second;
    // True when captionRefusal and fieldRefusal treat the pair as one name.
    bool readAlike;   // one name to the designer
    // True when the conflict checks do too; generation then gives the second name no column.
    bool storedAlike; // one name to the database
};

std::vector<NamePair> namePairs()
{
    // Persian with a ZWNJ, paired below with the same letters without it.
    const QString persian = QStringLiteral(u"\u0646\u0627\u0645\u200C\u062E\u0627\u0646\u0648\u0627\u062F\u06AF\u06CC");
    const QString team = QStringLiteral(u"Team \U0001F469\u200D\U0001F4BB");
    const QString england = QStringLiteral(u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
    // Most pairs that read alike match only after the designer drops invisible marks (soft hyphen,
    // VS16, CGJ, ZWJ, ZWNJ, a Hangul filler) and trims the ends. It also matches é with e plus its
    // combining accent, folds the long s to s, and folds case beyond ASCII. SQLite folds only
    // ASCII letter case in names, so Notes/NOTES alone is one name to the database. The last pairs
    // differ by a letter, an accent or an inner space.
    return {
        // Characters that show nothing, and another spelling of one letter.
        {QStringLiteral("Notes"), QStringLiteral(u"No\u00ADtes"), true, false},
        {QStringLiteral("Notes"), QStringLiteral(u"Notes\uFE0F"), true, false},
        {QStringLiteral("Notes"), QStringLiteral(u"Notes\u034F"), true, false},
        {QStringLiteral("Notes"), QStringLiteral(u"No\u200Dtes"), true, false},
        {QStringLiteral("Notes"), QStringLiteral(u"No\u3164tes"), true, false},
        {QStringLiteral(u"Caf\u00E9"), QStringLiteral(u"Cafe\u0301"), true, false},
        {QStringLiteral(u"Cafe\u0301"), QStringLiteral(u"CAF\u00C9"), true, false},
        {QStringLiteral("Notes"), QStringLiteral(u"Note\u017F"), true, false}, // the long s
        {QStringLiteral(u"Zo\u00EB"), QStringLiteral(u"ZO\u00CB"), true, false},
        {QStringLiteral("Notes"), QStringLiteral("Notes "), true, false},
        {persian, QStringLiteral(u"\u0646\u0627\u0645\u062E\u0627\u0646\u0648\u0627\u062F\u06AF\u06CC"), true, false},
        {team, QStringLiteral(u"Team \U0001F469\U0001F4BB"), true, false},
        {QStringLiteral(u"\u2764\uFE0F Fans"), QStringLiteral(u"\u2764 Fans"), true, false},
        {QStringLiteral("Notes"), QStringLiteral("NOTES"), true, true},
        // Names of their own.
        {QStringLiteral("Notes"), QStringLiteral("Note"), false, false},
        {QStringLiteral(u"Caf\u00E9"), QStringLiteral("Cafe"), false, false},
        {QStringLiteral(u"Zo\u00EB"), QStringLiteral("Zoe"), false, false},
        {persian, QStringLiteral("معلومات الاتصال"), false, false},
        {team, QStringLiteral(u"Team \U0001F469\u200D\U0001F52C"), false, false},
        {england, QStringLiteral(u"\U0001F1EF\U0001F1F5"), false, false},
        {QStringLiteral("No tes"), QStringLiteral("Notes"), false, false},
    };
}

TEST_F(RecordLayoutTest, NamesThatReadAlikeAreOneNameToTheDesignerAndStayTwoToTheRecordView)
{
    const layout::DatabaseNames database = layout::DatabaseNames::read(connection);
    const QString medical = QStringLiteral("Medical History");
    const QString tabTaken = QStringLiteral("There is already a tab named \"%1\".");
    const QString fieldTaken = QStringLiteral("The tab \"Medical History\" already has a field named \"%1\".");
    // The first name is the only other tab or field given, so any refusal can come only from the
    // two reading alike.
    for (const NamePair& c : namePairs()) {
        SCOPED_TRACE((c.first + QStringLiteral(" / ") + c.second).toStdString());
        // The designer, a tab beside another tab and a field beside another
        // field of its tab.
        EXPECT_EQ(layout::captionRefusal(c.second, database, {c.first}), c.readAlike ? tabTaken.arg(c.first) : QString());
        // The designer quotes the first name, the one already there, not the one being checked.
        EXPECT_EQ(layout::fieldRefusal(medical, c.second, {c.first}), c.readAlike ? fieldTaken.arg(c.first) : QString());
        // The record view, as the database tells tables and columns apart.
        EXPECT_EQ(layout::captionConflict(c.second, database, {c.first}),
                  c.storedAlike ? tabTaken.arg(c.first) : QString());
        // The record view tells names apart as the database does, so of these pairs only
        // Notes/NOTES conflicts.
        EXPECT_EQ(layout::fieldConflict(medical, c.second, {c.first}),
                  c.storedAlike ? fieldTaken.arg(c.first) : QString());
    }
}

TEST_F(RecordLayoutTest, NamesThatReadLikeTheProgramsOwnOrTheDatabasesNamesAreRefusedByTheDesignerOnly)
{
    env.exec(QStringLiteral("CREATE VIEW Overview AS SELECT 1 AS One"));
    env.exec(QStringLiteral("CREATE TABLE Inventory (ItemId INTEGER PRIMARY KEY, Item TEXT)"));
    // Shaped as a tab's table, so "visits" below is that table's name to the database.
    env.exec(QStringLiteral("CREATE TABLE Visits (VisitsId INTEGER PRIMARY KEY, PersonalInformationId INTEGER)"));
    // Read after the view and tables exist, so all are among its names.
    const layout::DatabaseNames database = layout::DatabaseNames::read(connection);
    const QString own = QStringLiteral("\"%1\" is the name of one of the program's own tables.");
    const QString list = QStringLiteral("\"%1\" is the caption of one of the record view's lists.");
    const QString reserved = QStringLiteral("\"%1\" begins with \"sqlite_\", which the database keeps for its own tables.");
    struct Case {
        QString caption;
        QString designer; // the designer's refusal; empty: taken
        QString view;     // why the record view leaves it out; empty: shown
    };
    // The designer matches the program's and the database's names after dropping invisible marks,
    // folding the long s and case, and trimming. The record view matches only as the database
    // would, exact but for ASCII case. Trimmed names are quoted trimmed (" Security" as
    // "Security"), folded ones as typed. " sqlite_notes" is shown by the view, since its leading
    // space stays in the name the database sees.
    const Case captions[] = {
        {QStringLiteral(u"Secu\u00ADrity"), own.arg(QStringLiteral(u"Secu\u00ADrity")), QString()},
        {QStringLiteral(u"\u017Fecurity"), own.arg(QStringLiteral(u"\u017Fecurity")), QString()},
        {QStringLiteral("Security "), own.arg(QStringLiteral("Security")), QString()},
        {QStringLiteral(" Security"), own.arg(QStringLiteral("Security")), QString()},
        {QStringLiteral("SECURITY"), own.arg(QStringLiteral("SECURITY")), own.arg(QStringLiteral("SECURITY"))},
        {QStringLiteral(u"Attachments\uFE0F"), own.arg(QStringLiteral(u"Attachments\uFE0F")), QString()},
        {QStringLiteral(u"Conferences/Meet\u00ADings"), list.arg(QStringLiteral(u"Conferences/Meet\u00ADings")),
         QString()},
        {QStringLiteral("conferences/meetings"), list.arg(QStringLiteral("conferences/meetings")),
         list.arg(QStringLiteral("conferences/meetings"))},
        {QStringLiteral(u"\u017Fqlite_notes"), reserved.arg(QStringLiteral(u"\u017Fqlite_notes")), QString()},
        {QStringLiteral(" sqlite_notes"), reserved.arg(QStringLiteral("sqlite_notes")), QString()},
        {QStringLiteral("SQLite_notes"), reserved.arg(QStringLiteral("SQLite_notes")),
         reserved.arg(QStringLiteral("SQLite_notes"))},
        {QStringLiteral(u"Over\u200Dview"), QStringLiteral("The database already has a view named \"Overview\"."),
         QString()},
        {QStringLiteral(u"Inventory\u034F"),
         QStringLiteral("The database already has a table named \"Inventory\" that is not a tab's table."), QString()},
        // A tab's table is the table of the tab the database names so; one
        // that only reads like it would be another table.
        {QStringLiteral(u"VISITS\u00AD"), QStringLiteral("The database already has a tab's table named \"Visits\"."),
         QString()},
        {QStringLiteral("visits"), QString(), QString()},
        {QStringLiteral("Visit"), QString(), QString()},
        {QStringLiteral(u"S\u00E9curit\u00E9"), QString(), QString()},
    };
    // "VISITS" with a soft hyphen reads like Visits, but the database would make it a table of its
    // own, so the designer refuses it with the tab's-table message. "visits" is Visits' own table
    // to the database and is accepted; "Visit" and "Sécurité" are names of their own.
    for (const Case& c : captions) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(layout::captionRefusal(c.caption, database), c.designer);
        EXPECT_EQ(layout::captionConflict(c.caption, database), c.view);
    }

    const QString person = QStringLiteral("Personal Information"), medical = QStringLiteral("Medical History");
    const QString managed = QStringLiteral("The program keeps a column named \"%1\" in the table of \"%2\".");
    const QString kept = QStringLiteral("\"%1\" is a name the database keeps for itself.");
    struct Field {
        QString caption;
        QString name;
        QString designer;
        QString view;
    };
    const Field fields[] = {
        {person, QStringLiteral(u"Personal\u00ADInformationId"),
         managed.arg(QStringLiteral(u"Personal\u00ADInformationId"), person), QString()},
        {person, QStringLiteral(u"ACTIVE\uFE0F"), managed.arg(QStringLiteral(u"ACTIVE\uFE0F"), person), QString()},
        {person, QStringLiteral("Active "), managed.arg(QStringLiteral("Active "), person), QString()},
        {person, QStringLiteral("ACTIVE"), managed.arg(QStringLiteral("ACTIVE"), person),
         managed.arg(QStringLiteral("ACTIVE"), person)},
        // The client record's table is the table of that name alone.
        {person + QLatin1Char(' '), QStringLiteral("Active"), managed.arg(QStringLiteral("Active"), person + QLatin1Char(' ')),
         QString()},
        {medical, QStringLiteral(u"Medical\u200CHistoryId"), managed.arg(QStringLiteral(u"Medical\u200CHistoryId"), medical),
         QString()},
        {medical, QStringLiteral(u"MedicalHistoryDat\u0435"), QString(), QString()}, // a Cyrillic e is another letter
        {medical, QStringLiteral(u"row\u00ADid"), kept.arg(QStringLiteral(u"row\u00ADid")), QString()},
        {medical, QStringLiteral("ROWID"), kept.arg(QStringLiteral("ROWID")), kept.arg(QStringLiteral("ROWID"))},
        {medical, QStringLiteral("Active"), QString(), QString()},
    };
    for (const Field& c : fields) {
        SCOPED_TRACE((c.caption + QLatin1Char('/') + c.name).toStdString());
        EXPECT_EQ(layout::fieldRefusal(c.caption, c.name), c.designer);
        // With no other fields given, only managed and reserved names can conflict.
        EXPECT_EQ(layout::fieldConflict(c.caption, c.name), c.view);
    }
}

TEST_F(RecordLayoutTest, ANameThatReadsLikeAnotherIsNotSavedOrGeneratedButStoredOnesKeepTheirOwnColumns)
{
    const QString person = QStringLiteral("Personal Information");
    for (const NamePair& c : namePairs()) {
        SCOPED_TRACE((c.first + QStringLiteral(" / ") + c.second).toStdString());
        // The field inserted, the save and the Pairs table generated below are undone at the end
        // of each pair. Every pair therefore starts from the schema's layout with no Pairs table,
        // which the column checks rely on.
        db::Transaction undone(connection);
        // A field of the tab the designer does not own, then one added in
        // the designer: saved only when the two are names of their own.
        connection.run(QStringLiteral("INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, "
                                      "fieldLeft, fieldTop, labelLeft, labelTop, fieldWidth, FieldEdit) VALUES (1, ?, "
                                      "'', 9, '3240', '1540', '240', '1540', '2895', 0)"),
                       {c.first});
        // The stored first name, written with FieldEdit 0, stays out of the designer's own fields
        // but is among the tab's names the save checks against.
        layout::DesignerLayout designer = layout::readDesignerLayout(connection);
        addDesignerField(designer, c.second);
        // Only pairs that read alike are refused; the message quotes the stored name, not the
        // added one.
        if (c.readAlike) {
            try {
                layout::save(connection, designer);
                ADD_FAILURE() << "saved";
            } catch (const db::InputError& e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("The layout was not saved:\n\nThe tab \"Personal Information\" already has a "
                                         "field named \"%1\".")
                              .arg(c.first));
            }
        } else {
            // Otherwise the added field is written under its exact typed spelling, with FieldEdit
            // 1.
            ASSERT_NO_THROW(layout::save(connection, designer));
            // Stored as typed.
            EXPECT_EQ(connection.query(QStringLiteral("SELECT count(*) FROM FieldInfo WHERE FieldName = ? AND TabId = 1 "
                                                      "AND FieldEdit = 1"),
                                       {c.second})
                          .value(0)
                          .toLongLong(),
                      1);
        }

        // Generated as added: the second of a new tab's fields gets no column
        // when it reads like the first.
        const layout::Layout added = designed({{QStringLiteral("Pairs"), {c.first, c.second}}});
        // designed() gives the tab no id, so generation treats both fields as added and applies
        // the designer's rules. The second name, reading like the first, is reported and gets no
        // column.
        const QStringList failures = layout::generate(connection, added);
        if (c.readAlike) {
            EXPECT_EQ(failures, QStringList{QStringLiteral("\"Pairs\": the field \"%1\" gets no column: The tab \"Pairs\" "
                                                           "already has a field named \"%2\".")
                                                .arg(c.second, c.first)});
            // mid(3) skips PairsId, PersonalInformationId and PairsDate.
            EXPECT_EQ(columns(QStringLiteral("Pairs")).mid(3), QStringList{c.first});
        } else {
            EXPECT_EQ(failures, QStringList());
            EXPECT_EQ(columns(QStringLiteral("Pairs")).mid(3), (QStringList{c.first, c.second}));
        }
        // Stored before, each has the column of its own that the database
        // gives it, on the client record's table.
        layout::Layout stored = designed({{person, {c.first, c.second}}});
        // With the client record's tab id on the tab and its fields, both count as stored, so only
        // the database's own sameness keeps a column from the second.
        stored.tabs.front().id = 1;
        for (layout::FieldSlot& slot : stored.fields) slot.tabId = 1;
        if (c.storedAlike) {
            EXPECT_EQ(layout::generate(connection, stored),
                      QStringList{QStringLiteral("\"%1\": the field \"%2\" gets no column: The tab \"%1\" already has "
                                                 "a field named \"%3\".")
                                      .arg(person, c.second, c.first)});
            // mid(6) skips PersonalInformationId, Active, PersonalInformationDate and the three
            // name fields.
            EXPECT_EQ(columns(person).mid(6), QStringList{c.first});
        } else {
            EXPECT_EQ(layout::generate(connection, stored), QStringList());
            EXPECT_EQ(columns(person).mid(6), (QStringList{c.first, c.second}));
        }
    }
}

TEST_F(RecordLayoutTest, TheDesignersNamesAreSavedAndGeneratedAndStoredNamesItRefusesStayInTheRecordView)
{
    // Each name as a tab of its own with a field of the same name.
    std::vector<SpelledName> taken, refused;
    // Splits the names by whether the designer takes them.
    for (const SpelledName& c : spelledNames()) (c.refusal.isEmpty() ? taken : refused).push_back(c);
    layout::DesignerLayout designer = layout::readDesignerLayout(connection);
    // Each taken name becomes a tab and a field of the same name on it, the field copied from the
    // first field and moved there by caption.
    for (const SpelledName& c : taken) {
        designer.tabs.push_back({c.name, QString()});
        addDesignerField(designer, c.name, c.name);
    }
    // Generated as added (the designer's "No"), then saved.
    EXPECT_EQ(layout::generate(connection, designer), QStringList());
    // ASSERT, since the checks below read what the save wrote.
    ASSERT_NO_THROW(layout::save(connection, designer));
    const layout::Layout shown = layout::readViewLayout(connection);
    for (const SpelledName& c : taken) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(captions(shown).contains(c.name));
        EXPECT_TRUE(fields(shown).contains(c.name + QLatin1Char('/') + c.name));
        // value(3) is the first column after key, link and date; it is empty when the table is
        // missing.
        EXPECT_EQ(columns(c.name).value(3), c.name);
    }

    // Added in the designer, each refused name is refused at a save and at
    // a generation, and nothing is made or written.
    for (const SpelledName& c : refused) {
        SCOPED_TRACE(c.name.toStdString());
        layout::DesignerLayout added = layout::readDesignerLayout(connection);
        // Only a tab is added, so the refusal can come from its caption alone.
        added.tabs.push_back({c.name, QString()});
        // Captured before the save, so any partial write would show.
        const QString rows = storedRows();
        EXPECT_THROW(layout::save(connection, added), db::InputError);
        EXPECT_EQ(storedRows(), rows);
        // Generation reports the refusal prefixed by the quoted caption and makes no table, as the
        // empty column list next shows.
        EXPECT_EQ(layout::generate(connection, added), QStringList{QStringLiteral("\"%1\": %2").arg(c.name, c.refusal)});
        EXPECT_TRUE(columns(c.name).isEmpty());
        layout::DesignerLayout field = layout::readDesignerLayout(connection);
        // The same name as a field on the first field's tab, Personal Information.
        addDesignerField(field, c.name);
        EXPECT_THROW(layout::save(connection, field), db::InputError);
        EXPECT_EQ(storedRows(), rows);
    }

    // Stored before these rules, each has its tab and field in the record
    // view, and the designer generates its table as the record view shows it.
    for (const SpelledName& c : refused) addField(addTab(c.name), c.name);
    // Written straight through env, the refused names pass no designer check. This extra field
    // puts one on the client record's own table too.
    addField(1, refused.front().name);
    const layout::Layout stored = layout::readViewLayout(connection);
    for (const SpelledName& c : refused) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(captions(stored).contains(c.name));
        EXPECT_TRUE(fields(stored).contains(c.name + QLatin1Char('/') + c.name));
    }
    EXPECT_TRUE(fields(stored).contains(QStringLiteral("Personal Information/") + refused.front().name));
    // The designer's layout, read back, generates their tables and columns with no failures:
    // stored names pass the conflict rules, not the designer's.
    EXPECT_EQ(layout::generate(connection, layout::readDesignerLayout(connection)), QStringList());
    for (const SpelledName& c : refused) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(columns(c.name).value(3), c.name);
    }
    // The stored field's column is appended after the existing columns of the client record's
    // table.
    EXPECT_EQ(columns(QStringLiteral("Personal Information")).last(), refused.front().name);
}

// ---------------------------------------------------------------- reading

TEST_F(RecordLayoutTest, TheRecordViewLeavesOutTabsAndFieldsItCannotHold)
{
    // Another program's table, so a tab captioned "inventory" is left out.
    env.exec(QStringLiteral("CREATE TABLE Inventory (ItemId INTEGER PRIMARY KEY, Item TEXT)"));
    // Active on the client record's tab is a managed column, so this field is left out; on Medical
    // History below it stays.
    addField(1, QStringLiteral("Active"));
    const qint64 medical = addTab(QStringLiteral("Medical History"));
    // The view keeps Blood Type, the name with a zero width space, and Active. It leaves out the
    // link, the key, the date and rowid; the key is matched though its letter case differs.
    for (const QString& name : {QStringLiteral("Blood Type"), QStringLiteral("PersonalInformationId"),
                                QStringLiteral("medicalhistoryid"), QStringLiteral("MedicalHistoryDate"),
                                QStringLiteral(u"Note\u200B"), QStringLiteral("rowid"), QStringLiteral("Active")})
        addField(medical, name);
    // Stored by another program: the designer's flags make no difference. A
    // name refused only for its characters has a table of its own: it stays.
    for (const QString& caption :
         {QStringLiteral("sqlite_notes"), QStringLiteral("SecurityUserName"), QStringLiteral("inventory"),
          QStringLiteral("Conferences/Meetings"), QStringLiteral("tabinfo"), QStringLiteral(u"\uFEFFSecurity")})
        addField(addTab(caption, 0), QStringLiteral("Text"));
    // A second tab of one caption shares its table: it stays.
    addField(addTab(QStringLiteral("Medical History")), QStringLiteral("Diet"));
    // A null position is read as empty text, not as a reason to leave the field out.
    env.exec(QStringLiteral("UPDATE FieldInfo SET fieldLeft = NULL WHERE FieldName = 'Diet'"));

    layout::Layout read;
    // Declared outside the block so the lines outlive the capture.
    QStringList logged;
    {
        testing_support::LogCapture log;
        // LogCapture collects only while it exists, so the read runs inside this block.
        read = layout::readViewLayout(connection);
        logged = log.lines();
    }
    // The view keeps a tab refused only for its characters, and the second Medical History tab,
    // which shares the first one's table.
    EXPECT_EQ(captions(read), (QStringList{QStringLiteral("Personal Information"), QStringLiteral("Medical History"),
                                           QStringLiteral(u"\uFEFFSecurity"), QStringLiteral("Medical History")}));
    EXPECT_EQ(fields(read), (QStringList{QStringLiteral("Personal Information/First Name"),
                                         QStringLiteral("Personal Information/Middle Name"),
                                         QStringLiteral("Personal Information/Last Name"),
                                         QStringLiteral("Medical History/Blood Type"),
                                         QStringLiteral(u"Medical History/Note\u200B"),
                                         QStringLiteral("Medical History/Active"), QStringLiteral(u"\uFEFFSecurity/Text"),
                                         QStringLiteral("Medical History/Diet")}));
    // A missing text is shown as empty.
    EXPECT_EQ(read.fields.back().FldLeft, QString());
    // The other position texts stay as stored.
    EXPECT_EQ(read.fields.back().FldWidth, QStringLiteral("2895"));
    // Each one left out is logged, under the records category.
    EXPECT_EQ(logged.size(), 10) << logged.join(QLatin1Char('\n')).toStdString();
    // Ten lines: the five tabs and the five fields left out; the Text fields of left-out tabs add
    // no lines. Each line starts with the records logging category.
    for (const QString& line : logged) EXPECT_TRUE(line.startsWith(QStringLiteral("corvane.records: "))) << line.toStdString();
    for (const char* name : {"sqlite_notes", "SecurityUserName", "inventory", "Conferences/Meetings", "tabinfo",
                             "PersonalInformationId", "medicalhistoryid", "MedicalHistoryDate", "rowid"})
        EXPECT_TRUE(logged.join(QLatin1Char('\n')).contains(QLatin1String(name))) << name;
}

TEST_F(RecordLayoutTest, TheDesignerReadsItsLayoutUpToTheFirstRowItCannotRead)
{
    // Reading the stored layout whole: three fields, and what its save checks.
    const layout::DesignerLayout whole = layout::readDesignerLayout(connection);
    // A full read of the schema's layout is complete.
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(fields(whole), (QStringList{QStringLiteral("Personal Information/First Name"),
                                          QStringLiteral("Personal Information/Middle Name"),
                                          QStringLiteral("Personal Information/Last Name")}));
    // Stored fields carry their tab's id, unlike fields added in the designer.
    EXPECT_EQ(whole.fields[1].tabId, 1);
    EXPECT_EQ(whole.fields[1].FldDisplayOrder, 2);
    // The save checks reading, as the "changed meanwhile" case of the save test shows, and a full
    // read fills it.
    EXPECT_FALSE(whole.reading.isEmpty());
    struct Case {
        const char* change;
        int tabs;   // read before the reading stopped
        int fields;
    };
    // The reading follows FieldDisplayOrder and stops at the first row it cannot read, keeping
    // what came before. Middle Name is second, so a bad value there leaves one field. A null order
    // sorts first in SQLite, leaving none; a text order sorts after numbers and 40000 after the
    // rest, leaving two. A null TabDescription stops it before any field.
    const Case cases[] = {
        {"UPDATE FieldInfo SET FieldName = NULL WHERE FieldName = 'Middle Name'", 1, 1},
        {"UPDATE FieldInfo SET FieldDescription = NULL WHERE FieldName = 'Middle Name'", 1, 1},
        // Ordered first, or last.
        {"UPDATE FieldInfo SET FieldDisplayOrder = NULL WHERE FieldName = 'Middle Name'", 1, 0},
        {"UPDATE FieldInfo SET FieldDisplayOrder = 'second' WHERE FieldName = 'Middle Name'", 1, 2},
        {"UPDATE FieldInfo SET FieldDisplayOrder = 40000 WHERE FieldName = 'Middle Name'", 1, 2},
        {"UPDATE FieldInfo SET fieldLeft = NULL WHERE FieldName = 'Middle Name'", 1, 1},
        {"UPDATE FieldInfo SET fieldTop = NULL WHERE FieldName = 'Middle Name'", 1, 1},
        {"UPDATE FieldInfo SET labelLeft = NULL WHERE FieldName = 'Middle Name'", 1, 1},
        {"UPDATE FieldInfo SET labelTop = NULL WHERE FieldName = 'Middle Name'", 1, 1},
        {"UPDATE FieldInfo SET fieldWidth = NULL WHERE FieldName = 'Middle Name'", 1, 1},
        {"UPDATE TabInfo SET TabDescription = NULL", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each change is undone at the end of its case, so the next starts from the whole layout.
        db::Transaction undone(connection);
        connection.run(QString::fromLatin1(c.change));
        const layout::DesignerLayout read = layout::readDesignerLayout(connection);
        // Any stop leaves complete false, which a save refuses.
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(int(read.tabs.size()), c.tabs);
        EXPECT_EQ(int(read.fields.size()), c.fields);
    }
    // Fields and tabs that are not the designer's are no part of its layout.
    addField(1, QStringLiteral("Badge"), 0);
    // Legacy is another program's tab (TabEdit 0) holding a designer field (FieldEdit 1); Badge on
    // tab 1 has FieldEdit 0.
    addField(addTab(QStringLiteral("Legacy"), 0), QStringLiteral("Code"));
    const layout::DesignerLayout read = layout::readDesignerLayout(connection);
    EXPECT_TRUE(read.complete);
    // Legacy is kept out of tabs but named in otherTabs, while its Code field is among fields;
    // Badge is in neither.
    EXPECT_EQ(captions(read), QStringList{QStringLiteral("Personal Information")});
    EXPECT_EQ(fields(read).mid(3), QStringList{QStringLiteral("Legacy/Code")});
    EXPECT_EQ(read.otherTabs, QStringList{QStringLiteral("Legacy")});
}

// ---------------------------------------------------------------- saving

TEST_F(RecordLayoutTest, ASaveThatCannotBeMadeWritesNothing)
{
    struct Case {
        const char* what;
        // Alters the freshly read layout, or the database behind it.
        std::function<void(layout::DesignerLayout&)> change;
        const char* refusal; // the start of the message
    };
    // The loop runs outside any transaction. The changed-meanwhile case moves Last Name for real,
    // which the statement after each case puts back.
    const Case cases[] = {
        {"read in part", [](layout::DesignerLayout& l) { l.complete = false; },
         "The stored layout could not be read completely"},
        {"changed meanwhile",
         [this](layout::DesignerLayout&) {
             // Runs after the layout was read, so the stored row no longer matches what the save
             // compares against.
             env.exec(QStringLiteral("UPDATE FieldInfo SET fieldTop = '2000' WHERE FieldName = 'Last Name'"));
         },
         "The record layout was changed by another window or program"},
        {"a tab added with a name taken",
         [](layout::DesignerLayout& l) { l.tabs.push_back({QStringLiteral("personal information"), QString()}); },
         "The layout was not saved:\n\nThere is already a tab named \"Personal Information\"."},
        {"a field added with an invisible character",
         [](layout::DesignerLayout& l) {
             // Copied from the last field; the name ends in a zero width space.
             layout::FieldSlot slot = l.fields.back();
             slot.FldName = QStringLiteral(u"Title\u200B");
             slot.tabId = 0;
             l.fields.push_back(slot);
         },
         "The layout was not saved:\n\n\"Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds a Phone field first, so a save that got through would write a row and
        // change storedRows.
        layout::DesignerLayout read = layout::readDesignerLayout(connection);
        layout::FieldSlot added = read.fields.front();
        added.FldName = QStringLiteral("Phone");
        added.tabId = 0;
        read.fields.push_back(added);
        c.change(read);
        const QString stored = storedRows();
        try {
            layout::save(connection, read);
            ADD_FAILURE() << "saved";
        } catch (const db::InputError& e) {
            // Only the start is compared, since the invisible-character message goes on to quote a
            // name holding the zero width space.
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.refusal))) << e.message().toStdString();
        }
        EXPECT_EQ(storedRows(), stored);
        // No case adds a tab row either.
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from TabInfo")).toInt(), 1);
        // As it was for the next case.
        env.exec(QStringLiteral("UPDATE FieldInfo SET fieldTop = '1125' WHERE FieldName = 'Last Name'"));
    }
}

TEST_F(RecordLayoutTest, AFieldAddedUnderTheNameOfAFieldTheDesignerDoesNotOwnIsNotSaved)
{
    // Fields of the record view the designer leaves alone: one on its tab,
    // one on another tab of the same table, one on another tab.
    addField(1, QStringLiteral("Nickname"), 0);
    // Differing from "Personal Information" only in ASCII case, this tab shares its table, so its
    // Zoë field is one of that table's fields.
    addField(addTab(QStringLiteral("personal information"), 0), QStringLiteral("Zoë"), 0);
    addField(addTab(QStringLiteral("Legacy"), 0), QStringLiteral("Code"), 0);
    // fieldNames gathers the fields of every tab on this caption's table, FieldEdit 0 ones
    // included. Legacy's Code is on another table and absent. The list is sorted because only its
    // contents are checked.
    QStringList names = layout::readDesignerLayout(connection).fieldNames(QStringLiteral("Personal Information"));
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Middle Name"),
                                  QStringLiteral("Nickname"), QStringLiteral("Zoë")}));
    const QString taken = QStringLiteral(
        "The layout was not saved:\n\nThe tab \"Personal Information\" already has a field named \"%1\".");
    struct Case {
        QString name;
        QString refusal; // empty: saved
    };
    // NICKNAME and ZOË read like fields the designer does not own and are refused; Code is only on
    // another tab, so it is saved.
    for (const Case& c : {Case{QStringLiteral("NICKNAME"), taken.arg(QStringLiteral("Nickname"))},
                          Case{QStringLiteral("ZOË"), taken.arg(QStringLiteral("Zoë"))},
                          Case{QStringLiteral("Code"), QString()}}) {
        SCOPED_TRACE(c.name.toStdString());
        layout::DesignerLayout designer = layout::readDesignerLayout(connection);
        addDesignerField(designer, c.name);
        const QString stored = storedRows();
        try {
            layout::save(connection, designer);
            // Reached only when the save did not throw.
            EXPECT_TRUE(c.refusal.isEmpty());
            EXPECT_NE(storedRows(), stored);
        } catch (const db::InputError& e) {
            EXPECT_EQ(e.message(), c.refusal);
            EXPECT_EQ(storedRows(), stored);
        }
    }
    // One stored meanwhile by another program is found at the save.
    layout::DesignerLayout designer = layout::readDesignerLayout(connection);
    // The field is added to a layout read before Alias is stored. The save still refuses ALIAS, so
    // it checks the database at save time rather than the layout read.
    addDesignerField(designer, QStringLiteral("ALIAS"));
    addField(1, QStringLiteral("Alias"), 0);
    const QString stored = storedRows();
    EXPECT_THROW(layout::save(connection, designer), db::InputError);
    EXPECT_EQ(storedRows(), stored);
}

// ---------------------------------------------------------------- tables

TEST_F(RecordLayoutTest, EachTabGetsATableOfItsCaptionWithKeyLinkDateAndOneTextColumnPerField)
{
    // Another program's table whose name differs from a caption in letter
    // case only, shaped as a tab's table: it is the tab's table.
    env.exec(QStringLiteral("CREATE TABLE contacts (contactsId INTEGER PRIMARY KEY, PersonalInformationId INTEGER, "
                            "phone TEXT)"));
    // The row shows generation keeps an existing table's data.
    env.exec(QStringLiteral("INSERT INTO contacts (PersonalInformationId, phone) VALUES (1, '555 0100')"));
    // Personal Information gains Title, Notes has no field, and names with quotes and brackets are
    // used as they stand.
    const layout::Layout l = designed({
        {QStringLiteral("Personal Information"),
         {QStringLiteral("First Name"), QStringLiteral("Middle Name"), QStringLiteral("Last Name"),
          QStringLiteral("Title")}},
        {QStringLiteral("Medical History"), {QStringLiteral("Blood Group")}},
        {QStringLiteral("Notes"), {}},
        {QStringLiteral("Visits"), {QStringLiteral("Place"), QStringLiteral("Reason \"why\"")}},
        {QStringLiteral("O'Brien's [Notes]"), {QStringLiteral("Seen")}},
        {QStringLiteral("Contacts"), {QStringLiteral("Phone"), QStringLiteral("Fax")}},
    });
    EXPECT_EQ(layout::generate(connection, l), QStringList());
    struct Case {
        const char* table;
        QStringList columns;
    };
    const QStringList person = {QStringLiteral("PersonalInformationId"), QStringLiteral("Active"),
                                QStringLiteral("PersonalInformationDate"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                                QStringLiteral("Last Name"), QStringLiteral("Title")};
    // Each other tab's table holds key, link and date, then one column per field in field order.
    // Key and date drop the caption's spaces but keep its punctuation ("O'Brien's[Notes]Id").
    // contacts keeps its own columns and their spellings; Phone matches phone in ASCII case, so
    // only Fax is added.
    const Case cases[] = {
        // The client record's key is its own link: no second column.
        {"Personal Information", person},
        {"Medical History",
         {QStringLiteral("MedicalHistoryId"), QStringLiteral("PersonalInformationId"),
          QStringLiteral("MedicalHistoryDate"), QStringLiteral("Blood Group")}},
        {"Notes", {QStringLiteral("NotesId"), QStringLiteral("PersonalInformationId"), QStringLiteral("NotesDate")}},
        {"Visits",
         {QStringLiteral("VisitsId"), QStringLiteral("PersonalInformationId"), QStringLiteral("VisitsDate"),
          QStringLiteral("Place"), QStringLiteral("Reason \"why\"")}},
        {"O'Brien's [Notes]",
         {QStringLiteral("O'Brien's[Notes]Id"), QStringLiteral("PersonalInformationId"),
          QStringLiteral("O'Brien's[Notes]Date"), QStringLiteral("Seen")}},
        {"Contacts",
         {QStringLiteral("contactsId"), QStringLiteral("PersonalInformationId"), QStringLiteral("phone"),
          QStringLiteral("Fax")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(columns(QString::fromUtf8(c.table)), c.columns);
    }
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT phone FROM contacts")).toString(), QStringLiteral("555 0100"));
    // LIKE ignores ASCII letter case in SQLite, so one row means no second table was made beside
    // contacts.
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'contacts'")).toInt(), 1);
    // A second generation makes and changes nothing.
    EXPECT_EQ(layout::generate(connection, l), QStringList());
    // Visits still has its five columns after the second generation.
    EXPECT_EQ(columns(QStringLiteral("Visits")).size(), 5);
}

TEST_F(RecordLayoutTest, TabsWhoseTablesCannotBeMadeOrUsedAreReportedAndNoOtherTableIsAltered)
{
    // A view of a tab's name, and another program's table named like a tab.
    env.exec(QStringLiteral("CREATE VIEW Contacts AS SELECT PersonalInformationId FROM [Personal Information]"));
    // Another program's table, so the tab "inventory" cannot use it.
    env.exec(QStringLiteral("CREATE TABLE Inventory (ItemId INTEGER PRIMARY KEY, Item TEXT)"));
    // First Name already has its column; oid is reserved, "first name" repeats it, and Active is
    // managed. Contacts is a view's name, sqlite_notes is reserved, tabinfo is the program's own
    // table, and Visits is new.
    const layout::Layout l = designed({
        {QStringLiteral("Personal Information"),
         {QStringLiteral("First Name"), QStringLiteral("oid"), QStringLiteral("first name"), QStringLiteral("Active")}},
        {QStringLiteral("Contacts"), {QStringLiteral("Phone")}},
        {QStringLiteral("sqlite_notes"), {QStringLiteral("Text")}},
        {QStringLiteral("inventory"), {QStringLiteral("Phone")}},
        {QStringLiteral("tabinfo"), {QStringLiteral("Extra")}},
        {QStringLiteral("Visits"), {QStringLiteral("Place")}},
    });
    const QStringList person = columns(QStringLiteral("Personal Information"));
    // Counted before generation to show how many tables it adds.
    const QVariant tables = env.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
    // Failures follow tab order, and a tab's field failures follow field order, each prefixed by
    // the quoted caption. A tab refused whole gets one line and its fields none.
    EXPECT_EQ(layout::generate(connection, l),
              (QStringList{
                  QStringLiteral("\"Personal Information\": the field \"oid\" gets no column: \"oid\" is a name the "
                                 "database keeps for itself."),
                  QStringLiteral("\"Personal Information\": the field \"first name\" gets no column: The tab "
                                 "\"Personal Information\" already has a field named \"First Name\"."),
                  QStringLiteral("\"Personal Information\": the field \"Active\" gets no column: The program keeps a "
                                 "column named \"Active\" in the table of \"Personal Information\"."),
                  QStringLiteral("\"Contacts\": The database already has a view named \"Contacts\"."),
                  QStringLiteral("\"sqlite_notes\": \"sqlite_notes\" begins with \"sqlite_\", which the database "
                                 "keeps for its own tables."),
                  QStringLiteral("\"inventory\": The database already has a table named \"Inventory\" that is not a "
                                 "tab's table."),
                  QStringLiteral("\"tabinfo\": \"tabinfo\" is the name of one of the program's own tables."),
              }));
    // The view stays a view.
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'Contacts'")).toString(),
              QStringLiteral("view"));
    EXPECT_EQ(columns(QStringLiteral("Inventory")), (QStringList{QStringLiteral("ItemId"), QStringLiteral("Item")}));
    EXPECT_FALSE(columns(QStringLiteral("TabInfo")).contains(QStringLiteral("Extra")));
    EXPECT_EQ(columns(QStringLiteral("Personal Information")), person);
    // Only Visits' table is added.
    EXPECT_EQ(env.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt(),
              tables.toInt() + 1);
    EXPECT_EQ(columns(QStringLiteral("Visits")).last(), QStringLiteral("Place"));
    // A tab's table made on its own is refused the same way.
    EXPECT_THROW(layout::createTable(connection, QStringLiteral("sqlite_notes"), l), db::InputError);
    // Notes is not in l, so createTable gives it only its key, link and date columns.
    EXPECT_NO_THROW(layout::createTable(connection, QStringLiteral("Notes"), l));
    EXPECT_EQ(columns(QStringLiteral("Notes")).size(), 3);
}

} // namespace
