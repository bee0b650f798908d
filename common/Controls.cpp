/*
 * Builds the named controls the windows use and adds two behaviours for controls placed at fixed
 * positions. Report lists keep a text tag for each row in column 0's user role. placeTwipsWithin()
 * attaches a helper that places a control again relative to an ancestor whenever a container
 * between them moves or shows. fitCaptions() steps the font of each caption that no layout manages
 * down until it fits, then gives all options of one group the largest step any of them needed.
 */
#include "common/Controls.h"

#include "platform/Platform.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <map>

namespace common::controls {

QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* textBox(QWidget* parent, const QString& name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    return t;
}

QPlainTextEdit* multiLineBox(QWidget* parent, const QString& name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    // Both scroll bars stay visible and lines never wrap; Tab moves focus to the next control
    // instead of typing a tab character.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setTabChangesFocus(true);
    return t;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without auto-default, a button does not become a dialog's default (the one Enter presses)
    // just by taking focus.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

QComboBox* oneLineList(QWidget* parent, const QString& name, const QStringList& entries)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->addItems(entries);
    // Adding items to an empty box selects the first one, so the index is set back to -1 to start
    // with nothing chosen.
    c->setCurrentIndex(-1);
    c->setMaxVisibleItems(12);
    return c;
}

QString chosenText(const QComboBox* list)
{
    return list->currentIndex() < 0 ? QString() : list->itemText(list->currentIndex());
}

void chainTabOrder(const QList<QWidget*>& controls)
{
    // Links each control to the next; a list of fewer than two sets nothing.
    for (int i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1], controls[i]);
}

QListWidget* listBox(QWidget* parent, const QString& name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QString selectedText(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QTreeWidget* reportList(QWidget* parent, const QString& name, bool multiSelect)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(name);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    l->setSortingEnabled(false);
    l->setItemsExpandable(false);
    l->setAlternatingRowColors(true);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    l->setContextMenuPolicy(Qt::PreventContextMenu);
    l->header()->setStretchLastSection(false);
    l->header()->setSectionsMovable(false);
    l->setColumnCount(0);
    return l;
}

void setColumns(QTreeWidget* list, const QStringList& headers, const QList<int>& widthsTwips)
{
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < headers.size(); ++i) {
        // Missing or non-positive widths fall back to 1440 twips: headers A, B, C with widths
        // {2000, 0} give 2000, 1440 and 1440.
        const int twips = i < widthsTwips.size() && widthsTwips[i] > 0 ? widthsTwips[i] : 1440;
        list->setColumnWidth(i, platform::twipsToPixels(twips));
    }
}

QTreeWidgetItem* addRow(QTreeWidget* list, const QStringList& cells, const QVariant& tag)
{
    auto* row = new QTreeWidgetItem(list, cells);
    // An invalid tag leaves the row's slot unset, so rowTag() then reads the empty text.
    if (tag.isValid()) setRowTag(row, tag);
    return row;
}

QString rowTag(const QTreeWidgetItem* row)
{
    return row ? row->data(0, Qt::UserRole).toString() : QString();
}

void setRowTag(QTreeWidgetItem* row, const QVariant& tag)
{
    // Tags are kept as text in column 0's user role; a null tag clears the slot, and 42 is stored
    // as "42".
    row->setData(0, Qt::UserRole, tag.isNull() ? QVariant() : QVariant(tag.toString()));
}

QTreeWidgetItem* selectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty()) return selected.first();
    return nullptr;
}

QMenu* popupMenu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* m = new QMenu(caption, parent);
    m->setObjectName(name);
    return m;
}

QAction* menuEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QAction* menuSeparator(QMenu* menu, const QString& name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

// ---------------------------------------------------------------- places

namespace {

// Keeps a control at its place within an ancestor while the containers
// between them move.
class PlaceWithin : public QObject {
public:
    PlaceWithin(QWidget* control, QWidget* origin, const QRect& place)
        : QObject(control), m_control(control), m_origin(origin), m_place(place)
    {
        // Filters every container from the control's parent up to, but not including, origin; when
        // the parent is origin itself, none is filtered and only this first apply() places the
        // control.
        for (QWidget* w = control->parentWidget(); w && w != origin; w = w->parentWidget()) w->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false lets the move or show reach the container as usual.
        if (event->type() == QEvent::Move || event->type() == QEvent::Show) apply();
        return false;
    }

private:
    void apply()
    {
        // With the place at (100, 50) within origin and the parent at (10, 30) inside it, the
        // control is set at (90, 20) in its parent.
        const QPoint offset = m_control->parentWidget()->mapTo(m_origin, QPoint(0, 0));
        m_control->setGeometry(m_place.translated(-offset));
    }

    QWidget* m_control;
    QWidget* m_origin;
    QRect m_place;
};

} // namespace

void placeTwipsWithin(QWidget* control, QWidget* origin, double left, double top, double width, double height)
{
    new PlaceWithin(control, origin, platform::twipsRect(left, top, width, height));
}

// ---------------------------------------------------------------- captions

namespace {

// The width a control needs to show its caption whole; -1 for a control
// without a caption of its own.
int captionWidth(const QWidget* control)
{
    if (const auto* l = qobject_cast<const QLabel*>(control)) {
        if (l->text().isEmpty() || l->wordWrap()) return -1;
        return l->sizeHint().width();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(control)) {
        if (b->text().isEmpty()) return -1;
        QString shown = b->text();
        // "&&" is a literal ampersand and a single "&" marks a mnemonic; the placeholder keeps the
        // doubled ones through the removal, so "Save && &Close" measures as "Save & Close".
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const QStyle* style = b->style();
        const int text = b->fontMetrics().horizontalAdvance(shown);
        // Option and check box captions add the indicator, its spacing and 4 pixels; other buttons
        // add the style's margin and two frame widths.
        if (qobject_cast<const QRadioButton*>(b))
            return text + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
                 + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b) + 4;
        if (qobject_cast<const QCheckBox*>(b))
            return text + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b)
                 + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b) + 4;
        return text + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
             + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(control)) {
        // A frame without a layout of its own asks for its title's room alone.
        if (g->title().isEmpty() || g->layout()) return -1;
        return g->minimumSizeHint().width();
    }
    return -1;
}

// Whether the layout, or one nested in it, places the widget.
bool places(const QLayout* layout, const QWidget* w)
{
    // A null layout ends the search, so a widget whose parent has no layout counts as not laid
    // out.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || places(item->layout(), w)) return true;
    }
    return false;
}

bool laidOut(const QWidget* control)
{
    return control->parentWidget() && places(control->parentWidget()->layout(), control);
}

// The fonts a caption may take, widest first: its container's font, then
// that font's condensed face at the same size and at smaller sizes, down to
// 7 points.
QFont captionFont(QFont font, int step)
{
    // Step 0 is the font unchanged, step 1 the semi-condensed face at the same size, and each
    // later step half a point smaller, never below 7: a 9-point font gives 9, 8.5, 8, 7.5 and 7
    // for steps 1 to 5.
    if (step == 0) return font;
    font.setStretch(QFont::SemiCondensed);
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 0.5 * (step - 1)));
    return font;
}

// The step that reaches 7 points: for 9 points, 1 + ceil(4) = 5.
int lastStep(const QFont& font) { return 1 + int(std::ceil((font.pointSizeF() - 7) / 0.5)); }

QFont containerFont(const QWidget* control)
{
    // Starting from the container's font means a refit never begins from a font that an earlier
    // fit already shrank.
    return control->parentWidget() ? control->parentWidget()->font() : control->font();
}

// Gives the control the first of those fonts its caption fits in (the last
// one when none is wide enough); returns which one.
int fitFont(QWidget* control)
{
    const QFont font = containerFont(control);
    // A font sized in pixels reports a point size of -1; such a control keeps its font and counts
    // as step 0.
    if (font.pointSizeF() <= 0) return 0;
    int step = 0;
    control->setFont(font);
    while (step < lastStep(font) && captionWidth(control) > control->width())
        control->setFont(captionFont(font, ++step));
    return step;
}

} // namespace

void fitCaption(QWidget* control)
{
    fitFont(control);
}

void fitCaptions(QWidget* window)
{
    // The options of one group share the font the widest of them needs.
    std::map<QWidget*, int> groupSteps;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Controls without a caption report -1, never more than their width, so they are skipped
        // like laid-out ones and like captions that already fit.
        if (laidOut(control) || captionWidth(control) <= control->width()) continue;
        const int step = fitFont(control);
        if (qobject_cast<QRadioButton*>(control)) {
            // A group first seen here starts at step 0 from the map's default.
            int& groupStep = groupSteps[control->parentWidget()];
            groupStep = std::max(groupStep, step);
        }
    }
    // Every option of the group not laid out, including those that fitted without help, takes the
    // group's largest step, measured from the group's font.
    for (const auto& [group, step] : groupSteps)
        for (QRadioButton* option : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (!laidOut(option)) option->setFont(captionFont(group->font(), step));
}

} // namespace common::controls
