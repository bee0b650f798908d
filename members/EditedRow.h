#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLineEdit;

namespace db {
class Recordset;
}

// One table row shown in a window's boxes for editing. It remembers the row
// as the window last knew it from the database, so that a save writes only
// the fields changed in this window and notices the fields that another
// window or program changed meanwhile.
//
// Texts are compared as shown: a null column and an empty one are the same.
class EditedRow {
public:
    struct Field {
        const char* column;  // as the statements name it
        const char* caption; // as the window labels it
        QLineEdit* box = nullptr;
        // A list of fixed entries instead of a box. A stored text is chosen
        // among them without regard to trailing blanks; one that matches no
        // entry is shown as an entry of its own, so that it is kept.
        QComboBox* list = nullptr;
    };

    // A field changed in this window that another window or program has
    // changed too, to something else.
    struct Conflict {
        int field;
        QString stored; // what is stored now
        QString here;   // what this window would store
    };

    explicit EditedRow(std::vector<Field> fields);

    const Field& field(int index) const { return m_fields[size_t(index)]; }
    int fieldCount() const { return int(m_fields.size()); }

    // Shows the recordset's current row and takes it as the row the window
    // knows.
    void show(const db::Recordset& row);
    // No row: the controls stay as they are and the row is known as empty.
    void showNothing();

    // What the field's control holds now.
    QString current(int field) const;
    // The fields whose controls no longer show what the window last showed.
    std::vector<int> changed() const;
    // The row's texts, field by field.
    QStringList read(const db::Recordset& row) const;
    // The fields changed here that are stored differently now than the
    // window last knew, and differently from what this window holds.
    std::vector<Conflict> conflicts(const QStringList& storedNow) const;
    // After a save: `storedNow` is the row as it is stored now and
    // `written` the fields this window wrote; every other control shows the
    // stored text.
    void saved(const QStringList& storedNow, const std::vector<int>& written);

    // "T.City = 'Joliet', T.Zip = '60431'" for the given fields, each column
    // preceded by `qualifier` ("MemberInformation." or nothing).
    QString assignments(const std::vector<int>& fields, const QString& qualifier) const;
    // The columns, and the quoted current values, of every field.
    QString columnList() const;
    QString valueList() const;

private:
    void showText(int field, const QString& text);

    std::vector<Field> m_fields;
    QStringList m_known; // the stored texts, as last known
    QStringList m_shown; // what the controls showed then
};
