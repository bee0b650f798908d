#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace common {

// One table row shown in a window's controls for editing. It remembers the
// row as the window last knew it from the database, so that a save writes
// only the fields changed in this window and notices the fields that
// another window or program changed meanwhile (see saveEditedRows()).
//
// Texts are compared as shown: a null column and an empty one are the same.
class EditedRow {
public:
    struct Field {
        QString column;  // as stored
        QString caption; // as the window labels it
        // What the control shows, and how a stored text is shown in it.
        std::function<QString()> get;
        std::function<void(const QString&)> set;
        // How the control's text is written; without it, as the text itself.
        std::function<QVariant(const QString&)> value = {};
    };

    // A line box.
    static Field box(const QString& column, const QString& caption, QLineEdit* box);
    // A multi-line box.
    static Field box(const QString& column, const QString& caption, QPlainTextEdit* box);
    // A one-line list of fixed entries. A stored text is chosen among them
    // without regard to trailing blanks (and, with ignoringCase, without
    // regard to case); one that matches no entry is shown as an entry of its
    // own, so that it is kept until the user picks another.
    static Field list(const QString& column, const QString& caption, QComboBox* list, bool ignoringCase = false);
    // A list box from which one entry is selected, matched as list() does.
    static Field list(const QString& column, const QString& caption, QListWidget* list, bool ignoringCase = false);
    // Takes out of a list the entries that list() added for stored texts;
    // a choice among them goes too.
    static void dropStoredOnly(QComboBox* list);
    static void dropStoredOnly(QListWidget* list);
    // Puts these entries into a list box in place of its own; the entries
    // that list() added for stored texts stay, after them, unless one of the
    // new entries shows the same text now (matched as list() matches).
    // Nothing is chosen afterwards.
    static void renewEntries(QListWidget* list, const QStringList& entries, bool ignoringCase = false);
    // The entries a pick-list offers, each text once: of several that
    // list() would take for one another, the first stays.
    static QStringList distinctEntries(const QStringList& entries, bool ignoringCase = false);

    explicit EditedRow(std::vector<Field> fields);

    const Field& field(int index) const { return m_fields[size_t(index)]; }
    int fieldCount() const { return int(m_fields.size()); }

    // Shows the recordset's current row and takes it as the row the window
    // knows.
    void show(const db::Recordset& row);
    // The same for a row handed over column by column.
    void show(const std::function<QString(const QString& column)>& storedText);
    // No row: the controls stay as they are and the row is known as empty.
    void showNothing();
    // Whether the window showed a stored row (show(), or a save since);
    // false before, and after showNothing().
    bool loaded() const { return m_loaded; }

    // What the field's control holds now.
    QString current(int field) const;
    // The fields whose controls no longer show what the window last showed.
    std::vector<int> changed() const;
    // The row's texts, field by field.
    QStringList read(const db::Recordset& row) const;

    // A field changed in this window that another window or program has
    // changed too, to something else.
    struct Conflict {
        int field;
        QString stored; // what is stored now
        QString here;   // what this window would store
    };
    // The fields changed here that are stored differently now than the
    // window last knew, and differently from what this window holds.
    std::vector<Conflict> conflicts(const QStringList& storedNow) const;
    // After a save: `storedNow` is the row as it is stored now and
    // `written` the fields this window wrote; every other control shows the
    // stored text. The row is a loaded one from then on.
    void saved(const QStringList& storedNow, const std::vector<int>& written);

    // A column and its value, as they select a row or are written with it.
    struct Key {
        QString column;
        QVariant value;
    };
    // Writes the given fields' current texts into the row the keys select;
    // the values are bound. Returns the number of rows changed.
    qint64 update(db::Connection& connection, const QString& table, const std::vector<int>& fields,
                  const QList<Key>& keys) const;
    // Inserts a row of the keys' values and every field's current text.
    void insert(db::Connection& connection, const QString& table, const QList<Key>& keys) const;
    // The row the keys select, as stored now.
    static db::Recordset select(db::Connection& connection, const QString& table, const QList<Key>& keys);

private:
    // What the field's control holds now, as it is written.
    QVariant valueOf(int field) const;

    std::vector<Field> m_fields;
    QStringList m_known; // the stored texts, as last known
    QStringList m_shown; // what the controls showed then
    bool m_loaded = false;
};

// How one edited row is saved.
struct RowSave {
    EditedRow* row = nullptr;
    // What the row is, for the question about conflicting changes:
    // "the member's details".
    QString whose;
    QString table;
    // The columns and values that select the row.
    QList<EditedRow::Key> keys;
    // For a row that may not be stored yet (a member's employer row): when
    // the window loaded none and none is stored now, a row changed here is
    // inserted with its keys and every field; one not changed writes
    // nothing. A row the window loaded, and every row without this, is
    // gone when it is missing.
    bool insertWhenNoneLoaded = false;
    // For a row filed under an owner (a member's interest): run first in the
    // save's transaction, it says whether the owner is still there. When it
    // is not, nothing is written (OwnerNotFound).
    std::function<bool(db::Connection&)> ownerExists = {};
};

enum class SaveOutcome { Saved, NotFound, OwnerNotFound, Cancelled };

// Saves the fields changed in these rows' windows, all in one transaction
// on a connection of its own: never silently over a field that another
// window or program changed meanwhile (the user is asked: store this
// window's text, keep the stored one, or save nothing), never into a row
// that is gone (NotFound) or whose owner is gone (OwnerNotFound): then
// nothing is written, for any of the rows. A row is gone when the keys
// select none, unless it is one that may be inserted and the window loaded
// none. A row with nothing changed writes nothing. On Saved, each control
// shows what is stored now. On NotFound, `gone` (when given) holds the
// positions in `rows` of every row that is gone. The caller says the
// outcome; the lock is gone before any message shows.
SaveOutcome saveEditedRows(QWidget* parent, const std::vector<RowSave>& rows, std::vector<size_t>* gone = nullptr);

// The same for one row: true when it is saved. When it or its owner is
// gone, nothing is written and `tellNotFound` says so; a save the user
// cancelled says nothing.
bool saveEditedRow(QWidget* parent, const RowSave& row, const std::function<void()>& tellNotFound);

} // namespace common
