#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

// Small builders for the controls every window uses, each given the name
// the program knows it by (its object name).
namespace common::controls {

QLabel* label(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* textBox(QWidget* parent, const QString& name);
QPlainTextEdit* multiLineBox(QWidget* parent, const QString& name);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption);
// A one-line list of fixed entries with nothing chosen at first.
QComboBox* oneLineList(QWidget* parent, const QString& name, const QStringList& entries);
// The text of the chosen entry, or the empty text when none is chosen.
QString chosenText(const QComboBox* list);

// Makes Tab move through these controls in this order.
void chainTabOrder(const QList<QWidget*>& controls);
// A list box of entries from which one at most is selected.
QListWidget* listBox(QWidget* parent, const QString& name);
// The text of the selected entry, or the empty text when none is selected.
QString selectedText(const QListWidget* list);

// A list in report view: rows of cells under column headers, whole rows
// selected, no sorting of its own.
QTreeWidget* reportList(QWidget* parent, const QString& name, bool multiSelect = false);
// Replaces the column headers; widths in twips (0 leaves the default width).
void setColumns(QTreeWidget* list, const QStringList& headers, const QList<int>& widthsTwips = {});
// Adds a row: the row's text and its sub-items, and the row's data slot.
QTreeWidgetItem* addRow(QTreeWidget* list, const QStringList& cells, const QVariant& tag = QVariant());
// The data slot of a row, as text.
QString rowTag(const QTreeWidgetItem* row);
void setRowTag(QTreeWidgetItem* row, const QVariant& tag);
// The first selected row; nullptr when no row is selected.
QTreeWidgetItem* selectedRow(const QTreeWidget* list);

// Places a control at a design place in twips given within `origin`, one of
// its ancestors (a tab control, whose pages begin below its tabs), and keeps
// it there when the containers between them are laid out anew.
void placeTwipsWithin(QWidget* control, QWidget* origin, double left, double top, double width, double height);

// Controls placed at their design places keep their design widths. Where a
// caption (of a label, button, option, check box or frame) is wider than its
// control in the desktop's font, that control takes the font's condensed
// face, at smaller sizes down to 7 points where needed, rather than losing
// the caption's end.
void fitCaption(QWidget* control);
// fitCaption() for every caption among the window's controls that its
// container does not lay out; the options of one group share one font.
void fitCaptions(QWidget* window);

// A pop-up menu (never shown in a menu bar) and its entries.
QMenu* popupMenu(QWidget* parent, const QString& name, const QString& caption);
QAction* menuEntry(QMenu* menu, const QString& name, const QString& caption);
QAction* menuSeparator(QMenu* menu, const QString& name);

} // namespace common::controls
