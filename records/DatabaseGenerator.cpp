#include "records/DatabaseGenerator.h"

#include "common/Artwork.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/ListTabs.h"
#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Folding.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"
#include "records/DisplayInformation.h"
#include "records/Log.h"
#include "records/Statements.h"

#include <QAction>
#include <QByteArrayList>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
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
#include <algorithm>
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
    std::function<void(QPainter&)> painter;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (painter) painter(p);
    }
};

const char* const kTwipsProperty = "twipsGeometry";

// The surface at its design size, in twips.
constexpr int kSurfaceWidth = 10335;
constexpr int kSurfaceHeight = 7095;
// Controls are stacked this far apart when fields are added.
constexpr int kStackGap = 40;

// A number as the layout holds it: decimal text, read as a 16-bit integer
// (halves rounded to even). Nothing when the text is no such number.
std::optional<qint16> smallInteger(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return qint16(rounded);
}

// A position or width stored as text, in twips.
int storedTwips(const QString& text, const QString& field)
{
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

// A column value that the layout needs; a missing one stops the reading.
QVariant required(const db::Recordset& rs, const QString& column)
{
    const QVariant v = rs.value(column);
    if (!v.isValid() || v.isNull()) throw db::Error(QStringLiteral("The layout holds an empty %1.").arg(column));
    return v;
}

// Text for a text column: never a missing value, so that an empty
// description is stored as empty text.
QVariant storedText(const QString& text) { return QVariant(text.isNull() ? QStringLiteral("") : text); }

// The tables the program itself keeps. Apart from "Personal Information",
// which is also the first record tab's table, none of them may become a tab.
const QStringList& fixedTables()
{
    static const QStringList names = {
        QStringLiteral("Attachments"), QStringLiteral("CategoryInfo"), QStringLiteral("Contributions"),
        QStringLiteral("EmployerInformation"), QStringLiteral("EventInformation"), QStringLiteral("EventMemberInfo"),
        QStringLiteral("FieldInfo"), QStringLiteral("MeetingInfo"), QStringLiteral("MemberInformation"),
        QStringLiteral("MemberInterest"), QStringLiteral("MemberType"), QStringLiteral("NodeInformation"),
        QStringLiteral("ObjectTbl"), QStringLiteral("ReferenceInfo"), QStringLiteral("Resources"),
        QStringLiteral("Security"), QStringLiteral("TabInfo")};
    return names;
}

// Names as the record view tells them apart: without regard to letter case
// (accented letters included) or to blanks around them.
bool sameName(const QString& a, const QString& b) { return db::folded(a.trimmed()) == db::folded(b.trimmed()); }

bool namesFixedTable(const QString& caption)
{
    const QStringList& names = fixedTables();
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return sameName(n, caption); });
}

// The tab whose table is the client record itself.
const QString kPersonalInformation = QStringLiteral("Personal Information");

// The stem of a tab table's own column names: the caption without blanks.
QString columnStem(const QString& caption)
{
    QString k = caption;
    k.remove(QLatin1Char(' '));
    return k;
}

// The stored layout as a window read it, so that its save can tell whether
// another window or program changed the layout meanwhile. A save keeps the
// tabs' ids, so a layout saved again unchanged is still the layout that was
// read.
class LayoutReading {
public:
    void tab(const db::Recordset& rs) { m_tabs << row(rs, {"TabId", "TabNam", "TabDescription"}); }
    void field(const db::Recordset& rs)
    {
        m_fields << row(rs, {"TabId", "TabNam", "TabDescription", "FieldName", "FieldDescription",
                             "FieldDisplayOrder", "fieldLeft", "fieldTop", "labelLeft", "labelTop", "fieldWidth"});
    }
    void otherTab(const db::Recordset& rs) { m_otherTabs << row(rs, {"TabNam"}); }

    // The tabs in their order; fields and other tabs in any order, since
    // rows of equal order come back in no fixed order.
    QByteArray result() const
    {
        QByteArrayList fields = m_fields, others = m_otherTabs;
        std::sort(fields.begin(), fields.end());
        std::sort(others.begin(), others.end());
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << m_tabs << fields << others;
        return out;
    }

private:
    static QByteArray row(const db::Recordset& rs, std::initializer_list<const char*> columns)
    {
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        for (const char* column : columns) stream << rs.value(QLatin1String(column));
        return out;
    }

    QByteArrayList m_tabs, m_fields, m_otherTabs;
};

// Reads the stored layout, handing each row to the reader given for its kind
// (a reader's failure ends the reading), and gives what was read.
QByteArray readLayout(db::Connection& connection, const std::function<void(const db::Recordset&)>& onTab,
                      const std::function<void(const db::Recordset&)>& onField,
                      const std::function<void(const db::Recordset&)>& onOtherTab)
{
    LayoutReading reading;
    for (db::Recordset rs = connection.openRecordset(records::statements::kDesignerTabs); !rs.eof(); rs.moveNext()) {
        onTab(rs);
        reading.tab(rs);
    }
    for (db::Recordset rs = connection.openRecordset(records::statements::kDesignerFields); !rs.eof(); rs.moveNext()) {
        onField(rs);
        reading.field(rs);
    }
    for (db::Recordset rs = connection.query(records::statements::kOtherTabs); !rs.eof(); rs.moveNext()) {
        onOtherTab(rs);
        reading.otherTab(rs);
    }
    return reading.result();
}

// The first character of a name that shows as nothing or is no character
// at all: a format character (U+FEFF, U+200B, U+200E, U+2060, ...), a
// control character, a line or paragraph separator, half of a surrogate
// pair or a noncharacter. A name holding one looks like another name, or
// like no name; nothing when there is none.
std::optional<char32_t> hiddenCharacter(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return c;
        default:
            break;
        }
        if (QChar::isNonCharacter(c)) return c;
    }
    return std::nullopt;
}

QString hiddenCharacterProblem(const QString& name)
{
    const std::optional<char32_t> c = hiddenCharacter(name);
    if (!c) return {};
    return QStringLiteral("\"%1\" holds an invisible or control character (U+%2).")
        .arg(name, QStringLiteral("%1").arg(uint(*c), 4, 16, QLatin1Char('0')).toUpper());
}

// The other objects of the database (tables, indexes, views, triggers), by
// name, as the name rules need them.
struct DatabaseObject {
    QString type;
    QString name;
    // A table that links its rows to client records: a tab's table.
    bool tabTable = false;
};

std::vector<DatabaseObject> databaseObjects()
{
    std::vector<DatabaseObject> objects;
    db::Connection connection = common::openConnection();
    for (db::Recordset rs = connection.query(QStringLiteral(
             "SELECT m.type, m.name, m.type = 'table' AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) AS c WHERE "
             "c.name = 'PersonalInformationId' COLLATE NOCASE) AS tabTable FROM sqlite_schema AS m"));
         !rs.eof(); rs.moveNext())
        objects.push_back({rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name")),
                           rs.value(QStringLiteral("tabTable")).toLongLong() != 0});
    connection.close();
    return objects;
}

// Why a tab of this caption cannot have a record table of its own that the
// record view reads and writes; empty when it can.
QString tableNameProblem(const QString& caption)
{
    if (caption.trimmed().isEmpty()) return QStringLiteral("A tab needs a name.");
    if (const QString problem = hiddenCharacterProblem(caption); !problem.isEmpty()) return problem;
    if (namesFixedTable(caption))
        return QStringLiteral("\"%1\" is the name of one of the program's own tables.").arg(caption.trimmed());
    // The record view ends its strip with its lists.
    for (const QString& list :
         {DisplayInformation::kAttachments, DisplayInformation::kResources, DisplayInformation::kMeetings})
        if (sameName(list, caption))
            return QStringLiteral("\"%1\" is the caption of one of the record view's lists.").arg(caption.trimmed());
    // The database keeps these names for its own tables.
    if (caption.trimmed().startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return QStringLiteral("\"%1\" begins with \"sqlite_\", which the database keeps for its own tables.")
            .arg(caption.trimmed());
    // A name taken by another object of the database: the tab's table could
    // not be made, or would be another program's table.
    for (const DatabaseObject& object : databaseObjects()) {
        if (!sameName(object.name, caption) || object.tabTable) continue;
        if (object.type == QLatin1String("table"))
            return QStringLiteral("The database already has a table named \"%1\" that is not a tab's table.")
                .arg(object.name);
        return QStringLiteral("The database already has %1 %2 named \"%3\".")
            .arg(object.type == QLatin1String("index") ? QStringLiteral("an") : QStringLiteral("a"), object.type,
                 object.name);
    }
    return {};
}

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
    int index = 0;
    for (const Button& b : buttons) {
        ++index;
        QAction* a = nullptr;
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
    connect(TabStrip1, &QTabBar::currentChanged, this, &DatabaseGenerator::TabStrip1_Changed);

    auto* page = new QFrame(this);
    page->setObjectName(QStringLiteral("TabStrip1Page"));
    page->setFrameShape(QFrame::StyledPanel);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(7, 7, 7, 7);

    auto* surface = new DesignSurface(page);
    surface->painter = [this](QPainter& p) { paintSurface(p); };
    Picture1 = surface;
    Picture1->setObjectName(QStringLiteral("Picture1"));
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
    place(label, QRect(240, -120, 2775, 375));
    place(text, QRect(3120, -120, 2895, 375));
    place(order, QRect(9840, -120, 375, 375));
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(text), static_cast<QWidget*>(order)}) {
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
    connect(txtWidth, &QLineEdit::textChanged, this, &DatabaseGenerator::txtWidth_Change);
}

QRect DatabaseGenerator::twips(const QWidget* control) { return control->property(kTwipsProperty).toRect(); }

void DatabaseGenerator::place(QWidget* control, const QRect& twips)
{
    control->setProperty(kTwipsProperty, twips);
    platform::placeTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
}

QAction* DatabaseGenerator::toolbarButton(int index) const
{
    return index >= 1 && index <= m_buttons.size() ? m_buttons[index - 1] : nullptr;
}

// ---------------------------------------------------------------- load

void DatabaseGenerator::load()
{
    m_layoutComplete = false;
    // Reading stops at the first failure; what was read until then stays.
    const bool read = platform::silently(lcRecords(), [this] {
        db::Connection connection = common::openConnection();
        m_addingTab = true;
        while (TabStrip1->count() > 0) TabStrip1->removeTab(0);
        m_tabIds.clear();
        m_addingTab = false;
        m_shownTab = -1;
        m_slotsStarted = true;
        m_storedLayout = readLayout(
            connection,
            [this](const db::Recordset& tab) {
                addTab(required(tab, QStringLiteral("TabNam")).toString(),
                       required(tab, QStringLiteral("TabDescription")).toString());
                m_tabIds.back() = required(tab, QStringLiteral("TabId")).toLongLong();
            },
            [this](const db::Recordset& fields) {
                FieldSlot slot;
                slot.FldTabName = required(fields, QStringLiteral("TabNam")).toString();
                slot.FldTabDescription = required(fields, QStringLiteral("TabDescription")).toString();
                slot.FldName = required(fields, QStringLiteral("FieldName")).toString();
                slot.FldDescription = required(fields, QStringLiteral("FieldDescription")).toString();
                const auto order = smallInteger(required(fields, QStringLiteral("FieldDisplayOrder")).toString());
                if (!order) throw db::Error(QStringLiteral("The layout holds a display order that is not a number."));
                slot.FldDisplayOrder = *order;
                slot.FldLeft = required(fields, QStringLiteral("fieldLeft")).toString();
                slot.FldTop = required(fields, QStringLiteral("fieldTop")).toString();
                slot.FldLabelLeft = required(fields, QStringLiteral("labelLeft")).toString();
                slot.FldLabelTop = required(fields, QStringLiteral("labelTop")).toString();
                slot.FldWidth = required(fields, QStringLiteral("fieldWidth")).toString();
                slot.tabId = required(fields, QStringLiteral("TabId")).toLongLong();
                m_slots.push_back(slot);
            },
            [this](const db::Recordset& other) { m_otherTabs << other.text(QStringLiteral("TabNam")); });
        connection.close();
    });
    if (!read) return;
    m_layoutComplete = true;
    m_readTabs = TabStrip1->count();
    m_readSlots = m_slots.size();
    if (!m_slots.empty()) ShowTabFields();
    txtGridSize->setCurrentIndex(3);
    Picture1->update();
}

void DatabaseGenerator::addTab(const QString& caption, const QString& toolTip)
{
    // A new first tab becomes the selected one without being "clicked".
    m_addingTab = true;
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    const int i = TabStrip1->addTab(shown);
    TabStrip1->setTabData(i, caption);
    TabStrip1->setTabToolTip(i, toolTip);
    m_tabIds.push_back(0);
    m_addingTab = false;
    m_shownTab = TabStrip1->currentIndex();
}

QString DatabaseGenerator::selectedCaption() const
{
    const int i = TabStrip1->currentIndex();
    return i < 0 ? QString() : TabStrip1->tabData(i).toString();
}

DatabaseGenerator::FieldSlot& DatabaseGenerator::newSlot()
{
    m_slotsStarted = true;
    m_slots.emplace_back();
    return m_slots.back();
}

// ---------------------------------------------------------------- tabs and fields

void DatabaseGenerator::cmdTableAdd_Click()
{
    const QString caption = txtTableName->text();
    if (caption.trimmed().isEmpty()) {
        say(this, QStringLiteral("Invalid Tab Name"));
        return;
    }
    // The names the database holds are read for the check.
    QString problem;
    if (!platform::guarded(this, QStringLiteral("The tab could not be added."),
                           [&] { problem = captionProblem(caption, TabStrip1->count()); }))
        return;
    if (!problem.isEmpty()) {
        say(this, problem + QStringLiteral(" Please choose another tab name."));
        return;
    }
    addTab(caption, txtTableDescription->text());
    txtTableDescription->clear();
    txtTableName->clear();
}

void DatabaseGenerator::addFieldControls(int& k)
{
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
    place(label, twips(Label1[0]));
    place(text, twips(Text1[0]));
    place(order, twips(Text2[0]));
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(text), static_cast<QWidget*>(order)}) {
        w->setProperty("index", k);
        w->hide();
    }
    label->installEventFilter(this);
    text->installEventFilter(this);
    connect(order, &QLineEdit::textChanged, this, &DatabaseGenerator::orderBoxChanged);
    Label1 << label;
    Text1 << text;
    Text2 << order;
}

void DatabaseGenerator::removeFieldControls()
{
    for (int i = int(Label1.size()) - 1; i >= 1; --i) {
        delete Label1.takeAt(i);
        delete Text1.takeAt(i);
        delete Text2.takeAt(i);
    }
}

void DatabaseGenerator::cmdFieldAdd_Click()
{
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
    if (const QString problem = fieldNameProblem(selectedCaption(), name, m_slots.size()); !problem.isEmpty()) {
        say(this, problem + QStringLiteral(" Please choose another field name."));
        return;
    }
    const int s = int(m_slots.size());
    {
        FieldSlot& slot = newSlot();
        slot.FldTabName = selectedCaption();
        slot.FldTabDescription = TabStrip1->tabToolTip(TabStrip1->currentIndex());
        slot.FldName = name;
        slot.FldDescription = description;
        slot.FldWidth = QString::number(twips(Text1[0]).width());
    }
    int k = 0;
    addFieldControls(k);
    m_slots[s].FldDisplayOrder = qint16(Text2.size());

    // Stacked under the controls made last (the templates on an empty tab),
    // at the templates' left.
    auto under = [](const QRect& previous, QRect r) {
        r.moveTop(previous.y() + previous.height() + kStackGap);
        return r;
    };
    const QRect label = under(twips(Label1[k - 1]), twips(Label1[k]));
    place(Label1[k], label);
    m_slots[s].FldLabelTop = QString::number(label.y());
    m_slots[s].FldLabelLeft = QString::number(label.x());
    const QRect text = under(twips(Text1[k - 1]), twips(Text1[k]));
    place(Text1[k], text);
    m_slots[s].FldTop = QString::number(text.y());
    m_slots[s].FldLeft = QString::number(text.x());
    place(Text2[k], under(twips(Text2[k - 1]), twips(Text2[k])));

    Text1[k]->setToolTip(name);
    // The order box is numbered before it is bound to its field, so the new
    // slot keeps its count until the next copy-back.
    const QString previousOrder = Text2[k - 1]->text();
    Text2[k]->setText(previousOrder.isEmpty() ? QStringLiteral("1")
                                              : QString::number(smallInteger(previousOrder).value_or(0) + 1));
    Text2[k]->setToolTip(name);
    Label1[k]->show();
    Text1[k]->show();
    Label1[k]->setText(name);
    Label1[k]->setToolTip(description);

    txtFieldName->clear();
    txtFieldDescription->clear();
}

QString DatabaseGenerator::captionProblem(const QString& caption, int before) const
{
    if (const QString problem = tableNameProblem(caption); !problem.isEmpty()) return problem;
    // Two tabs of one name would share one table.
    QStringList tabs = m_otherTabs;
    for (int i = 0; i < before && i < TabStrip1->count(); ++i) tabs << TabStrip1->tabData(i).toString();
    for (const QString& tab : tabs)
        if (sameName(tab, caption)) return QStringLiteral("There is already a tab named \"%1\".").arg(tab);
    return {};
}

QString DatabaseGenerator::fieldNameProblem(const QString& caption, const QString& name, size_t before) const
{
    if (const QString problem = hiddenCharacterProblem(name); !problem.isEmpty()) return problem;
    // The columns the program fills itself: the row's key, the record it
    // belongs to, the day it was added; and the client record's Active.
    const QString k = columnStem(caption);
    QStringList managed = {k + QStringLiteral("Id"), QStringLiteral("PersonalInformationId"),
                           k + QStringLiteral("Date")};
    if (sameName(caption, kPersonalInformation)) managed << QStringLiteral("Active");
    for (const QString& column : managed)
        if (sameName(column, name))
            return QStringLiteral("The program keeps a column named \"%1\" in the table of \"%2\".").arg(name, caption);
    // The names by which the database reaches every row of a table.
    for (const char* rowName : {"rowid", "oid", "_rowid_"})
        if (sameName(QLatin1String(rowName), name))
            return QStringLiteral("\"%1\" is a name the database keeps for itself.").arg(name);
    // Two fields of one name would share one column.
    for (size_t j = 0; j < before && j < m_slots.size(); ++j) {
        if (m_slots[j].FldTabName == caption && sameName(m_slots[j].FldName, name))
            return QStringLiteral("The tab \"%1\" already has a field named \"%2\".").arg(caption, m_slots[j].FldName);
    }
    return {};
}

// The tabs and fields added in this window were checked as they were added;
// this checks them once more before anything is written. What was read from
// the stored layout is written back as it was.
void DatabaseGenerator::checkAddedNames() const
{
    QStringList problems;
    for (int i = m_readTabs; i < TabStrip1->count(); ++i) {
        const QString caption = TabStrip1->tabData(i).toString();
        if (const QString problem = captionProblem(caption, i); !problem.isEmpty()) problems << problem;
    }
    for (size_t j = m_readSlots; j < m_slots.size(); ++j) {
        const FieldSlot& slot = m_slots[j];
        if (const QString problem = fieldNameProblem(slot.FldTabName, slot.FldName, j); !problem.isEmpty())
            problems << problem;
    }
    if (!problems.isEmpty())
        throw db::InputError(QStringLiteral("The layout was not saved:\n\n") + problems.join(QLatin1Char('\n')));
}

void DatabaseGenerator::TabStrip1_Changed(int index)
{
    if (m_addingTab) return;
    const int left = m_shownTab;
    m_shownTab = index;
    if (left >= 0 && left < TabStrip1->count()) copyBack(TabStrip1->tabData(left).toString());
    ShowTabFields();
}

void DatabaseGenerator::copyBack(const QString& caption)
{
    for (FieldSlot& slot : m_slots) {
        if (slot.FldTabName != caption) continue;
        for (int k = 1; k < Text2.size(); ++k) {
            if (Text2[k]->toolTip() != slot.FldName) continue;
            if (const auto order = smallInteger(Text2[k]->text())) slot.FldDisplayOrder = *order;
        }
        for (int k = 1; k < Text1.size(); ++k) {
            if (Text1[k]->toolTip() != slot.FldName) continue;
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
    const QString caption = selectedCaption();
    for (FieldSlot& slot : m_slots) {
        if (slot.FldTabName != caption) continue;
        for (int k = 1; k < Text2.size(); ++k) {
            if (Text2[k]->toolTip() != slot.FldName) continue;
            if (const auto order = smallInteger(Text2[k]->text())) slot.FldDisplayOrder = *order;
        }
    }
}

void DatabaseGenerator::ShowTabFields()
{
    platform::guarded(this, QStringLiteral("The fields of the tab could not be shown."), [this] {
        removeFieldControls();
        if (TabStrip1->currentIndex() < 0) return;
        const QString caption = selectedCaption();
        for (const FieldSlot& slot : std::vector<FieldSlot>(m_slots)) {
            if (slot.FldTabName != caption) continue;
            const int width = storedTwips(slot.FldWidth, slot.FldName);
            const QPoint label(storedTwips(slot.FldLabelLeft, slot.FldName),
                               storedTwips(slot.FldLabelTop, slot.FldName));
            const QPoint box(storedTwips(slot.FldLeft, slot.FldName), storedTwips(slot.FldTop, slot.FldName));
            int k = 0;
            addFieldControls(k);
            place(Label1[k], QRect(label, QSize(width, twips(Label1[k]).height())));
            place(Text1[k], QRect(box, QSize(width, twips(Text1[k]).height())));
            const QRect previous = twips(Text2[k - 1]);
            QRect order = twips(Text2[k]);
            order.moveTop(previous.y() + previous.height() + kStackGap);
            place(Text2[k], order);
            Text1[k]->setToolTip(slot.FldName);
            Text2[k]->setToolTip(slot.FldName);
            Text2[k]->setText(QString::number(slot.FldDisplayOrder));
            Label1[k]->setToolTip(slot.FldDescription);
            Label1[k]->show();
            Text1[k]->show();
            Label1[k]->setText(slot.FldName);
        }
    });
    Picture1->update();
}

// ---------------------------------------------------------------- saving

void DatabaseGenerator::cmdSave_Click()
{
    platform::guarded(this, QStringLiteral("The layout could not be saved."), [this] { SaveLayout(); });
}

void DatabaseGenerator::SaveLayout()
{
    if (!m_layoutComplete) {
        throw db::InputError(QStringLiteral(
            "The stored layout could not be read completely when this window opened, so it is not saved: saving "
            "would remove the tabs and fields that were not read. Close the window and open it again."));
    }
    checkAddedNames();
    // The shown tab's controls hold its current layout.
    if (TabStrip1->currentIndex() >= 0) copyBack(selectedCaption());

    const auto nothing = [](const db::Recordset&) {};
    db::Connection connection = common::openConnection();
    db::Transaction transaction(connection);
    // The stored layout is rewritten: only the one this window read.
    if (readLayout(connection, nothing, nothing, nothing) != m_storedLayout) {
        throw db::InputError(QStringLiteral(
            "The record layout was changed by another window or program after this window read it. Nothing was "
            "saved, so that those changes are kept. Close the designer and open it again to work on the layout as "
            "it is now."));
    }
    // Only the rows this window read and shows are rewritten: the designer's
    // fields of the designer's tabs. The tabs keep their rows and ids, so that
    // every other row (a field the designer does not own under one of its
    // tabs, a designer field under another tab) stays as stored, with its tab.
    std::vector<qint64> tabIds = m_tabIds;
    db::Recordset tabs = connection.openRecordset(records::statements::kEditableTabs);
    for (int i = 0; i < TabStrip1->count(); ++i) {
        if (tabIds[i] != 0) {
            connection.run(QStringLiteral("DELETE FROM FieldInfo WHERE FieldEdit = 1 AND TabId = ?"), {tabIds[i]});
            continue;
        }
        tabs.addNew();
        tabs.setValue(QStringLiteral("TabNam"), storedText(TabStrip1->tabData(i).toString()));
        tabs.setValue(QStringLiteral("TabDescription"), storedText(TabStrip1->tabToolTip(i)));
        tabs.update();
        tabIds[i] = tabs.value(QStringLiteral("TabId")).toLongLong();
    }
    tabs.close();
    // A field added here goes under the first tab of its caption; one read
    // goes back under the tab it was read under.
    std::vector<qint64> slotTabs;
    for (const FieldSlot& slot : m_slots) {
        qint64 tabId = slot.tabId;
        if (tabId == 0) {
            for (int i = 0; i < TabStrip1->count() && tabId == 0; ++i)
                if (TabStrip1->tabData(i).toString() == slot.FldTabName) tabId = tabIds[i];
        }
        slotTabs.push_back(tabId);
    }
    db::Recordset fields = connection.openRecordset(records::statements::kEditableFields);
    for (int i = 0; i < TabStrip1->count(); ++i) {
        for (size_t j = 0; j < m_slots.size(); ++j) {
            const FieldSlot& slot = m_slots[j];
            if (slotTabs[j] != tabIds[i] || slot.FldTabName != TabStrip1->tabData(i).toString()) continue;
            fields.addNew();
            fields.setValue(QStringLiteral("FieldDescription"), storedText(slot.FldDescription));
            fields.setValue(QStringLiteral("FieldName"), storedText(slot.FldName));
            fields.setValue(QStringLiteral("TabId"), tabIds[i]);
            fields.setValue(QStringLiteral("FieldDisplayOrder"), int(slot.FldDisplayOrder));
            fields.setValue(QStringLiteral("fieldLeft"), storedText(slot.FldLeft));
            fields.setValue(QStringLiteral("fieldTop"), storedText(slot.FldTop));
            fields.setValue(QStringLiteral("labelLeft"), storedText(slot.FldLabelLeft));
            fields.setValue(QStringLiteral("labelTop"), storedText(slot.FldLabelTop));
            fields.setValue(QStringLiteral("fieldWidth"), storedText(slot.FldWidth));
            fields.update();
        }
    }
    fields.close();
    const QByteArray saved = readLayout(connection, nothing, nothing, nothing);
    transaction.commit();
    m_storedLayout = saved;
    // What was added is stored now, under these tabs.
    m_tabIds = tabIds;
    for (size_t j = 0; j < m_slots.size(); ++j) m_slots[j].tabId = slotTabs[j];
    connection.close();
}

// ---------------------------------------------------------------- generation

void DatabaseGenerator::cmdGenerateDatebase_Click()
{
    const platform::Answer answer = platform::message(this, QStringLiteral("Save Current Layout before proceeding"),
                                                      QStringLiteral("Quillon"), platform::Buttons::YesNo);
    if (answer == platform::Answer::Yes
        && !platform::guarded(this, QStringLiteral("The layout could not be saved."), [this] { SaveLayout(); }))
        return;
    CreateAccessTable();
}

void DatabaseGenerator::CreateAccessTable()
{
    // Each tab is generated on its own: a tab that fails is reported and
    // left as it was, and the others are still generated.
    QStringList failures;
    for (int i = 0; i < TabStrip1->count(); ++i) {
        const QString caption = TabStrip1->tabData(i).toString();
        if (const QString problem = tableNameProblem(caption); !problem.isEmpty()) {
            failures << QStringLiteral("\"%1\": %2").arg(caption, problem);
            continue;
        }
        QStringList refused;
        const std::vector<const FieldSlot*> fields = tableFields(caption, &refused);
        for (const QString& why : refused) failures << QStringLiteral("\"%1\": %2").arg(caption, why);
        try {
            db::Connection connection = common::openConnection();
            db::Catalog catalog(connection);
            std::optional<db::TableDescription> table = catalog.table(caption);
            if (!table) {
                createTabTable(caption, fields);
                continue;
            }
            // Another program's table of that name is none of ours to change.
            if (!table->column(QStringLiteral("PersonalInformationId"))) {
                failures << QStringLiteral("\"%1\": the table \"%2\" is not a tab's table (it has no "
                                           "PersonalInformationId column), so it is left as it is")
                                .arg(caption, table->name);
                continue;
            }
            db::Transaction transaction(connection);
            for (const FieldSlot* slot : fields) {
                if (table->column(slot->FldName)) continue;
                const db::ColumnDescription column{slot->FldName, db::FieldType::Text, QString(), false};
                catalog.addColumn(table->name, column);
                table->columns.push_back(column);
            }
            transaction.commit();
        } catch (...) {
            failures << QStringLiteral("\"%1\": %2").arg(caption, platform::describeCurrentException());
        }
    }
    if (!failures.isEmpty()) {
        platform::message(this,
                          QStringLiteral("These tabs' tables could not be generated, or not with all their fields:\n\n")
                              + failures.join(QLatin1Char('\n')),
                          platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Critical);
    }
}

std::vector<const DatabaseGenerator::FieldSlot*> DatabaseGenerator::tableFields(const QString& caption,
                                                                                QStringList* refused) const
{
    std::vector<const FieldSlot*> fields;
    for (size_t j = 0; j < m_slots.size(); ++j) {
        const FieldSlot& slot = m_slots[j];
        if (slot.FldTabName != caption) continue;
        // A layout stored elsewhere may hold names the designer refuses.
        if (const QString problem = fieldNameProblem(caption, slot.FldName, j); !problem.isEmpty()) {
            if (refused) *refused << QStringLiteral("the field \"%1\" gets no column: %2").arg(slot.FldName, problem);
            continue;
        }
        fields.push_back(&slot);
    }
    return fields;
}

void DatabaseGenerator::Cdcd(const QString& name)
{
    // What the database refuses is left out: a table it will not make is
    // not made.
    platform::silently(lcRecords(), [&] {
        if (tableNameProblem(name).isEmpty()) createTabTable(name, tableFields(name, nullptr));
    });
}

void DatabaseGenerator::createTabTable(const QString& name, const std::vector<const FieldSlot*>& fields)
{
    const QString k = columnStem(name);
    db::TableDescription table;
    table.name = name;
    // A name already given (the client record's key is its own link) or
    // empty gets no second column.
    auto add = [&table](const QString& column, db::FieldType type, const QString& defaultValue = {}) {
        if (!column.isEmpty() && !table.column(column)) table.columns.push_back({column, type, defaultValue, false});
    };
    add(k + QStringLiteral("Id"), db::FieldType::Counter);
    add(QStringLiteral("PersonalInformationId"), db::FieldType::Integer);
    add(k + QStringLiteral("Date"), db::FieldType::DateTime, QStringLiteral("Date$()"));
    for (const FieldSlot* slot : fields) add(slot->FldName, db::FieldType::Text);
    db::Connection connection = common::openConnection();
    db::Catalog(connection).createTable(table);
}

// ---------------------------------------------------------------- design surface

bool DatabaseGenerator::eventFilter(QObject* watched, QEvent* event)
{
    const int k = watched->property("index").toInt();
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && k > 0 && k < Text1.size() && Text1[k] == box) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->modifiers() == Qt::ShiftModifier) select(k);
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() == Qt::LeftButton && mouse->modifiers() != Qt::ShiftModifier) {
                moveTextBox(k, mouse->position().toPoint());
                // A box being moved selects no text.
                if (!ObjectsLocked) return true;
            }
            break;
        }
        case QEvent::FocusIn:
            showWidthOf(k);
            break;
        default:
            break;
        }
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(watched); label && k > 0 && k < Label1.size() && Label1[k] == label) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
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
    common::tabs::setControlTag(txtWidth, QString::number(k));
    txtWidth->setText(QString::number(twips(Text1[k]).width()));
}

void DatabaseGenerator::moveTextBox(int k, const QPoint& pointer)
{
    showWidthOf(k);
    if (ObjectsLocked) return;
    QLineEdit* box = Text1[k];
    place(box, twips(box).translated(int(platform::pixelsToTwips(pointer.x())),
                                     int(platform::pixelsToTwips(pointer.y()))));
    Picture1->update();
}

void DatabaseGenerator::txtWidth_Change()
{
    if (txtWidth->text().isEmpty()) return;
    const auto t = smallInteger(common::tabs::controlTag(txtWidth));
    const auto width = smallInteger(txtWidth->text());
    // Anything that is not a width for an existing box changes nothing.
    if (!t || !width || *width < 0 || *t < 0 || *t >= Text1.size()) return;
    for (QWidget* control : {static_cast<QWidget*>(Text1[*t]), static_cast<QWidget*>(Label1[*t])}) {
        QRect r = twips(control);
        r.setWidth(*width);
        place(control, r);
    }
    Picture1->update();
}

void DatabaseGenerator::select(int k)
{
    if (!m_selected) m_selected = QList<int>();
    m_selected->append(k);
    Picture1->update();
}

void DatabaseGenerator::Toolbar1_ButtonClick(int index)
{
    switch (index) {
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
        if (index == 4) r.moveTop(first.y());
        if (index == 5) r.moveLeft(first.x());
        if (index == 7) r.setWidth(first.width());
        place(Text1[selected[i]], r);
    }
    m_selected = QList<int>();
    Picture1->update();
}

int DatabaseGenerator::gridStep() const
{
    const auto size = smallInteger(chosenText(txtGridSize));
    return size ? *size * 50 : 0;
}

void DatabaseGenerator::DrawGrid(QPainter& painter)
{
    const int g = gridStep();
    if (g <= 0) return;
    const double width = platform::pixelsToTwips(Picture1->width());
    const double height = platform::pixelsToTwips(Picture1->height());
    QPolygon dots;
    for (int r = 1; r < height / g; ++r)
        for (int c = 1; c < width / g; ++c)
            dots << QPoint(platform::twipsToPixels(c * g), platform::twipsToPixels(r * g));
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
        if (k >= 1 && k < Text1.size() && Text1[k]->isVisible())
            painter.drawRect(Text1[k]->geometry().adjusted(-2, -2, 1, 1));
    }
}
