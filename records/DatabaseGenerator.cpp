/*
 * A designer window for tabs and their fields: each tab stands for a table, and each field on the
 * shown tab is drawn on a surface as a label, a text box and an order box that can be dragged,
 * aligned and resized. The whole layout lives in m_layout. load() reads it, SaveLayout() writes
 * it, and generation makes tables from it. The shown tab's controls are the live copy, so
 * copyBack() moves their twips positions, widths and order numbers into the slots when the tab is
 * left and before saving. New controls are made from the index-0 templates, and Label1, Text1 and
 * Text2 stay parallel by index.
 */
#include "records/DatabaseGenerator.h"

#include "common/Artwork.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/ListTabs.h"
#include "db/Connection.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"
#include "records/Log.h"
#include "records/RecordLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace common::controls;

namespace {

// The surface on which the fields are arranged: a plain area that paints
// through its window (the grid of dots and the selection marks).
class DesignSurface : public QWidget {
public:
    using QWidget::QWidget;
    // Set by the window to paint the grid and the selection; with none set, the surface paints
    // only its background.
    std::function<void(QPainter&)> painter;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (painter) painter(p);
    }
};

// Each placed control keeps its twips rectangle under this property, so positions read back
// exactly rather than through pixel rounding: a top of 295 twips shows at 20 pixels, which would
// read back as 300.
const char* const kTwipsProperty = "twipsGeometry";

// The surface at its design size, in twips.
constexpr int kSurfaceWidth = 10335;
constexpr int kSurfaceHeight = 7095;
// Controls are stacked this far apart when fields are added.
constexpr int kStackGap = 40;

// A position or width stored as text, in twips.
int storedTwips(const QString& text, const QString& field)
{
    // Accepts surrounding spaces and decimal text, rounding half away from zero, so "1234.5" gives
    // 1235. Text that is not a number, is infinite or exceeds ten million in size throws with the
    // field's name, for the guarded caller to report.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e7) {
        throw std::runtime_error(
            QStringLiteral("The field \"%1\" has the position or width \"%2\", which is not a number.")
                .arg(field, text)
                .toStdString());
    }
    return int(std::lround(value));
}

// This window's notices go out under the program's title, with buttons and icon left to
// platform::message.
void say(QWidget* parent, const QString& text) { platform::message(parent, text, platform::kProgramTitle); }

} // namespace

// ---------------------------------------------------------------- window

DatabaseGenerator::DatabaseGenerator(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("DatabaseGenerator"));
    setWindowTitle(QStringLiteral("Corvane Database/Form Generator"));
    // The window measures 10935 x 14025 twips with its frame, and keeps
    // that size.
    setSizeTwips(10935, 14025, Measure::Outside, Sizing::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 2, 8, 8);
    column->setSpacing(6);
    // The surface comes first because buildFrames() connects the grid controls to Picture1; both
    // add to the column made here, in top-to-bottom order.
    buildSurface();
    buildFrames();
}

DatabaseGenerator::~DatabaseGenerator() = default;

void DatabaseGenerator::buildSurface()
{
    auto* column = static_cast<QVBoxLayout*>(layout());

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    struct Button {
        QIcon icon;
        QString caption;
        QString tip;
    };
    const Button buttons[] = {
        {common::artwork::lockIcon(), QString(), QStringLiteral("Lock Objects")},
        {common::artwork::unlockIcon(), QString(), QStringLiteral("Unlock Objects")},
        {},
        {QIcon(), QStringLiteral("Align Top"), QString()},
        {QIcon(), QStringLiteral("Align Left"), QString()},
        {},
        {QIcon(), QStringLiteral("Same Width"), QString()},
    };
    // Positions count separators too, so the numbers given to Toolbar1_ButtonClick and taken by
    // toolbarButton() run from 1 to 7, with 3 and 6 the separators.
    int index = 0;
    for (const Button& b : buttons) {
        ++index;
        QAction* a = nullptr;
        // An entry with neither icon nor caption becomes a separator; it still gets a name and a
        // place in m_buttons, but no handler.
        if (b.icon.isNull() && b.caption.isEmpty()) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(b.icon, b.caption);
            if (!b.tip.isEmpty()) a->setToolTip(b.tip);
            connect(a, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
        }
        a->setObjectName(QStringLiteral("Toolbar1Button%1").arg(index));
        m_buttons << a;
    }
    column->addWidget(Toolbar1);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(true);
    TabStrip1->setDrawBase(false);
    // Every change of the current tab goes through TabStrip1_Changed, which m_addingTab silences
    // while tabs are added or removed.
    connect(TabStrip1, &QTabBar::currentChanged, this, &DatabaseGenerator::TabStrip1_Changed);

    auto* page = new QFrame(this);
    page->setObjectName(QStringLiteral("TabStrip1Page"));
    page->setFrameShape(QFrame::StyledPanel);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(7, 7, 7, 7);

    auto* surface = new DesignSurface(page);
    // The surface paints through paintSurface(), so the grid and the selection frames follow the
    // window's state at each repaint.
    surface->painter = [this](QPainter& p) { paintSurface(p); };
    Picture1 = surface;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The fixed pixel size comes from the design size: 10335 x 7095 twips are 689 x 473 pixels.
    Picture1->setFixedSize(platform::twipsToPixels(kSurfaceWidth), platform::twipsToPixels(kSurfaceHeight));
    Picture1->setAutoFillBackground(true);
    pageLayout->addWidget(Picture1);

    auto* strip = new QVBoxLayout;
    strip->setSpacing(0);
    strip->addWidget(TabStrip1);
    strip->addWidget(page);
    column->addLayout(strip);

    // The templates from which every field's controls are made.
    auto* label = new QLabel(QStringLiteral("Label1"), Picture1);
    auto* text = new QLineEdit(Picture1);
    auto* order = new QLineEdit(Picture1);
    Label1 << label;
    Text1 << text;
    Text2 << order;
    label->setObjectName(QStringLiteral("Label1"));
    text->setObjectName(QStringLiteral("Text1"));
    order->setObjectName(QStringLiteral("Text2"));
    label->setTextFormat(Qt::PlainText);
    // A label hides the grid behind it.
    label->setAutoFillBackground(true);
    // Templates are placed through place() so addFieldControls() can copy their stored rectangles;
    // the label's top of -120 and height of 375 decide where the first field on a tab is stacked.
    place(label, QRect(240, -120, 2775, 375));
    place(text, QRect(3120, -120, 2895, 375));
    place(order, QRect(9840, -120, 375, 375));
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(text), static_cast<QWidget*>(order)}) {
        // Index 0 marks the templates; the event filter acts only on controls with an index of 1
        // or more.
        w->setProperty("index", 0);
        w->hide();
    }
}

void DatabaseGenerator::buildFrames()
{
    auto* column = static_cast<QVBoxLayout*>(layout());

    FrmDisplayOptions = frame(this, QStringLiteral("FrmDisplayOptions"), QStringLiteral("Grid Display Options"));
    chkGrid = new QCheckBox(QStringLiteral("Display Grid"), FrmDisplayOptions);
    chkGrid->setObjectName(QStringLiteral("chkGrid"));
    chkGrid->setChecked(true);
    lblGridSize = label(FrmDisplayOptions, QStringLiteral("lblGridSize"), QStringLiteral("Grid Size"));
    QStringList sizes;
    // The grid size list offers 1 to 10; gridStep() turns the chosen entry into 50 to 500 twips.
    for (int i = 1; i <= 10; ++i) sizes << QString::number(i);
    txtGridSize = oneLineList(FrmDisplayOptions, QStringLiteral("txtGridSize"), sizes);
    lblGridSize->setBuddy(txtGridSize);
    chkSnapToGrid = new QCheckBox(QStringLiteral("Snap to Grid"), FrmDisplayOptions);
    chkSnapToGrid->setObjectName(QStringLiteral("chkSnapToGrid"));
    chkSnapToGrid->setChecked(true);
    chkSnapToGrid->hide();
    {
        auto* grid = new QHBoxLayout(FrmDisplayOptions);
        grid->addWidget(chkGrid);
        grid->addStretch(1);
        grid->addWidget(lblGridSize);
        grid->addWidget(txtGridSize);
    }
    // Turning the grid on or off repaints the surface, while a new size repaints only while the
    // grid is shown, since a hidden grid looks the same at any size.
    connect(chkGrid, &QCheckBox::clicked, Picture1, qOverload<>(&QWidget::update));
    connect(txtGridSize, &QComboBox::currentIndexChanged, this, [this] {
        if (chkGrid->isChecked()) Picture1->update();
    });

    Frame1 = frame(this, QStringLiteral("Frame1"), QStringLiteral("Table Information"));
    lblTableName = label(Frame1, QStringLiteral("lblTableName"), QStringLiteral("Table Name"));
    txtTableName = textBox(Frame1, QStringLiteral("txtTableName"));
    lblTableDescription = label(Frame1, QStringLiteral("lblTableDescription"), QStringLiteral("Table Description"));
    txtTableDescription = textBox(Frame1, QStringLiteral("txtTableDescription"));
    cmdTableAdd = button(Frame1, QStringLiteral("cmdTableAdd"), QStringLiteral("A&dd"));
    cmdTabeClear = button(Frame1, QStringLiteral("cmdTabeClear"), QStringLiteral("C&lear"));

    Frame2 = frame(this, QStringLiteral("Frame2"), QStringLiteral("Column Information"));
    lblFieldName = label(Frame2, QStringLiteral("lblFieldName"), QStringLiteral("Field Name"));
    txtFieldName = textBox(Frame2, QStringLiteral("txtFieldName"));
    lbFieldDescription = label(Frame2, QStringLiteral("lbFieldDescription"), QStringLiteral("Field Description"));
    txtFieldDescription = textBox(Frame2, QStringLiteral("txtFieldDescription"));
    lblFieldDataType = label(Frame2, QStringLiteral("lblFieldDataType"), QStringLiteral("Field Data Type"));
    List1 = oneLineList(Frame2, QStringLiteral("List1"), {});
    lblWidth = label(Frame2, QStringLiteral("lblWidth"), QStringLiteral("Width"));
    txtWidth = textBox(Frame2, QStringLiteral("txtWidth"));
    cmdFieldAdd = button(Frame2, QStringLiteral("cmdFieldAdd"), QStringLiteral("&Add"));
    cmdFieldClear = button(Frame2, QStringLiteral("cmdFieldClear"), QStringLiteral("&Clear"));

    // A frame's captions above its boxes, its two buttons at the foot.
    auto fillFrame = [](QGroupBox* f, std::initializer_list<std::pair<QLabel*, QWidget*>> rows, QPushButton* add,
                        QPushButton* clear) {
        // The stretch row after the last box takes any spare height, and the leading stretch in
        // the button row pushes Add and Clear to the right.
        auto* grid = new QGridLayout(f);
        grid->setVerticalSpacing(3);
        int row = 0;
        for (const auto& [caption, box] : rows) {
            caption->setBuddy(box);
            grid->addWidget(caption, row++, 0, 1, 2);
            grid->addWidget(box, row++, 0, 1, 2);
        }
        grid->setRowStretch(row++, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(add);
        buttons->addWidget(clear);
        grid->addLayout(buttons, row, 0, 1, 2);
    };
    fillFrame(Frame1, {{lblTableName, txtTableName}, {lblTableDescription, txtTableDescription}}, cmdTableAdd,
              cmdTabeClear);
    fillFrame(Frame2,
              {{lblFieldName, txtFieldName},
               {lbFieldDescription, txtFieldDescription},
               {lblFieldDataType, List1},
               {lblWidth, txtWidth}},
              cmdFieldAdd, cmdFieldClear);

    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("Save Layout"));
    cmdGenerateDatebase = button(this, QStringLiteral("cmdGenerateDatebase"), QStringLiteral("Generate Database"));

    auto* lower = new QGridLayout;
    lower->setHorizontalSpacing(8);
    lower->addWidget(FrmDisplayOptions, 0, 0);
    lower->addWidget(Frame1, 1, 0);
    // Frame2 spans both rows of the right column, beside the display options above and Frame1
    // below; row 1 takes the spare height.
    lower->addWidget(Frame2, 0, 1, 2, 1);
    lower->setColumnStretch(0, 1);
    lower->setColumnStretch(1, 1);
    lower->setRowStretch(1, 1);
    column->addLayout(lower, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdExit);
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdGenerateDatebase);
    bottom->addStretch(1);
    column->addLayout(bottom);

    connect(cmdTableAdd, &QPushButton::clicked, this, &DatabaseGenerator::cmdTableAdd_Click);
    // The Clear buttons only empty the boxes; nothing in the layout changes.
    connect(cmdTabeClear, &QPushButton::clicked, this, [this] {
        txtTableName->clear();
        txtTableDescription->clear();
    });
    connect(cmdFieldAdd, &QPushButton::clicked, this, &DatabaseGenerator::cmdFieldAdd_Click);
    connect(cmdFieldClear, &QPushButton::clicked, this, [this] {
        txtFieldName->clear();
        txtFieldDescription->clear();
    });
    connect(cmdSave, &QPushButton::clicked, this, &DatabaseGenerator::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &DatabaseGenerator::closeForm);
    connect(cmdGenerateDatebase, &QPushButton::clicked, this, &DatabaseGenerator::cmdGenerateDatebase_Click);
    // Typing a width resizes the box whose index showWidthOf() stored as txtWidth's tag.
    connect(txtWidth, &QLineEdit::textChanged, this, &DatabaseGenerator::txtWidth_Change);
}

// A control that was never placed has no stored rectangle and gives an empty one.
QRect DatabaseGenerator::twips(const QWidget* control) { return control->property(kTwipsProperty).toRect(); }

void DatabaseGenerator::place(QWidget* control, const QRect& twips)
{
    // The stored rectangle is set before the geometry, so twips() returns what was asked for even
    // where the pixel position rounds.
    control->setProperty(kTwipsProperty, twips);
    platform::placeTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
}

QAction* DatabaseGenerator::toolbarButton(int index) const
{
    // Numbers start at 1 and include separators, as in buildSurface(); outside 1 to the count, the
    // result is null.
    return index >= 1 && index <= m_buttons.size() ? m_buttons[index - 1] : nullptr;
}

// ---------------------------------------------------------------- load

void DatabaseGenerator::load()
{
    // m_addingTab keeps the removal of old tabs from running TabStrip1_Changed, which would copy
    // controls back into a layout about to be replaced. With m_shownTab at -1, the first tab
    // change has nothing to copy back.
    m_addingTab = true;
    while (TabStrip1->count() > 0) TabStrip1->removeTab(0);
    m_addingTab = false;
    m_shownTab = -1;
    m_layout = {};
    // Reading stops at the first failure; what was read until then stays.
    platform::silently(lcRecords(), [this] {
        db::Connection connection = common::openConnection();
        // m_slotsStarted is set once a connection opens and before the read, so it holds even if
        // the read then fails.
        m_slotsStarted = true;
        m_layout = records::layout::readDesignerLayout(connection);
        connection.close();
    });
    for (const records::layout::Tab& tab : m_layout.tabs) addTab(tab);
    // Only a layout marked complete goes on to show the selected tab's fields and set the grid
    // size: index 3 of the list 1 to 10 is size 4, a 200-twip grid.
    if (!m_layout.complete) return;
    if (!m_layout.fields.empty()) ShowTabFields();
    txtGridSize->setCurrentIndex(3);
    Picture1->update();
}

void DatabaseGenerator::addTab(const records::layout::Tab& tab)
{
    // A new first tab becomes the selected one without being "clicked".
    m_addingTab = true;
    // An ampersand would make a shortcut in the tab's text, so it is doubled for display; the
    // caption itself is kept as the tab's data, which selectedCaption() reads.
    QString shown = tab.caption;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    const int i = TabStrip1->addTab(shown);
    TabStrip1->setTabData(i, tab.caption);
    TabStrip1->setTabToolTip(i, tab.description);
    m_addingTab = false;
    // When the first tab is added, the bar has just made it current; m_shownTab follows, so
    // leaving that tab copies it back.
    m_shownTab = TabStrip1->currentIndex();
}

QString DatabaseGenerator::selectedCaption() const
{
    const int i = TabStrip1->currentIndex();
    // Empty when there is no tab; field slots are matched to tabs by this caption.
    return i < 0 ? QString() : TabStrip1->tabData(i).toString();
}

records::layout::FieldSlot& DatabaseGenerator::newSlot()
{
    m_slotsStarted = true;
    // The returned reference lasts only until the next slot is added, since emplace_back may move
    // the vector's elements.
    m_layout.fields.emplace_back();
    return m_layout.fields.back();
}

// ---------------------------------------------------------------- tabs and fields

void DatabaseGenerator::cmdTableAdd_Click()
{
    const QString caption = txtTableName->text();
    // A name of only spaces is refused, but a name with spaces around it is kept as typed.
    if (caption.trimmed().isEmpty()) {
        say(this, QStringLiteral("Invalid Tab Name"));
        return;
    }
    // The names the database holds are read for the check.
    QString refusal;
    if (!platform::guarded(this, lcRecords(), QStringLiteral("The tab could not be added."), [&] {
            db::Connection connection = common::openConnection();
            // The check takes m_layout.otherTabs together with this designer's own tabs, besides
            // the names in the database; an empty refusal means the caption is free.
            QStringList tabs = m_layout.otherTabs;
            for (const records::layout::Tab& tab : m_layout.tabs) tabs << tab.caption;
            const auto database = records::layout::DatabaseNames::read(connection);
            refusal = records::layout::captionRefusal(caption, database, tabs);
            connection.close();
        }))
        return;
    if (!refusal.isEmpty()) {
        say(this, refusal + QStringLiteral(" Please choose another tab name."));
        return;
    }
    // The tab enters the layout before it is shown, and its description becomes the tab's tooltip.
    m_layout.tabs.push_back({caption, txtTableDescription->text()});
    addTab(m_layout.tabs.back());
    txtTableDescription->clear();
    txtTableName->clear();
}

void DatabaseGenerator::addFieldControls(int& k)
{
    // k returns the index the new controls take, one past the current last, so k - 1 names the
    // controls made before it (the templates when k is 1).
    k = int(Text1.size());
    auto* label = new QLabel(Picture1);
    auto* text = new QLineEdit(Picture1);
    auto* order = new QLineEdit(Picture1);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(k));
    text->setObjectName(QStringLiteral("Text1(%1)").arg(k));
    order->setObjectName(QStringLiteral("Text2(%1)").arg(k));
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setText(Label1[0]->text());
    // New controls start at the templates' stored rectangles; callers then move them into place.
    place(label, twips(Label1[0]));
    place(text, twips(Text1[0]));
    place(order, twips(Text2[0]));
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(text), static_cast<QWidget*>(order)}) {
        w->setProperty("index", k);
        w->hide();
    }
    // Only the label and the text box are watched; the order box reports each edit through
    // orderBoxChanged().
    label->installEventFilter(this);
    text->installEventFilter(this);
    connect(order, &QLineEdit::textChanged, this, &DatabaseGenerator::orderBoxChanged);
    // Appending to all three lists keeps one field's controls at the same index.
    Label1 << label;
    Text1 << text;
    Text2 << order;
}

void DatabaseGenerator::removeFieldControls()
{
    // Deletes from the end down to index 1, so the templates at index 0 stay and takeAt never
    // shifts an item still to be taken.
    for (int i = int(Label1.size()) - 1; i >= 1; --i) {
        delete Label1.takeAt(i);
        delete Text1.takeAt(i);
        delete Text2.takeAt(i);
    }
}

void DatabaseGenerator::cmdFieldAdd_Click()
{
    // Only an empty field name is refused here; any other check is left to fieldRefusal().
    if (txtFieldName->text().isEmpty()) {
        say(this, QStringLiteral("Invalid Field Name"));
        return;
    }
    if (TabStrip1->count() == 0) {
        say(this, QStringLiteral("Invalid Form Name"));
        return;
    }
    const QString name = txtFieldName->text();
    const QString description = txtFieldDescription->text();
    // Every field of the tab, the designer's or not, names a column of its table.
    const QStringList fields = m_layout.fieldNames(selectedCaption());
    if (const QString refusal = records::layout::fieldRefusal(selectedCaption(), name, fields); !refusal.isEmpty()) {
        say(this, refusal + QStringLiteral(" Please choose another field name."));
        return;
    }
    // s is the index that newSlot() fills next; the slot is reached through it afterwards.
    const int s = int(m_layout.fields.size());
    {
        records::layout::FieldSlot& slot = newSlot();
        slot.FldTabName = selectedCaption();
        slot.FldTabDescription = TabStrip1->tabToolTip(TabStrip1->currentIndex());
        slot.FldName = name;
        slot.FldDescription = description;
        // The width starts as the template text box's width, 2895 twips.
        slot.FldWidth = QString::number(twips(Text1[0]).width());
    }
    int k = 0;
    addFieldControls(k);
    // FldDisplayOrder counts the order boxes, templates included, so the first field on a tab gets
    // 2 although its box shows 1.
    m_layout.fields[s].FldDisplayOrder = qint16(Text2.size());

    // Stacked under the controls made last (the templates on an empty tab),
    // at the templates' left.
    auto under = [](const QRect& previous, QRect r) {
        // Each control moves to 40 twips below the one made before it; for the first field on a
        // tab, the label below the template (top -120, height 375) lands at 295.
        r.moveTop(previous.y() + previous.height() + kStackGap);
        return r;
    };
    const QRect label = under(twips(Label1[k - 1]), twips(Label1[k]));
    place(Label1[k], label);
    // The label and text box positions go into the slot now; the order box's position is not
    // stored.
    m_layout.fields[s].FldLabelTop = QString::number(label.y());
    m_layout.fields[s].FldLabelLeft = QString::number(label.x());
    const QRect text = under(twips(Text1[k - 1]), twips(Text1[k]));
    place(Text1[k], text);
    m_layout.fields[s].FldTop = QString::number(text.y());
    m_layout.fields[s].FldLeft = QString::number(text.x());
    place(Text2[k], under(twips(Text2[k - 1]), twips(Text2[k])));

    Text1[k]->setToolTip(name);
    // The order box is numbered before it is bound to its field, so the new
    // slot keeps its count until the next copy-back.
    const QString previousOrder = Text2[k - 1]->text();
    // The box shows one more than the box before: after "3" comes "4". After the empty template,
    // or after text that is not a number, it shows 1.
    Text2[k]->setText(previousOrder.isEmpty()
                          ? QStringLiteral("1")
                          : QString::number(records::layout::smallInteger(previousOrder).value_or(0) + 1));
    Text2[k]->setToolTip(name);
    Label1[k]->show();
    Text1[k]->show();
    Label1[k]->setText(name);
    Label1[k]->setToolTip(description);

    txtFieldName->clear();
    txtFieldDescription->clear();
}

void DatabaseGenerator::TabStrip1_Changed(int index)
{
    // Ignored while tabs are being added or removed, so those index changes copy nothing back.
    if (m_addingTab) return;
    // m_shownTab moves on first so it names the new tab. The tab left is copied back only while
    // its index still exists in the bar.
    const int left = m_shownTab;
    m_shownTab = index;
    if (left >= 0 && left < TabStrip1->count()) copyBack(TabStrip1->tabData(left).toString());
    ShowTabFields();
}

void DatabaseGenerator::copyBack(const QString& caption)
{
    // Controls are found by their tooltip, which holds the field's name, so each slot of the tab
    // is matched to the boxes carrying that name.
    for (records::layout::FieldSlot& slot : m_layout.fields) {
        if (slot.FldTabName != caption) continue;
        for (int k = 1; k < Text2.size(); ++k) {
            if (Text2[k]->toolTip() != slot.FldName) continue;
            // An order that is not a small integer leaves the stored order as it was.
            if (const auto order = records::layout::smallInteger(Text2[k]->text())) slot.FldDisplayOrder = *order;
        }
        for (int k = 1; k < Text1.size(); ++k) {
            if (Text1[k]->toolTip() != slot.FldName) continue;
            // The position and width come from the stored twips rectangles, and the text box's
            // width stands for the label too.
            const QRect box = twips(Text1[k]);
            slot.FldWidth = QString::number(box.width());
            slot.FldTop = QString::number(box.y());
            slot.FldLeft = QString::number(box.x());
            // The label belongs to its text box.
            const QRect label = twips(Label1[k]);
            slot.FldLabelTop = QString::number(label.y());
            slot.FldLabelLeft = QString::number(label.x());
        }
    }
}

void DatabaseGenerator::orderBoxChanged()
{
    // Runs on every edit of any order box and updates only slots of the shown tab; a box without a
    // tooltip yet matches no slot.
    const QString caption = selectedCaption();
    for (records::layout::FieldSlot& slot : m_layout.fields) {
        if (slot.FldTabName != caption) continue;
        for (int k = 1; k < Text2.size(); ++k) {
            if (Text2[k]->toolTip() != slot.FldName) continue;
            if (const auto order = records::layout::smallInteger(Text2[k]->text())) slot.FldDisplayOrder = *order;
        }
    }
}

void DatabaseGenerator::ShowTabFields()
{
    // Inside guarded(), a stored value that is not a number stops the rebuilding with a message,
    // and the fields made until then stay on the surface.
    platform::guarded(this, lcRecords(), QStringLiteral("The fields of the tab could not be shown."), [this] {
        // The old tab's controls go first, templates excepted, so the surface holds only the
        // selected tab's fields.
        removeFieldControls();
        if (TabStrip1->currentIndex() < 0) return;
        const QString caption = selectedCaption();
        // The slots are read from a copy, while setting each order box's text runs
        // orderBoxChanged() on m_layout.fields.
        for (const records::layout::FieldSlot& slot : std::vector<records::layout::FieldSlot>(m_layout.fields)) {
            if (slot.FldTabName != caption) continue;
            // All five stored values are parsed before any control is made, so a bad value adds no
            // half-built field.
            const int width = storedTwips(slot.FldWidth, slot.FldName);
            const QPoint label(storedTwips(slot.FldLabelLeft, slot.FldName),
                               storedTwips(slot.FldLabelTop, slot.FldName));
            const QPoint box(storedTwips(slot.FldLeft, slot.FldName), storedTwips(slot.FldTop, slot.FldName));
            int k = 0;
            addFieldControls(k);
            // The label and the box take their stored positions and the field's width, keeping the
            // templates' heights.
            place(Label1[k], QRect(label, QSize(width, twips(Label1[k]).height())));
            place(Text1[k], QRect(box, QSize(width, twips(Text1[k]).height())));
            // Order box positions are not stored, so each one is restacked 40 twips below the one
            // before.
            const QRect previous = twips(Text2[k - 1]);
            QRect order = twips(Text2[k]);
            order.moveTop(previous.y() + previous.height() + kStackGap);
            place(Text2[k], order);
            // Tooltips are set before the order text, so the orderBoxChanged() that setText raises
            // finds this slot and sets the order it already has.
            Text1[k]->setToolTip(slot.FldName);
            Text2[k]->setToolTip(slot.FldName);
            Text2[k]->setText(QString::number(slot.FldDisplayOrder));
            Label1[k]->setToolTip(slot.FldDescription);
            Label1[k]->show();
            Text1[k]->show();
            Label1[k]->setText(slot.FldName);
        }
    });
    // Repaints even after a failure, so the grid and the selection frames match the controls that
    // are left.
    Picture1->update();
}

// ---------------------------------------------------------------- saving

void DatabaseGenerator::cmdSave_Click()
{
    platform::guarded(this, lcRecords(), QStringLiteral("The layout could not be saved."), [this] { SaveLayout(); });
}

void DatabaseGenerator::SaveLayout()
{
    // The shown tab's controls hold its current layout.
    if (TabStrip1->currentIndex() >= 0) copyBack(selectedCaption());
    // Failures are not caught here; both callers run this inside guarded().
    db::Connection connection = common::openConnection();
    records::layout::save(connection, m_layout);
    connection.close();
}

// ---------------------------------------------------------------- generation

void DatabaseGenerator::cmdGenerateDatebase_Click()
{
    const platform::Answer answer = platform::message(this, QStringLiteral("Save Current Layout before proceeding"),
                                                      QStringLiteral("Quillon"), platform::Buttons::YesNo);
    // Yes saves first and stops if the save fails; No generates from the layout in memory without
    // saving or copying back the shown tab.
    if (answer == platform::Answer::Yes
        && !platform::guarded(this, lcRecords(), QStringLiteral("The layout could not be saved."),
                              [this] { SaveLayout(); }))
        return;
    CreateAccessTable();
}

void DatabaseGenerator::CreateAccessTable()
{
    // Each tab is generated on its own: a tab that fails is reported and
    // left as it was, and the others are still generated.
    QStringList failures;
    // guarded() reports a failure that stops the whole run, such as an unopened connection;
    // failures of single tabs come back as lines of text.
    if (!platform::guarded(this, lcRecords(), QStringLiteral("The tables could not be generated."), [&] {
            db::Connection connection = common::openConnection();
            failures = records::layout::generate(connection, m_layout);
            connection.close();
        }))
        return;
    if (!failures.isEmpty()) {
        // Each failed tab takes one line of a critical message.
        platform::message(this,
                          QStringLiteral("These tabs' tables could not be generated, or not with all their fields:\n\n")
                              + failures.join(QLatin1Char('\n')),
                          platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Critical);
    }
}

void DatabaseGenerator::Cdcd(const QString& name)
{
    // What the database refuses is left out: a table it will not make is
    // not made.
    platform::silently(lcRecords(), [&] {
        // Opens a connection of its own for the one table the caller names and builds it from
        // m_layout.
        db::Connection connection = common::openConnection();
        records::layout::createTable(connection, name, m_layout);
        connection.close();
    });
}

// ---------------------------------------------------------------- design surface

bool DatabaseGenerator::eventFilter(QObject* watched, QEvent* event)
{
    // The index property says which field a control belongs to. Checking that the list holds this
    // very object at that index passes over the templates and any control not in the lists.
    const int k = watched->property("index").toInt();
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && k > 0 && k < Text1.size() && Text1[k] == box) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a press with Shift alone adds the box to the selection used by the align
            // buttons.
            if (mouse->modifiers() == Qt::ShiftModifier) select(k);
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A left-button drag without Shift moves the box by the pointer's offset within it,
            // anew on each move event: a pointer at (10, 4) pixels moves it 150 twips right and 60
            // down.
            if (mouse->buttons() == Qt::LeftButton && mouse->modifiers() != Qt::ShiftModifier) {
                moveTextBox(k, mouse->position().toPoint());
                // A box being moved selects no text.
                if (!ObjectsLocked) return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // Focusing a box puts its width in txtWidth, which from then on resizes this box.
            showWidthOf(k);
            break;
        default:
            break;
        }
        // Returning false lets the box handle the event too, so a press still focuses it and
        // places the cursor.
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(watched); label && k > 0 && k < Label1.size() && Label1[k] == label) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a plain left press moves a label, once, by the press position within it; the
            // press is then consumed.
            if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton && !ObjectsLocked) {
                const QPoint at = mouse->position().toPoint();
                place(label, twips(label).translated(int(platform::pixelsToTwips(at.x())),
                                                     int(platform::pixelsToTwips(at.y()))));
                return true;
            }
        }
    }
    return common::ChildForm::eventFilter(watched, event);
}

void DatabaseGenerator::showWidthOf(int k)
{
    // The tag is set before the text because setText() runs txtWidth_Change(), which reads the
    // tag; in this order it resizes box k to its own width, which changes nothing.
    common::tabs::setControlTag(txtWidth, QString::number(k));
    txtWidth->setText(QString::number(twips(Text1[k]).width()));
}

void DatabaseGenerator::moveTextBox(int k, const QPoint& pointer)
{
    showWidthOf(k);
    // A locked box still shows its width but does not move.
    if (ObjectsLocked) return;
    QLineEdit* box = Text1[k];
    place(box, twips(box).translated(int(platform::pixelsToTwips(pointer.x())),
                                     int(platform::pixelsToTwips(pointer.y()))));
    Picture1->update();
}

void DatabaseGenerator::txtWidth_Change()
{
    // An empty box, as while a width is retyped, leaves the width alone.
    if (txtWidth->text().isEmpty()) return;
    const auto t = records::layout::smallInteger(common::tabs::controlTag(txtWidth));
    const auto width = records::layout::smallInteger(txtWidth->text());
    // Anything that is not a width for an existing box changes nothing.
    if (!t || !width || *width < 0 || *t < 0 || *t >= Text1.size()) return;
    // The text box and its label take the new width together, in twips: "1500" makes both 100
    // pixels wide.
    for (QWidget* control : {static_cast<QWidget*>(Text1[*t]), static_cast<QWidget*>(Label1[*t])}) {
        QRect r = twips(control);
        r.setWidth(*width);
        place(control, r);
    }
    Picture1->update();
}

void DatabaseGenerator::select(int k)
{
    // The first Shift-press starts a list; any existing list, even one emptied by align(), is
    // appended to.
    if (!m_selected) m_selected = QList<int>();
    m_selected->append(k);
    Picture1->update();
}

void DatabaseGenerator::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    // Numbers follow the order built in buildSurface(): 1 locks, 2 unlocks, 4, 5 and 7 align, and
    // the separators 3 and 6 do nothing. The lock stops dragging of boxes and labels.
    case 1:
        ObjectsLocked = true;
        break;
    case 2:
        ObjectsLocked = false;
        break;
    case 4:
    case 5:
    case 7:
        align(index);
        break;
    default:
        break;
    }
}

void DatabaseGenerator::align(int index)
{
    const QString pleaseSelect = QStringLiteral("Please select two or more objects");
    // With no selection ever made, the user is asked to select; otherwise the first box pressed is
    // the one the others follow.
    if (!m_selected) {
        say(this, pleaseSelect);
        return;
    }
    const QList<int> selected = *m_selected;
    auto exists = [this](int k) { return k >= 1 && k < Text1.size(); };
    for (int i = 1; i < selected.size(); ++i) {
        if (!exists(selected[0]) || !exists(selected[i])) {
            // What was aligned so far stays; the selection stays too.
            say(this, pleaseSelect);
            return;
        }
        const QRect first = twips(Text1[selected[0]]);
        QRect r = twips(Text1[selected[i]]);
        // 4 gives every other selected box the first box's top, 5 its left and 7 its width; labels
        // are not moved.
        if (index == 4) r.moveTop(first.y());
        if (index == 5) r.moveLeft(first.x());
        if (index == 7) r.setWidth(first.width());
        place(Text1[selected[i]], r);
    }
    // The selection is emptied rather than removed, so its frames vanish on the repaint.
    m_selected = QList<int>();
    Picture1->update();
}

int DatabaseGenerator::gridStep() const
{
    // Grid entry n gives n x 50 twips: the default 4 gives 200, and text that is not a number
    // gives 0, so no grid is drawn.
    const auto size = records::layout::smallInteger(chosenText(txtGridSize));
    return size ? *size * 50 : 0;
}

void DatabaseGenerator::DrawGrid(QPainter& painter)
{
    const int g = gridStep();
    if (g <= 0) return;
    const double width = platform::pixelsToTwips(Picture1->width());
    const double height = platform::pixelsToTwips(Picture1->height());
    QPolygon dots;
    // Dots fall at every multiple of the step inside the surface, none on its edges: at 200 twips
    // across 10335, columns 1 to 51.
    for (int r = 1; r < height / g; ++r)
        for (int c = 1; c < width / g; ++c)
            dots << QPoint(platform::twipsToPixels(c * g), platform::twipsToPixels(r * g));
    // A pen of width 0 draws one-pixel dots in the palette's text colour.
    painter.setPen(QPen(Picture1->palette().color(QPalette::WindowText), 0));
    painter.drawPoints(dots);
}

void DatabaseGenerator::paintSurface(QPainter& painter)
{
    if (chkGrid->isChecked()) DrawGrid(painter);
    if (!m_selected) return;
    // The boxes Shift-pressed for aligning, framed.
    painter.setPen(QPen(Picture1->palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    for (int k : *m_selected) {
        // Frames are drawn from the pixel geometry two pixels outside each box, and only for
        // indexes still in Text1 and visible, as the selection may name fields of a tab no longer
        // shown.
        if (k >= 1 && k < Text1.size() && Text1[k]->isVisible())
            painter.drawRect(Text1[k]->geometry().adjusted(-2, -2, 1, 1));
    }
}
