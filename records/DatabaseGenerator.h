#pragma once

#include "common/ChildForm.h"
#include "records/RecordLayout.h"

#include <QList>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabBar;
class QToolBar;

// The record layout designer. An administrator adds record tabs and, on
// each tab, text fields with a label and a text box; arranges them on a
// design surface over a grid of dots; saves the layout into TabInfo and
// FieldInfo (which the record view builds its form from); and generates one
// database table per tab with one text column per field.
//
// The layout in memory is the slot table: one slot per field over all tabs,
// in the order the fields were loaded or added. For the tab that is shown,
// the controls on the surface hold the current positions, widths and order
// numbers; they are copied back into the slot table when the user leaves the
// tab and when the layout is saved.
//
// Positions and sizes on the surface are kept in twips, exactly as they are
// stored; the controls are shown at the nearest pixel.
class DatabaseGenerator : public common::ChildForm {
    Q_OBJECT
public:
    explicit DatabaseGenerator(QWidget* parent = nullptr);
    ~DatabaseGenerator() override;

    // The slots in use, in slot order.
    const std::vector<records::layout::FieldSlot>& fieldSlots() const { return m_layout.fields; }
    // 0 in a window that has not loaded; afterwards the number of slots in
    // use plus one.
    int FieldSlotCount() const { return m_slotsStarted ? int(m_layout.fields.size()) + 1 : 0; }

    // Builds or extends the record table of every tab from the slot table
    // (saved or not): a missing table is created, a missing field column is
    // added to an existing one. Nothing is ever removed or changed.
    void CreateAccessTable();
    // Creates the record table of the tab with this caption when no table of
    // that name exists; quietly does nothing when it cannot.
    void Cdcd(const QString& name);

    // The position and size of a control of the surface, in twips.
    static QRect twips(const QWidget* control);

    // The toolbar's buttons by index, 1 to 7 (3 and 6 are separators).
    QAction* toolbarButton(int index) const;
    void Toolbar1_ButtonClick(int index);

    // When true, the mouse no longer moves labels and text boxes.
    bool ObjectsLocked = false;
    // The indexes of the text boxes Shift-pressed since the selection was
    // last cleared, in order (a box may be listed twice). No value until the
    // first Shift-press of the window.
    const std::optional<QList<int>>& SelectedFields() const { return m_selected; }

    // The design surface and the field controls on it. Element 0 of each
    // array is a hidden template; elements 1, 2, ... are the label, text box
    // and hidden order box of the fields of the tab that is shown.
    QToolBar* Toolbar1 = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QWidget* Picture1 = nullptr;
    QList<QLabel*> Label1;
    QList<QLineEdit*> Text1;
    QList<QLineEdit*> Text2;

    QGroupBox* Frame1 = nullptr;
    QLabel* lblTableName = nullptr;
    QLineEdit* txtTableName = nullptr;
    QLabel* lblTableDescription = nullptr;
    QLineEdit* txtTableDescription = nullptr;
    QPushButton* cmdTableAdd = nullptr;
    QPushButton* cmdTabeClear = nullptr;

    QGroupBox* Frame2 = nullptr;
    QLabel* lblFieldName = nullptr;
    QLineEdit* txtFieldName = nullptr;
    QLabel* lbFieldDescription = nullptr;
    QLineEdit* txtFieldDescription = nullptr;
    QLabel* lblFieldDataType = nullptr;
    QComboBox* List1 = nullptr;
    QLabel* lblWidth = nullptr;
    QLineEdit* txtWidth = nullptr;
    QPushButton* cmdFieldAdd = nullptr;
    QPushButton* cmdFieldClear = nullptr;

    QGroupBox* FrmDisplayOptions = nullptr;
    QCheckBox* chkGrid = nullptr;
    QLabel* lblGridSize = nullptr;
    QComboBox* txtGridSize = nullptr;
    QCheckBox* chkSnapToGrid = nullptr;

    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdGenerateDatebase = nullptr;

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSurface();
    void buildFrames();

    // Layout model.
    records::layout::FieldSlot& newSlot();
    QString selectedCaption() const;
    // Adds a tab of the layout to the strip.
    void addTab(const records::layout::Tab& tab);
    void ShowTabFields();
    void copyBack(const QString& caption);
    void orderBoxChanged();
    void SaveLayout();
    void addFieldControls(int& k);
    void removeFieldControls();
    void place(QWidget* control, const QRect& twips);

    // Handlers.
    void cmdTableAdd_Click();
    void cmdFieldAdd_Click();
    void cmdSave_Click();
    void cmdGenerateDatebase_Click();
    void TabStrip1_Changed(int index);
    void txtWidth_Change();

    // Design surface.
    void moveTextBox(int k, const QPoint& pointerPixels);
    void showWidthOf(int k);
    void select(int k);
    void align(int index);
    void DrawGrid(QPainter& painter);
    void paintSurface(QPainter& painter);
    int gridStep() const;

    // The layout as read and designed since: the strip shows its tabs, in
    // their order; its fields are the slot table.
    records::layout::DesignerLayout m_layout;
    bool m_slotsStarted = false;
    // The tab whose fields the surface shows.
    int m_shownTab = -1;
    bool m_addingTab = false;
    std::optional<QList<int>> m_selected;
    QList<QAction*> m_buttons;
};
