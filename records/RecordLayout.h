#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The record layout: the tabs of a client record and the text fields on
// them, stored in TabInfo and FieldInfo. The designer lays it out and saves
// it, the record view builds its form from it, and every tab has a table of
// its own, named by its caption, with one text column per field. These are
// the layout's rules, apart from any window: how it is read, which names it
// can hold, how it is saved and how its tables are generated.
namespace records::layout {

// The tab whose table is the client record itself.
inline const QString kPersonalInformation = QStringLiteral("Personal Information");
// The captions of the record view's list tabs, which end its strip.
inline const QString kAttachments = QStringLiteral("Attachments");
inline const QString kResources = QStringLiteral("Resources");
inline const QString kMeetings = QStringLiteral("Conferences/Meetings");

// A tab of the layout.
struct Tab {
    QString caption;     // TabNam: also the name of the tab's table
    QString description; // TabDescription: the tab's tool tip
    // Its TabInfo row; 0 while it is not stored.
    qint64 id = 0;
};

// A field of the layout: its label and text box on its tab, positions and
// width in twips as the stored decimal text.
struct FieldSlot {
    QString FldTabName;        // caption of the field's tab (a tab is found by its caption)
    QString FldTabDescription; // tool tip of the field's tab
    QString FldName;           // the label's caption, the box's tool tip and the column's name
    QString FldDescription;
    qint16 FldDisplayOrder = 0;
    QString FldLabelTop;
    QString FldLabelLeft;
    QString FldTop;
    QString FldLeft;
    QString FldWidth;
    // The TabInfo row the field was read or saved under; 0 while it is not
    // stored.
    qint64 tabId = 0;
};

// Tabs in their stored order; fields in display order (FieldDisplayOrder).
struct Layout {
    std::vector<Tab> tabs;
    std::vector<FieldSlot> fields;
};

// The designer's part of the stored layout: the tabs and fields it owns
// (TabEdit, FieldEdit = 1), with what its save needs.
struct DesignerLayout : Layout {
    // The captions of the tabs it does not own, which its tabs must not take.
    QStringList otherTabs;
    // The fields it does not own, by their tab's caption (FldTabName) and
    // their name (FldName), which its fields must not take either.
    std::vector<FieldSlot> otherFields;
    // Read to its end. A layout read in part is never saved, since the save
    // would lose what was not read.
    bool complete = false;
    // The stored rows as they were read, to tell at a save whether another
    // window or program changed them meanwhile.
    QByteArray reading;

    // The names a field of the tab of this caption must differ from, since
    // they name its table's columns: those of the fields of a tab of that
    // name (tabs of one name share one table; names compared as they read,
    // NameRule::AsRead) that it does not own, and those of its own that
    // stand among the first `before` of `fields`.
    QStringList fieldNames(const QString& caption, size_t before = SIZE_MAX) const;
};

// A number as the layout holds an order (and the designer a typed width):
// decimal text read as a 16-bit integer, halves rounded to even. Nothing
// when the text is no such number.
std::optional<qint16> smallInteger(const QString& text);

// ---------------------------------------------------------------- reading

// The designer's tabs and fields. Reading stops at the first row that holds
// no value in a column the designer needs, or an order that is no number,
// and at any failure of the database: what was read until then stays, the
// layout is not complete, and the reason is logged.
DesignerLayout readDesignerLayout(db::Connection& connection);

// Every tab and every field that has a tab, as the record view shows them.
// A missing text reads as empty. A tab or a field whose table or column
// would be another's (stored before these rules, or by another program) is
// left out, and logged: the record view never writes into a table that is
// not that tab's. Names are told apart as the database tells them apart
// (NameRule::AsStored): a name the designer would refuse only for its
// characters, or because it reads like another, has a table or column of
// its own, and is shown.
Layout readViewLayout(db::Connection& connection);

// ---------------------------------------------------------------- names

// How the name rules tell two names apart.
enum class NameRule {
    // As the designer's users read them: equal once composed (NFC) and case
    // folded, without the characters that show nothing (the soft hyphen,
    // joiners, variation selectors, U+034F, the Hangul fillers, tags) and
    // without blanks around them. "No\u00ADtes", "NOTES" and "Notes\uFE0F"
    // are one name, "Café" typed either way is one name; "Note" and "Cafe"
    // are names of their own.
    AsRead,
    // As the database tells its tables and columns apart: letters A to Z
    // without regard to case, every other character as stored. "Security "
    // and "ſecurity" are names other than "Security", each with a table of
    // its own; "SECURITY" is the same name.
    AsStored,
};

// The names of the database's objects (tables, indexes, views, triggers),
// as the name rules need them.
class DatabaseNames {
public:
    static DatabaseNames read(db::Connection& connection);

    // Why a tab of this caption could not have its own table under this
    // name, compared under `rule`: an object other than a tab's table has
    // it, or a tab's table has a name that only reads like it; empty when
    // none.
    QString takenBy(const QString& caption, NameRule rule) const;

private:
    struct Object {
        QString type;
        QString name;
        // A table whose rows link to client records: a tab's table.
        bool tabTable = false;
    };
    std::vector<Object> m_objects;
};

// The designer's rule for the names it takes: why it refuses a tab of this
// caption; empty when it takes it. It refuses a caption that captionConflict
// would refuse with names compared as they read (NameRule::AsRead), so that
// no tab reads like another tab, a list tab, one of the program's tables or
// another object of the database; and one that would look empty or like
// another name for the characters it holds: a control or other invisible
// character (U+FEFF, U+200B, U+2060, a line separator, ...), a joiner that
// does not stand between two visible characters, or nothing visible once
// blanks, the characters that show nothing and the Braille blank are left
// aside. What a script or an emoji is spelled with is taken: joiners
// between letters, emoji sequences (joiners, variation selectors, the tags
// of a flag), the soft hyphen.
QString captionRefusal(const QString& caption, const DatabaseNames& database, const QStringList& otherTabs = {});

// Why a tab of this caption cannot have a table of its own; empty when it
// can. It cannot when the table could not be made or used, or would be
// another's: an empty name, the name of one of the program's own tables
// (but for the client record's) or of one of the record view's list tabs, a
// name the database keeps for itself, or the name of another object of the
// database. Names compare as the database compares them
// (NameRule::AsStored). `otherTabs` are the captions it must differ from as
// well. The record view leaves out only such tabs.
QString captionConflict(const QString& caption, const DatabaseNames& database, const QStringList& otherTabs = {});

// The designer's rule for a field of this name on the tab of this caption:
// why it refuses it; empty when it takes it. It refuses a name that
// fieldConflict would refuse with names compared as they read
// (NameRule::AsRead), and one that would look empty or like another name
// for its characters, as captionRefusal says.
QString fieldRefusal(const QString& caption, const QString& name, const QStringList& otherFields = {});

// Why a field of this name on the tab of this caption cannot have a column
// of its own in the tab's table; empty when it can. It cannot when the name
// is that of a column the program fills itself (the row's key, the record
// it belongs to, its date; Active on the client record) or a name by which
// the database reaches every row. Names compare as the database compares
// them (NameRule::AsStored). `otherFields` are the names of the tab's other
// fields, which it must differ from as well. The record view leaves out
// only such fields.
QString fieldConflict(const QString& caption, const QString& name, const QStringList& otherFields = {});

// ---------------------------------------------------------------- saving

// Writes the designer's layout in one transaction: new tabs are added, and
// the designer's fields of the designer's tabs are written anew from
// `layout`. The stored tabs keep their rows and ids, so every other row (a
// field the designer does not own, a designer field of another tab) stays
// as stored, with its tab. Refused with db::InputError, nothing written,
// when the layout was not read whole, when the stored layout is no longer
// the one that was read, or when a tab or field added since it was read or
// last saved has a name the designer refuses. Once saved, `layout`
// holds the ids of what was added and the reading of what was saved.
void save(db::Connection& connection, DesignerLayout& layout);

// ---------------------------------------------------------------- tables

// Makes or extends the table of every tab of the layout, from its fields:
// a missing table gets the key K + "Id", the link PersonalInformationId,
// the date K + "Date" (K being the caption without blanks) and one text
// column per field; an existing tab's table gets the columns it lacks.
// Nothing is ever removed or changed. A tab or field not yet stored is
// taken under the designer's rule (captionRefusal, fieldRefusal), a stored
// one as the record view shows it (captionConflict, fieldConflict). Each
// tab on its own: the result says, one line each, which tabs and fields
// could not have their table or column, and why.
QStringList generate(db::Connection& connection, const Layout& layout);

// Makes the table of the tab of this caption, as generate() does, when the
// database has no table of that name. Refused with an error, nothing made,
// when it cannot be made.
void createTable(db::Connection& connection, const QString& caption, const Layout& layout);

} // namespace records::layout
