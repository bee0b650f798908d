/*
 * Implements EditedRow, which keeps two parallel lists with one text per field. m_known holds the
 * texts last read from the database and m_shown what the controls held right after. show,
 * showNothing and saved reset both lists. changed compares the controls with m_shown, conflicts
 * compares a fresh read with m_known, and the SQL text methods quote each control's current text.
 */
#include "members/EditedRow.h"

#include "common/Controls.h"
#include "db/Recordset.h"
#include "db/Sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace {

// Marks an entry that shows a stored text matching none of the list's own.
constexpr int kStoredOnlyRole = Qt::UserRole + 1;

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// Selects the entry matching the stored text, ignoring trailing blanks. For example, a stored "IL
// " selects the entry "IL". A text that matches nothing becomes its own flagged entry, and an
// empty text selects nothing.
void chooseStored(QComboBox* list, const QString& stored)
{
    // Removing any earlier flagged entry first keeps at most one. Going from the end keeps the
    // remaining indexes valid while removing.
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->itemData(i, kStoredOnlyRole).toBool()) list->removeItem(i);
    if (stored.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    const QString wanted = withoutTrailingBlanks(stored);
    for (int i = 0; i < list->count(); ++i) {
        if (withoutTrailingBlanks(list->itemText(i)) == wanted) {
            list->setCurrentIndex(i);
            return;
        }
    }
    list->addItem(stored);
    list->setItemData(list->count() - 1, true, kStoredOnlyRole);
    list->setCurrentIndex(list->count() - 1);
}

} // namespace

EditedRow::EditedRow(std::vector<Field> fields) : m_fields(std::move(fields))
{
    // Both lists start with one empty text per field, so index access works before show.
    for (int i = 0; i < fieldCount(); ++i) {
        m_known << QString();
        m_shown << QString();
    }
}

// m_shown records what each control shows after the row is set, not the stored text. A list may
// show "IL" for a stored "IL  ", and changed must not count that as an edit.
void EditedRow::show(const db::Recordset& row)
{
    m_known = read(row);
    for (int i = 0; i < fieldCount(); ++i) {
        showText(i, m_known[i]);
        m_shown[i] = current(i);
    }
}

void EditedRow::showNothing()
{
    // The controls keep their texts, and those texts become the baseline, so changed is empty
    // until the user types.
    for (int i = 0; i < fieldCount(); ++i) {
        m_known[i].clear();
        m_shown[i] = current(i);
    }
}

void EditedRow::showText(int field, const QString& text)
{
    const Field& f = m_fields[size_t(field)];
    if (f.list)
        chooseStored(f.list, text);
    else
        f.box->setText(text);
}

QString EditedRow::current(int field) const
{
    const Field& f = m_fields[size_t(field)];
    return f.list ? common::controls::chosenText(f.list) : f.box->text();
}

std::vector<int> EditedRow::changed() const
{
    std::vector<int> fields;
    for (int i = 0; i < fieldCount(); ++i)
        if (current(i) != m_shown[i]) fields.push_back(i);
    return fields;
}

QStringList EditedRow::read(const db::Recordset& row) const
{
    QStringList texts;
    for (const Field& f : m_fields) texts << row.text(QLatin1String(f.column));
    return texts;
}

// Only fields changed here are checked. For example, if the known text is "Joliet", this window
// holds "Aurora" and the stored text is now "Naperville", that is a conflict; a stored "Aurora" is
// not. storedNow needs an entry for every field.
std::vector<EditedRow::Conflict> EditedRow::conflicts(const QStringList& storedNow) const
{
    std::vector<Conflict> found;
    for (int i : changed()) {
        if (storedNow[i] != m_known[i] && storedNow[i] != current(i)) found.push_back({i, storedNow[i], current(i)});
    }
    return found;
}

// Written fields keep what was typed, and every other control takes the stored text, which picks
// up other programs' changes. Then both lists are taken again as the new baseline.
void EditedRow::saved(const QStringList& storedNow, const std::vector<int>& written)
{
    m_known = storedNow;
    for (int i = 0; i < fieldCount(); ++i) {
        if (std::find(written.begin(), written.end(), i) == written.end()) showText(i, storedNow[i]);
        m_shown[i] = current(i);
    }
}

QString EditedRow::assignments(const std::vector<int>& fields, const QString& qualifier) const
{
    QStringList parts;
    // The parts follow the order of fields as given. An empty vector yields an empty string.
    for (int i : fields)
        parts << qualifier + QLatin1String(m_fields[size_t(i)].column) + QStringLiteral(" = ")
                     + db::quoteText(current(i));
    return parts.join(QStringLiteral(", "));
}

QString EditedRow::columnList() const
{
    QStringList columns;
    for (const Field& f : m_fields) columns << QLatin1String(f.column);
    return columns.join(QStringLiteral(", "));
}

// The values follow the same field order as columnList, so the two pair up in an insert.
QString EditedRow::valueList() const
{
    QStringList values;
    for (int i = 0; i < fieldCount(); ++i) values << db::quoteText(current(i));
    return values.join(QStringLiteral(", "));
}
