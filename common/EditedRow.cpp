/*
 * Binds a window's controls to one stored row and saves edits to it without silently overwriting
 * changes made elsewhere. Each Field pairs a column with get and set functions on its control. For
 * list controls, a stored text that matches no entry gets an extra entry marked with
 * kStoredOnlyRole. EditedRow keeps two texts per field: m_known, the stored text, and m_shown,
 * what the control held after showing it. changed() compares the control against m_shown, and
 * conflicts() compares a fresh read against m_known. saveEditedRows repeats a read, check and
 * write pass in one transaction, asking the user between passes, until the rows are saved or the
 * save stops.
 */
#include "common/EditedRow.h"

#include "common/Controls.h"
#include "common/Database.h"
#include "db/Connection.h"
#include "db/Folding.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <algorithm>

namespace common {

namespace {

// Marks an entry that shows a stored text matching none of the list's own.
constexpr int kStoredOnlyRole = Qt::UserRole + 1;

// The form in which a stored text is matched with a list's entries.
QString entryForm(QString text, bool ignoringCase)
{
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    // Only trailing blanks are cut, then the text is folded when case is ignored. So "Gold  "
    // matches "Gold" always, and matches "gold" only with ignoringCase.
    return ignoringCase ? db::folded(text) : text;
}

// Chooses the entry that shows `stored`, adding one of its own when none
// does. Works on a QComboBox and on a QListWidget alike.
template <typename TextOf, typename Choose, typename Add>
void chooseStored(int count, const QString& stored, bool ignoringCase, TextOf textOf, Choose choose, Add add)
{
    // An empty stored text chooses nothing and adds no entry.
    if (stored.isEmpty()) {
        choose(-1);
        return;
    }
    const QString wanted = entryForm(stored, ignoringCase);
    // The first matching entry wins, so equivalent duplicates past it are never chosen.
    for (int i = 0; i < count; ++i) {
        if (entryForm(textOf(i), ignoringCase) == wanted) {
            choose(i);
            return;
        }
    }
    // The new entry lands at index `count`, the count before adding. With 3 entries, an unmatched
    // "Retired" becomes entry 3 and is chosen.
    add(stored);
    choose(count);
}

// Key values are appended after any values already in `values`, so the placeholders stay in order.
// In update(), two assignments fill slots 1 and 2 and the keys fill slots 3 and up.
QString where(const QList<EditedRow::Key>& keys, QVariantList& values)
{
    QStringList conditions;
    for (const EditedRow::Key& key : keys) {
        conditions << db::quoteIdentifier(key.column) + QStringLiteral(" = ?");
        values << key.value;
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

} // namespace

EditedRow::Field EditedRow::box(const QString& column, const QString& caption, QLineEdit* box)
{
    // The lambdas hold the raw control pointer, so the control must outlive the Field.
    return {column, caption, [box] { return box->text(); }, [box](const QString& text) { box->setText(text); }};
}

EditedRow::Field EditedRow::box(const QString& column, const QString& caption, QPlainTextEdit* box)
{
    return {column, caption, [box] { return box->toPlainText(); },
            [box](const QString& text) { box->setPlainText(text); }};
}

EditedRow::Field EditedRow::list(const QString& column, const QString& caption, QComboBox* list, bool ignoringCase)
{
    auto show = [list, ignoringCase](const QString& stored) {
        // An entry added for the previous row's stored text goes first, so it can neither be
        // matched nor linger.
        dropStoredOnly(list);
        chooseStored(
            list->count(), stored, ignoringCase, [list](int i) { return list->itemText(i); },
            [list](int i) { list->setCurrentIndex(i); },
            [list](const QString& text) {
                list->addItem(text);
                // The mark lets dropStoredOnly and renewEntries find this entry later.
                list->setItemData(list->count() - 1, true, kStoredOnlyRole);
            });
    };
    return {column, caption, [list] { return controls::chosenText(list); }, show};
}

EditedRow::Field EditedRow::list(const QString& column, const QString& caption, QListWidget* list,
                                 bool ignoringCase)
{
    auto show = [list, ignoringCase](const QString& stored) {
        dropStoredOnly(list);
        chooseStored(
            list->count(), stored, ignoringCase, [list](int i) { return list->item(i)->text(); },
            [list](int i) {
                // Selection is cleared first so that only the chosen row ends up selected.
                list->clearSelection();
                if (i < 0) {
                    list->setCurrentRow(-1);
                    return;
                }
                list->setCurrentRow(i);
                list->item(i)->setSelected(true);
                list->scrollToItem(list->item(i));
            },
            [list](const QString& text) {
                auto* item = new QListWidgetItem(text);
                item->setData(kStoredOnlyRole, true);
                list->addItem(item);
            });
    };
    return {column, caption, [list] { return controls::selectedText(list); }, show};
}

void EditedRow::dropStoredOnly(QComboBox* list)
{
    // Removing the chosen entry would choose a neighbour, which the user
    // never picked.
    bool chosen = false;
    // Walking backwards keeps the indices still to be visited valid as entries are removed.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (!list->itemData(i, kStoredOnlyRole).toBool()) continue;
        chosen = chosen || i == list->currentIndex();
        list->removeItem(i);
    }
    if (chosen) list->setCurrentIndex(-1);
}

void EditedRow::dropStoredOnly(QListWidget* list)
{
    bool chosen = false;
    for (int i = list->count() - 1; i >= 0; --i) {
        if (!list->item(i)->data(kStoredOnlyRole).toBool()) continue;
        chosen = chosen || list->item(i)->isSelected() || i == list->currentRow();
        // takeItem hands the item over, so it is deleted here.
        delete list->takeItem(i);
    }
    if (chosen) {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

void EditedRow::renewEntries(QListWidget* list, const QStringList& entries, bool ignoringCase)
{
    QList<QListWidgetItem*> storedOnly;
    // These items are taken out before clear(), which would destroy them. Prepending while walking
    // backwards keeps their original order.
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->data(kStoredOnlyRole).toBool()) storedOnly.prepend(list->takeItem(i));
    list->clear();
    list->addItems(entries);
    // A stored text that an entry shows now needs no entry of its own.
    QSet<QString> offered;
    for (const QString& entry : entries) offered.insert(entryForm(entry, ignoringCase));
    for (QListWidgetItem* item : storedOnly) {
        // For example, a stored-only "Retired" goes when the new entries include "Retired ".
        if (offered.contains(entryForm(item->text(), ignoringCase)))
            delete item;
        else
            list->addItem(item);
    }
    // Nothing is chosen, so the caller shows the row again to choose its text.
    list->clearSelection();
    list->setCurrentRow(-1);
}

QStringList EditedRow::distinctEntries(const QStringList& entries, bool ignoringCase)
{
    QStringList distinct;
    QSet<QString> forms;
    // For ["Gold", "gold "] with ignoringCase, only "Gold" stays.
    for (const QString& entry : entries)
        if (!forms.contains(entryForm(entry, ignoringCase))) {
            forms.insert(entryForm(entry, ignoringCase));
            distinct << entry;
        }
    return distinct;
}

EditedRow::EditedRow(std::vector<Field> fields) : m_fields(std::move(fields))
{
    // m_known and m_shown run parallel to m_fields, one empty text per field.
    for (int i = 0; i < fieldCount(); ++i) {
        m_known << QString();
        m_shown << QString();
    }
}

void EditedRow::show(const db::Recordset& row)
{
    show([&row](const QString& column) { return row.text(column); });
}

void EditedRow::show(const std::function<QString(const QString& column)>& storedText)
{
    for (int i = 0; i < fieldCount(); ++i) {
        m_known[i] = storedText(m_fields[size_t(i)].column);
        m_fields[size_t(i)].set(m_known[i]);
        // The control's own text is recorded rather than the stored one, because a list may show a
        // stored "Gold  " as its entry "Gold". That must not count as a change.
        m_shown[i] = current(i);
    }
    m_loaded = true;
}

void EditedRow::showNothing()
{
    for (int i = 0; i < fieldCount(); ++i) {
        m_known[i].clear();
        // The controls are not set. Whatever they hold counts as unchanged until the user edits
        // it.
        m_shown[i] = current(i);
    }
    m_loaded = false;
}

QString EditedRow::current(int field) const { return m_fields[size_t(field)].get(); }

QVariant EditedRow::valueOf(int field) const
{
    const Field& f = m_fields[size_t(field)];
    // Without a value function, the control's text is bound as it is.
    return f.value ? f.value(current(field)) : QVariant(current(field));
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
    for (const Field& f : m_fields) texts << row.text(f.column);
    return texts;
}

std::vector<EditedRow::Conflict> EditedRow::conflicts(const QStringList& storedNow) const
{
    std::vector<Conflict> found;
    for (int i : changed()) {
        // A conflict needs both a change elsewhere and a different result. If known was "A", here
        // is "B" and stored is now "C", that is a conflict. If stored is now "B" or still "A",
        // there is none. `storedNow` must hold one text per field, as read() gives.
        if (storedNow[i] != m_known[i] && storedNow[i] != current(i)) found.push_back({i, storedNow[i], current(i)});
    }
    return found;
}

void EditedRow::saved(const QStringList& storedNow, const std::vector<int>& written)
{
    m_known = storedNow;
    for (int i = 0; i < fieldCount(); ++i) {
        // Fields this window did not write take the stored text, so changes made elsewhere show.
        // Resetting m_shown leaves nothing counted as changed.
        if (std::find(written.begin(), written.end(), i) == written.end()) m_fields[size_t(i)].set(storedNow[i]);
        m_shown[i] = current(i);
    }
    m_loaded = true;
}

qint64 EditedRow::update(db::Connection& connection, const QString& table, const std::vector<int>& fields,
                         const QList<Key>& keys) const
{
    // No fields means no statement is run.
    if (fields.empty()) return 0;
    QStringList assignments;
    QVariantList values;
    for (int i : fields) {
        assignments << db::quoteIdentifier(m_fields[size_t(i)].column) + QStringLiteral(" = ?");
        values << valueOf(i);
    }
    const QString sql = QStringLiteral("UPDATE ") + db::quoteIdentifier(table) + QStringLiteral(" SET ")
                        + assignments.join(QStringLiteral(", ")) + where(keys, values);
    return connection.run(sql, values);
}

void EditedRow::insert(db::Connection& connection, const QString& table, const QList<Key>& keys) const
{
    QStringList columns;
    QVariantList values;
    for (const Key& key : keys) {
        columns << db::quoteIdentifier(key.column);
        values << key.value;
    }
    for (int i = 0; i < fieldCount(); ++i) {
        columns << db::quoteIdentifier(m_fields[size_t(i)].column);
        values << valueOf(i);
    }
    // Key columns come first, then every field, and one mark is made per column. One key and three
    // fields give four marks.
    connection.run(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) + QStringLiteral(" (")
                       + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                       + db::valueMarks(columns.size()) + QStringLiteral(")"),
                   values);
}

db::Recordset EditedRow::select(db::Connection& connection, const QString& table, const QList<Key>& keys)
{
    QVariantList values;
    // Every column is selected, and read() then picks the fields' columns from it by name.
    const QString sql = QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(table) + where(keys, values);
    return connection.query(sql, values);
}

SaveOutcome saveEditedRows(QWidget* parent, const std::vector<RowSave>& rows, std::vector<size_t>* gone)
{
    // Per row: the stored texts the user chose to store over, and the
    // fields whose stored text the user chose to keep.
    std::vector<QHash<int, QString>> storeOver(rows.size());
    std::vector<std::vector<int>> keep(rows.size());
    // Fields the user chose to keep are left out of conflicts and writes in every later pass.
    auto kept = [&](size_t r, int field) { return std::find(keep[r].begin(), keep[r].end(), field) != keep[r].end(); };

    // Each answer to the question leads to a new pass that reads every row again in a fresh
    // transaction. The loop ends only by returning.
    for (;;) {
        std::vector<QStringList> storedNow(rows.size());
        std::vector<std::vector<int>> written(rows.size());
        std::vector<std::vector<EditedRow::Conflict>> conflicts(rows.size());
        // The rows stored by none of the keys, that the window never loaded
        // either: a changed one is inserted, another writes nothing.
        std::vector<bool> notYetStored(rows.size(), false);
        bool anyConflict = false;
        {
            // The rows are read and written in one transaction, so nothing
            // can come between; the lock is gone before any message shows.
            db::Connection connection = openConnection();
            db::Transaction transaction(connection);
            for (const RowSave& save : rows)
                if (save.ownerExists && !save.ownerExists(connection)) return SaveOutcome::OwnerNotFound;
            std::vector<size_t> missing;
            for (size_t r = 0; r < rows.size(); ++r) {
                const RowSave& save = rows[r];
                const db::Recordset stored = EditedRow::select(connection, save.table, save.keys);
                if (stored.eof()) {
                    // A row the window loaded is gone: writing it again would
                    // bring back what another window or program deleted.
                    if (save.insertWhenNoneLoaded && !save.row->loaded())
                        notYetStored[r] = true;
                    else
                        missing.push_back(r);
                    continue;
                }
                storedNow[r] = save.row->read(stored);
                for (const EditedRow::Conflict& c : save.row->conflicts(storedNow[r]))
                    if (!kept(r, c.field) && storeOver[r].value(c.field, c.here) != c.stored) {
                        conflicts[r].push_back(c);
                        anyConflict = true;
                    }
            }
            // A missing row stops the save before any write, for all rows.
            if (!missing.empty()) {
                if (gone) *gone = missing;
                return SaveOutcome::NotFound;
            }
            // Either every row is written in this pass or none is.
            if (!anyConflict) {
                for (size_t r = 0; r < rows.size(); ++r) {
                    const RowSave& save = rows[r];
                    if (notYetStored[r]) {
                        // An unchanged row that is not yet stored writes nothing and stays marked,
                        // so saved() is not called for it.
                        if (save.row->changed().empty()) continue;
                        save.row->insert(connection, save.table, save.keys);
                        // storedNow was never read for this row, so it is built from the inserted
                        // texts in field order, and every field counts as written.
                        for (int i = 0; i < save.row->fieldCount(); ++i) {
                            storedNow[r] << save.row->current(i);
                            written[r].push_back(i);
                        }
                        notYetStored[r] = false;
                        continue;
                    }
                    for (int i : save.row->changed())
                        if (!kept(r, i)) written[r].push_back(i);
                    // If every changed field was kept, `written` is empty and update() runs
                    // nothing.
                    save.row->update(connection, save.table, written[r], save.keys);
                    // After the write, the stored text is what this window wrote.
                    for (int i : written[r]) storedNow[r][i] = save.row->current(i);
                }
                // The commit happens only here; every earlier return leaves the writes undone.
                transaction.commit();
            }
        }
        // The controls are updated only after the connection's scope has ended.
        if (!anyConflict) {
            // A row still not stored stays as the window shows it.
            for (size_t r = 0; r < rows.size(); ++r)
                if (!notYetStored[r]) rows[r].row->saved(storedNow[r], written[r]);
            return SaveOutcome::Saved;
        }

        QString question;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (conflicts[r].empty()) continue;
            if (!question.isEmpty()) question += QLatin1Char('\n');
            question += QStringLiteral("Since this window showed %1, another window or program has changed:\n\n")
                            .arg(rows[r].whose);
            for (const EditedRow::Conflict& c : conflicts[r])
                question += QStringLiteral("%1: now \"%2\", in this window \"%3\"\n")
                                .arg(rows[r].row->field(c.field).caption, c.stored, c.here);
        }
        question += QStringLiteral("\nYes: store what this window shows.\n"
                                   "No: keep what is stored for these, and save your other changes.\n"
                                   "Cancel: save nothing.");
        switch (platform::message(parent, question, platform::kProductName, platform::Buttons::YesNoCancel,
                                  platform::Icon::Warning)) {
        // A Yes records each stored text, so the next pass writes over it only if it is still the
        // same.
        case platform::Answer::Yes:
            for (size_t r = 0; r < rows.size(); ++r)
                for (const EditedRow::Conflict& c : conflicts[r]) storeOver[r].insert(c.field, c.stored);
            break;
        // Kept fields are not written, so saved() shows their stored text in the control.
        case platform::Answer::No:
            for (size_t r = 0; r < rows.size(); ++r)
                for (const EditedRow::Conflict& c : conflicts[r]) keep[r].push_back(c.field);
            break;
        // Any other answer returns with nothing written.
        default:
            return SaveOutcome::Cancelled;
        }
    }
}

bool saveEditedRow(QWidget* parent, const RowSave& row, const std::function<void()>& tellNotFound)
{
    // `gone` is not asked for here. A Cancelled outcome returns false without calling
    // tellNotFound.
    const SaveOutcome outcome = saveEditedRows(parent, {row});
    if (outcome == SaveOutcome::NotFound || outcome == SaveOutcome::OwnerNotFound) tellNotFound();
    return outcome == SaveOutcome::Saved;
}

} // namespace common
