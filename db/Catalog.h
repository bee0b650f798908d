#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {

// Whether two names of tables, columns or other objects are one name to the
// database: letter case aside for A to Z only, every other character as it
// stands. "contacts" is "Contacts", but "Contacts " (a trailing blank),
// "ContactÉ" beside "Contacté" or "ſecurity" beside "Security" are other
// names, each with a table or column of its own.
bool sameIdentifier(const QString& a, const QString& b);

// Whether the database keeps a name for its own tables: one that begins
// with "sqlite_", its letters A to Z in any case.
bool reservedIdentifier(const QString& name);

// A column as the catalog describes it.
struct ColumnDescription {
    QString name;
    FieldType type = FieldType::Text;
    // What the database fills in when a row is added without a value, as
    // the layout states it: "Date$()" (the day), "Now()" (the moment), a
    // number or a text; empty for nothing.
    QString defaultValue;
    // A row without a value is refused.
    bool required = false;
};

struct TableDescription {
    QString name;
    std::vector<ColumnDescription> columns;
    // The column of that name, found as the database finds it (without
    // regard to letter case); null when there is none.
    const ColumnDescription* column(const QString& name) const;
};

// The tables of the database and their columns, read as values, and the
// making of tables and columns from typed descriptions. This is the one
// place where names that users type become names in SQL: they are quoted
// here as identifiers (never joined into a statement as they stand), and
// compared as the database compares them, without regard to letter case, so
// that "phone" is seen as taken where "Phone" exists.
class Catalog {
public:
    explicit Catalog(const Connection& connection);

    // The tables in the order they were made; views and the database's own
    // tables ("sqlite_...") are not among them.
    std::vector<TableDescription> tables() const;
    // The table of that name, or nothing.
    std::optional<TableDescription> table(const QString& name) const;

    // Makes a table with these columns, in this order; a counter key column
    // is the table's key. Refused with an Error, and nothing made, when the
    // name is empty, taken by a table or a view, or one the database
    // reserves ("sqlite_..."), or when two columns share a name.
    void createTable(const TableDescription& table);
    // Adds a column at the end of a table that exists. Refused, and nothing
    // changed, when the table has no such name, the column's name is empty or
    // taken, or the column is a counter key (a table gets its key when it is
    // made).
    void addColumn(const QString& table, const ColumnDescription& column);

private:
    Connection m_connection;
};

} // namespace db
