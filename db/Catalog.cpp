#include "db/Catalog.h"

#include "db/Error.h"
#include "db/Internal.h"
#include "db/Sql.h"

#include <QSet>
#include <QStringList>

namespace db {

namespace {

// SQLite keeps any declared type name as written, so CURRENCY and YESNO stay in the schema and
// typeOfDeclared can recognise them later.
QString declaredType(FieldType type)
{
    switch (type) {
    case FieldType::Counter: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::Number: return QStringLiteral("DOUBLE");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Text: return QStringLiteral("TEXT COLLATE NOCASE"); // text compares without regard to case
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::YesNo: return QStringLiteral("YESNO");
    case FieldType::Binary: return QStringLiteral("BLOB");
    }
    // Reached only for a FieldType value outside the listed cases.
    return QStringLiteral("TEXT");
}

// The tests run in order on the upper-cased declared type. "TIMESTAMP" gives DateTime, "BIGINT"
// gives Integer, "FLOAT" (through "FLOA") gives Number, and "VARCHAR(20)" or an empty type gives
// Text. A counter flag wins over any of these.
FieldType typeOfDeclared(const QString& declared, bool counter)
{
    if (counter) return FieldType::Counter;
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return FieldType::DateTime;
    if (t.contains(QLatin1String("YESNO")) || t.contains(QLatin1String("BOOL"))) return FieldType::YesNo;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY"))) return FieldType::Binary;
    if (t.contains(QLatin1String("CURRENCY"))) return FieldType::Currency;
    if (t.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return FieldType::Number;
    return FieldType::Text;
}

// A default as the database holds it, in the form the layout states it.
QString layoutDefault(const QString& stored)
{
    if (stored.isEmpty()) return QString();
    // The database gives an expression without its outer parentheses.
    for (const QString& layout : {QStringLiteral("Date$()"), QStringLiteral("Now()")}) {
        // The two layout functions are translated with translateJetDefault and compared with the
        // stored text, with or without outer parentheses.
        const QString expression = translateJetDefault(layout);
        if (stored == expression || QLatin1Char('(') + stored + QLatin1Char(')') == expression) return layout;
    }
    // A quoted SQL text becomes layout text with its doubled quotes undone: 'O''Brien' becomes
    // "O'Brien".
    if (stored.size() >= 2 && stored.startsWith(QLatin1Char('\'')) && stored.endsWith(QLatin1Char('\'')))
        return QLatin1Char('"') + stored.mid(1, stored.size() - 2).replace(QLatin1String("''"), QLatin1String("'"))
               + QLatin1Char('"');
    // Anything else, such as a number, is returned as stored.
    return stored;
}

QString columnDefinition(const ColumnDescription& c)
{
    QString sql = quoteIdentifier(c.name) + QLatin1Char(' ') + declaredType(c.type);
    // NOT NULL is left off a counter, whose INTEGER PRIMARY KEY column gets its values from the
    // database.
    if (c.required && c.type != FieldType::Counter) sql += QStringLiteral(" NOT NULL");
    if (!c.defaultValue.isEmpty()) sql += QStringLiteral(" DEFAULT ") + translateJetDefault(c.defaultValue);
    return sql;
}

void requireName(const QString& name, const char* what)
{
    if (name.isEmpty()) throw Error(QStringLiteral("A %1 needs a name.").arg(QLatin1String(what)));
}

} // namespace

// The database's own comparison of names, which folds A to Z and nothing else.
bool sameIdentifier(const QString& a, const QString& b)
{
    // Both names go through UTF-8 to sqlite3_stricmp, so case folding covers ASCII letters only.
    return sqlite3_stricmp(a.toUtf8().constData(), b.toUtf8().constData()) == 0;
}

// Compares only the first seven bytes, ignoring case, against "sqlite_".
bool reservedIdentifier(const QString& name) { return sqlite3_strnicmp(name.toUtf8().constData(), "sqlite_", 7) == 0; }

const ColumnDescription* TableDescription::column(const QString& name) const
{
    // Linear search; the first column whose name matches is returned.
    for (const ColumnDescription& c : columns)
        if (sameIdentifier(c.name, name)) return &c;
    return nullptr;
}

Catalog::Catalog(const Connection& connection) : m_connection(connection) {}

std::vector<TableDescription> Catalog::tables() const
{
    QStringList names;
    Connection c = m_connection;
    // ESCAPE '!' makes the underscore literal, so only names starting "sqlite_" are dropped.
    // Ordering by rowid lists the tables in schema order.
    for (Recordset rs = c.query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        names << rs.text(QStringLiteral("name"));
    std::vector<TableDescription> out;
    for (const QString& name : names)
        if (std::optional<TableDescription> t = table(name)) out.push_back(std::move(*t));
    return out;
}

std::optional<TableDescription> Catalog::table(const QString& name) const
{
    Connection c = m_connection;
    // The lookup ignores case, and the stored spelling is used from here on: "customers" finds
    // "Customers", and the description carries "Customers".
    Recordset found = c.query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? "
                                             "COLLATE NOCASE AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"),
                              {name});
    if (found.eof()) return std::nullopt;
    TableDescription t;
    t.name = found.text(QStringLiteral("name"));
    Recordset rs = c.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                           {t.name});
    int keyColumns = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ColumnDescription column;
        column.name = rs.text(QStringLiteral("name"));
        column.required = rs.value(QStringLiteral("notnull")).toLongLong() != 0;
        column.defaultValue = layoutDefault(rs.text(QStringLiteral("dflt_value")));
        const QString declared = rs.text(QStringLiteral("type"));
        // A counter key: the table's one INTEGER key, whose numbers are
        // never handed out again (AUTOINCREMENT).
        bool counter = false;
        // A pk value above zero marks a key column. A counter further needs the declared type to
        // be exactly INTEGER and SQLite to report AUTOINCREMENT for it.
        if (rs.value(QStringLiteral("pk")).toLongLong() > 0) {
            ++keyColumns;
            int autoIncrement = 0;
            counter = declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                      && sqlite3_table_column_metadata(c.d->db, "main", t.name.toUtf8().constData(),
                                                       column.name.toUtf8().constData(), nullptr, nullptr, nullptr,
                                                       nullptr, &autoIncrement)
                             == SQLITE_OK
                      && autoIncrement;
        }
        column.type = typeOfDeclared(declared, counter);
        t.columns.push_back(column);
    }
    // With a key of several columns, no column is a counter; any that was is reported as Integer.
    if (keyColumns > 1)
        for (ColumnDescription& column : t.columns)
            if (column.type == FieldType::Counter) column.type = FieldType::Integer;
    return t;
}

void Catalog::createTable(const TableDescription& table)
{
    // All checks come before the CREATE statement runs, so a refusal leaves the database
    // unchanged.
    requireName(table.name, "table");
    if (reservedIdentifier(table.name))
        throw Error(QStringLiteral("The name \"%1\" is reserved by the database; please choose another one.").arg(table.name));
    Connection c = m_connection;
    // Any schema object counts as taken, table, view, index or trigger, and the error names which
    // type it is.
    Recordset taken = c.query(QStringLiteral("SELECT type FROM sqlite_schema WHERE name = ? COLLATE NOCASE"), {table.name});
    if (!taken.eof())
        throw Error(QStringLiteral("The database already has a %1 named \"%2\".").arg(taken.text(QStringLiteral("type")), table.name));
    if (table.columns.empty()) throw Error(QStringLiteral("The table \"%1\" needs at least one column.").arg(table.name));
    QStringList definitions;
    int counters = 0;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnDescription& column = table.columns[i];
        requireName(column.name, "column");
        // Each column is compared with those before it, so "Phone" after "phone" is refused.
        for (size_t j = 0; j < i; ++j)
            if (sameIdentifier(table.columns[j].name, column.name))
                throw Error(QStringLiteral("The column name \"%1\" is given twice for the table \"%2\".").arg(column.name, table.name));
        counters += column.type == FieldType::Counter ? 1 : 0;
        definitions << columnDefinition(column);
    }
    if (counters > 1) throw Error(QStringLiteral("The table \"%1\" can have one counter key only.").arg(table.name));
    // Both the table name and the column names go through quoteIdentifier before being joined into
    // the statement.
    c.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table.name), definitions.join(QStringLiteral(", "))));
}

void Catalog::addColumn(const QString& tableName, const ColumnDescription& column)
{
    // The table is found without regard to case, and its stored spelling is used in the statement
    // and the messages.
    const std::optional<TableDescription> table = this->table(tableName);
    if (!table) throw Error(QStringLiteral("There is no table named \"%1\".").arg(tableName));
    requireName(column.name, "column");
    if (table->column(column.name))
        throw Error(QStringLiteral("The table \"%1\" already has a column named \"%2\".").arg(table->name, column.name));
    if (column.type == FieldType::Counter)
        throw Error(QStringLiteral("A counter key is given to a table when it is made; \"%1\" cannot be added to \"%2\".")
                        .arg(column.name, table->name));
    Connection c = m_connection;
    try {
        c.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(table->name), columnDefinition(column)));
    } catch (const Error& e) {
        throw Error(QStringLiteral("The column \"%1\" could not be added to \"%2\": %3").arg(column.name, table->name, e.message()),
                    e.code(), e.databaseWording());
    }
}

} // namespace db
