#pragma once

#include <QString>
#include <initializer_list>

class QObject;
class QPushButton;
class QTreeWidget;
class QWidget;

// Pieces shared by the list tabs of the member record window (events,
// contributions, interests): each tab switches between its list and an entry
// area in the same place, keeps the key of the row being edited with its
// save button, and asks before it deletes a row.
namespace members::tabs {

// A row of command buttons, right-aligned. A hidden button takes no room, so
// the list's and the entry area's buttons can share one row.
QWidget* commandRow(QWidget* parent, std::initializer_list<QPushButton*> buttons);

void setShown(std::initializer_list<QWidget*> widgets, bool shown);

// A list's columns after a load: each at least its standard 1440 twips and,
// up to three times that, as wide as its header and cells; the last column
// takes the room that is left.
void fitColumns(QTreeWidget* list);

// A control's data slot (its tag). The save buttons keep the key of the row
// being edited there; empty means a new row.
QString controlTag(const QObject* control);
void setControlTag(QObject* control, const QString& tag);

// The key kept in the selected row's data slot, checked to be a whole number
// (`what` names it in the message when it is not). Empty when no row is
// selected.
QString selectedRowKey(const QTreeWidget* list, const QString& what);

// "Warning you are about to delete the selected <kind>" with Yes and No;
// true when the user answers Yes.
bool confirmDelete(QWidget* parent, const QString& kind);

// A save refused for its input: OK button, critical icon, the product name.
void refuseInput(QWidget* parent, const QString& text);

// A delete done: OK button, information icon, the program's title.
void reportDeleted(QWidget* parent, const QString& text);

} // namespace members::tabs
