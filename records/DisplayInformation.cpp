/*
 * Shows one client record in a window of tabs. The designer tabs come from the record layout and
 * each shows its fields as label and text box pairs; when the record already exists, three list
 * tabs for attachments, documents and meetings follow them. Typed values are kept per layout slot
 * in m_values, which runs parallel to m_slots: the shown tab's boxes are copied into it when the
 * tab changes and before each save, and copied back out when a tab is built outside view mode.
 * Mode picks the behaviour. "New" inserts the record and one row per tab. An empty Mode views
 * stored rows and, through the Edit button, enters "Edit". In "Edit", editRole reads each tab's
 * stored row into an EditedRow and saveEdit writes them all, the record's own row first. Delete
 * only marks the record inactive.
 */
#include "records/DisplayInformation.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/EditedRow.h"
#include "common/ListTabs.h"
#include "common/Statements.h"
#include "common/StoredFiles.h"
#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "platform/Guard.h"
#include "platform/Platform.h"
#include "records/Log.h"
#include "records/RecordLayout.h"
#include "records/Statements.h"
#include "records/frmDocumentExp.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <optional>

using namespace common::controls;

using records::layout::kAttachments;
using records::layout::kMeetings;
using records::layout::kPersonalInformation;
using records::layout::kResources;

namespace {

// kEdit and kNew are values of Mode. The three list-tab captions are written onto cmdEdit by
// finishList, and cmdEdit_Click chooses its action by comparing the button's text with them, so
// each caption must match exactly.
const QString kEdit = QStringLiteral("Edit");
const QString kNew = QStringLiteral("New");
const QString kUpload = QStringLiteral("UpLoad");
const QString kAssign = QStringLiteral("Assign Resource");
const QString kAddEvent = QStringLiteral("Add Event");

// All placements in this form are given in twips and shown at the pixel size the platform gives
// for them.
int px(double twips) { return platform::twipsToPixels(twips); }

// A stored position or width, or nothing when the text is no number.
std::optional<int> twipsText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    // The result is already in pixels: text " 1440 " is trimmed, read as 1440.0 and returned as
    // px(1440.0), while "abc" or an empty text gives nothing.
    return px(value);
}

// The value of a column of the current row, or nothing when the row, the
// column or a value is missing.
std::optional<QString> columnText(const db::Recordset& rs, const QString& column)
{
    // The end-of-rows test comes first, so no column of a recordset without rows is ever read.
    if (rs.eof() || !rs.hasField(column) || rs.isNull(column)) return std::nullopt;
    return rs.text(column);
}

// A date/time value of a meeting, or nothing when it is none.
std::optional<QDateTime> meetingTime(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return std::nullopt;
    // A value that is already a date/time is taken as it is; any other value, such as text, is
    // read by the database layer's date/time parser.
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    return db::parseDateTimeText(value.toString());
}

// "HH:MM" from start to end, seconds dropped, each part at least two digits
// with its sign: 90 minutes back gives "-01:-30".
QString duration(const QDateTime& start, const QDateTime& end)
{
    // Each time is cut down to the minute, so seconds and milliseconds play no part: 10:00:59 to
    // 10:01:00 counts as one whole minute. The seconds between the two cut times are therefore
    // always a multiple of 60.
    auto minute = [](QDateTime t) {
        t.setTime(QTime(t.time().hour(), t.time().minute()));
        return t;
    };
    const qint64 d = minute(start).secsTo(minute(end)) / 60;
    // Division truncates toward zero, so both parts share the sign of the total. For 90 minutes
    // forward the result is "01:30". For 90 minutes back it is hours -1 and minutes -30, which
    // reads as "-01:-30". Spans of 100 hours or more keep all their digits, as in "125:00".
    const qint64 hours = d / 60;
    const qint64 minutes = d - hours * 60;
    auto twoDigits = [](qint64 n) {
        return (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(std::abs(n), 2, 10, QLatin1Char('0'));
    };
    return twoDigits(hours) + QStringLiteral(":") + twoDigits(minutes);
}

// A text as it stands in a list cell: the platform's text of the value.
QString cell(const db::Recordset& rs, const QString& column)
{
    // A null value gives an empty cell rather than the text of a null variant.
    return rs.isNull(column) ? QString() : db::displayText(rs.value(column));
}

} // namespace

DisplayInformation::DisplayInformation(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("DisplayInformation"));
    setWindowTitle(QStringLiteral("Corvane Display Information"));
    // The window keeps a fixed outer size; every child placement below assumes this size.
    setSizeTwips(14430, 10995, Measure::Outside, Sizing::Fixed);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(true);
    TabStrip1->setDrawBase(false);

    // The tab strip's page: a panel under the tabs, over which Frame1 lies.
    m_page = new QFrame(this);
    // The page is lowered so that the strip and Frame1 stay above it; it only draws the panel
    // border under the tabs.
    m_page->setObjectName(QStringLiteral("TabStrip1Page"));
    m_page->setFrameShape(QFrame::StyledPanel);
    m_page->lower();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    placeTabArea();

    // The list stays hidden until a list tab is chosen. Its viewport is filtered so that
    // eventFilter sees right-clicks and can open the attachment menu.
    ListView1 = reportList(Frame1, QStringLiteral("ListView1"));
    platform::placeTwips(ListView1, 120, 240, 13695, 8415);
    ListView1->hide();
    ListView1->viewport()->installEventFilter(this);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });

    // Element 0 of Label1 and Text1 is a hidden template. BuildTabFields copies its read-only
    // state, its height and, where a slot has no usable number, its position and width to every
    // built pair. The template is never deleted.
    Label1 << label(Frame1, QStringLiteral("Label1"), QStringLiteral("Label1"));
    Text1 << textBox(Frame1, QStringLiteral("Text1"));
    Label1[0]->resize(Label1[0]->width(), px(375));
    Text1[0]->resize(Text1[0]->width(), px(375));
    Label1[0]->hide();
    Text1[0]->hide();

    Frame2 = frame(this, QStringLiteral("Frame2"), QStringLiteral("Record Options"));
    platform::placeTwips(Frame2, 240, 9600, 13815, 735);
    CmdClose = button(Frame2, QStringLiteral("CmdClose"), QStringLiteral("&Close"));
    cmdEdit = button(Frame2, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdDelete = button(Frame2, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdCancel = button(Frame2, QStringLiteral("cmdCancel"), QStringLiteral("C&ancel"));
    // The four record buttons share a top, a width and a height and differ only in their left
    // edge.
    const int lefts[] = {1553, 4388, 7223, 10073};
    QPushButton* buttons[] = {CmdClose, cmdEdit, cmdDelete, cmdCancel};
    for (int i = 0; i < 4; ++i) platform::placeTwips(buttons[i], lefts[i], 240, 2655, 375);
    connect(CmdClose, &QPushButton::clicked, this, &DisplayInformation::closeForm);
    connect(cmdEdit, &QPushButton::clicked, this, &DisplayInformation::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &DisplayInformation::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &DisplayInformation::cmdCancel_Click);

    // This popup is not attached to any widget; eventFilter opens it on a right-click in the list
    // while the Attachments tab is shown.
    MnuOptionsView = popupMenu(this, QStringLiteral("MnuOptionsView"), QStringLiteral("View Options"));
    MnuSaveAs = menuEntry(MnuOptionsView, QStringLiteral("MnuSaveAs"), QStringLiteral("SaveAs"));
    MnuView = menuEntry(MnuOptionsView, QStringLiteral("MnuView"), QStringLiteral("View"));
    connect(MnuSaveAs, &QAction::triggered, this, &DisplayInformation::MnuSaveAs_Click);
    connect(MnuView, &QAction::triggered, this, &DisplayInformation::MnuView_Click);

    // A change of tab first keeps what was typed on the tab being left.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] {
        // While load, addListTabs or removeListTabs are filling or trimming the strip, the change
        // is ignored. Otherwise bufferSelectedTab would copy boxes into the wrong tab, and a list
        // would be read during setup. load builds the first tab itself afterwards.
        if (m_changingTabs) return;
        bufferSelectedTab();
        TabStrip1_Click();
    });

    if (QMdiArea* area = common::workspace()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            // The signal fires only for activation of this form's own MDI subwindow, and it
            // carries the record's key.
            if (active && active == subWindow()) emit activated(recordKey());
        });
    }
}

DisplayInformation::~DisplayInformation() = default;

void DisplayInformation::placeTabArea()
{
    // The strip is as high as its tabs, the page fills the rest of the tab
    // area below it. Frame1 keeps its place over the page; where the tabs
    // reach down into it, they stay in front.
    const int stripHeight = std::max(TabStrip1->sizeHint().height(), px(360));
    // The strip is at least px(360) high even when its tabs need less.
    TabStrip1->setGeometry(px(113), px(120), px(14055), stripHeight);
    // The page starts one pixel above the strip's bottom edge, so the two overlap and no gap
    // shows. Its height shrinks by the same amount, so its bottom always lies at px(120)+px(9375)
    // whatever the strip's height.
    m_page->setGeometry(px(113), px(120) + stripHeight - 1, px(14055), px(9375) - stripHeight + 1);
    platform::placeTwips(Frame1, 120, 480, 13935, 8895);
    // Raising the strip keeps its tabs in front of Frame1 where they reach down into it. The
    // function is called again after load, because the tab text can change the strip's size hint.
    TabStrip1->raise();
}

void DisplayInformation::changeEvent(QEvent* event)
{
    // Shown on its own (without the main window), activation is the window's.
    if (event->type() == QEvent::ActivationChange && !subWindow() && isActiveWindow()) emit activated(recordKey());
    common::ChildForm::changeEvent(event);
}

// The tab data holds the caption as stored, while the label holds the escaped text. Every
// comparison with a slot's FldTabName or with a list caption must go through this function.
QString DisplayInformation::tabCaption(int index) const { return TabStrip1->tabData(index).toString(); }

int DisplayInformation::addCaptionTab(const QString& caption)
{
    // The tab shows the caption as it is: an "&" is no access key.
    QString shown = caption;
    // "R&D" is shown as "R&&D", which the tab bar draws as "R&D"; tabCaption still returns "R&D".
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    const int i = TabStrip1->addTab(shown);
    TabStrip1->setTabData(i, caption);
    return i;
}

QString DisplayInformation::selectedCaption() const
{
    const int i = TabStrip1->currentIndex();
    // With no tabs the current index is -1, which gives an empty caption that matches no slot.
    return i < 0 ? QString() : tabCaption(i);
}

// ---------------------------------------------------------------- load

void DisplayInformation::load()
{
    // Each box built later copies this template's read-only state. A new record can be typed into
    // at once; an existing one stays locked until Edit unlocks it.
    Text1[0]->setReadOnly(Mode != kNew);
    cmdCancel->hide();
    setWindowTitle(PersonalName);

    // The strip is emptied and refilled under the guard, so no tab change runs bufferSelectedTab
    // or TabStrip1_Click against half-built tabs.
    m_changingTabs = true;
    while (TabStrip1->count() > 0) TabStrip1->removeTab(0);
    platform::guarded(this, lcRecords(), QStringLiteral("The record layout could not be read."),
                      [this] { readLayout(); });
    // A record still being created has no key to list attachments, documents or meetings by, so it
    // gets no list tabs.
    if (Mode != kNew) addListTabs();
    TabStrip1->setCurrentIndex(0);
    m_changingTabs = false;
    placeTabArea();

    // In New mode cmdEdit reads "Save" and goes to saveNew. CmdClose, reading "Cancel", closes the
    // form without saving.
    if (Mode == kNew) {
        cmdDelete->hide();
        cmdCancel->hide();
        CmdClose->setText(QStringLiteral("Cancel"));
        cmdEdit->setText(QStringLiteral("Save"));
    }
    // The first tab is built here because the guarded strip change above did not run the handler.
    BuildTabFields();
}

void DisplayInformation::readLayout()
{
    db::Connection connection = common::openConnection();
    const records::layout::Layout layout = records::layout::readViewLayout(connection);
    connection.close();
    for (const records::layout::Tab& tab : layout.tabs) {
        const int i = addCaptionTab(tab.caption);
        TabStrip1->setTabToolTip(i, tab.description);
    }
    // Slot k's value lives in m_values[k]. Both vectors keep the layout's slot order and size from
    // here on, and editedRow's accessors depend on those indexes.
    m_slots = layout.fields;
    m_values.assign(m_slots.size(), QString());
}

void DisplayInformation::addListTabs()
{
    // The flag is saved and restored rather than cleared, so a call made inside load leaves load's
    // own guard in place.
    const bool was = m_changingTabs;
    m_changingTabs = true;
    for (const QString& caption : {kAttachments, kResources, kMeetings}) addCaptionTab(caption);
    m_changingTabs = was;
}

void DisplayInformation::removeListTabs()
{
    const bool was = m_changingTabs;
    m_changingTabs = true;
    // Tabs are removed from the end, at most three, and only while the last one is a list tab. A
    // designer tab is never removed, even when some list tabs are already gone.
    for (int n = 0; n < 3 && TabStrip1->count() > 0; ++n) {
        const QString last = tabCaption(TabStrip1->count() - 1);
        if (last != kAttachments && last != kResources && last != kMeetings) break;
        TabStrip1->removeTab(TabStrip1->count() - 1);
    }
    m_changingTabs = was;
}

void DisplayInformation::lockBoxes(bool locked)
{
    // The template Text1[0] is included, so boxes built later start in the same locked or unlocked
    // state.
    for (QLineEdit* box : Text1) box->setReadOnly(locked);
}

// ---------------------------------------------------------------- the shown tab

void DisplayInformation::BuildTabFields()
{
    // Going downward keeps the takeAt indexes valid; element 0, the template, is kept.
    for (qsizetype i = Text1.size() - 1; i >= 1; --i) {
        delete Label1.takeAt(i);
        delete Text1.takeAt(i);
    }
    const QString caption = selectedCaption();
    // bufferSelectedTab uses this caption and not the strip's selection. When currentChanged
    // fires, the strip already shows the new tab, but the boxes still belong to the old one.
    m_shownCaption = caption;
    const QLabel* labelTemplate = Label1[0];
    const QLineEdit* boxTemplate = Text1[0];
    for (const records::layout::FieldSlot& slot : m_slots) {
        // The boxes follow slot order, and only slots of this tab are used; a list tab has none,
        // so it shows no boxes.
        if (slot.FldTabName != caption) continue;
        auto* l = label(Frame1, QStringLiteral("Label1(%1)").arg(Label1.size()), slot.FldName);
        auto* box = textBox(Frame1, QStringLiteral("Text1(%1)").arg(Text1.size()));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        box->setReadOnly(boxTemplate->isReadOnly());
        // A position or width that is no number keeps the template's.
        const int width = twipsText(slot.FldWidth).value_or(boxTemplate->width());
        l->setGeometry(twipsText(slot.FldLabelLeft).value_or(labelTemplate->x()),
                       twipsText(slot.FldLabelTop).value_or(labelTemplate->y()), width, labelTemplate->height());
        box->setGeometry(twipsText(slot.FldLeft).value_or(boxTemplate->x()),
                         twipsText(slot.FldTop).value_or(boxTemplate->y()), width, boxTemplate->height());
        // The tooltip holds the field name. That name links the box to its slot in m_values and,
        // in view mode, to its column in the tab's table.
        box->setToolTip(slot.FldName);
        l->show();
        box->show();
        Label1 << l;
        Text1 << box;
    }
    // A tab without fields has nothing to fill.
    if (Text1.size() == 1) return;

    // In view mode the boxes show the tab's stored row, read fresh for each build by
    // PersonalInformationId. In New and Edit mode they show the buffered m_values, so typing
    // survives tab changes.
    if (Mode.isEmpty()) {
        // A tab without a table, a record without a row in it, a missing
        // column or a null leave the box empty.
        platform::silently(lcRecords(), [&] {
            db::Connection connection = common::openConnection();
            const db::Recordset rs = common::EditedRow::select(
                connection, caption, {{QStringLiteral("PersonalInformationId"), PersonalInformationId}});
            for (qsizetype i = 1; i < Text1.size(); ++i)
                if (const auto value = columnText(rs, Text1[i]->toolTip())) Text1[i]->setText(*value);
            connection.close();
        });
    } else {
        showValues(caption);
    }
}

void DisplayInformation::bufferSelectedTab()
{
    const QString& caption = m_shownCaption;
    // For each slot of the shown tab, the text of the box whose tooltip matches the slot's field
    // name is copied into that slot's value.
    for (size_t k = 0; k < m_slots.size(); ++k) {
        if (m_slots[k].FldTabName != caption) continue;
        for (qsizetype i = 1; i < Text1.size(); ++i)
            if (Text1[i]->toolTip() == m_slots[k].FldName) m_values[k] = Text1[i]->text();
    }
}

void DisplayInformation::showValues(const QString& caption)
{
    // The reverse of bufferSelectedTab: each box on the given tab takes the buffered value of its
    // slot.
    for (qsizetype i = 1; i < Text1.size(); ++i)
        for (size_t k = 0; k < m_slots.size(); ++k)
            if (m_slots[k].FldName == Text1[i]->toolTip() && m_slots[k].FldTabName == caption)
                Text1[i]->setText(m_values[k]);
}

void DisplayInformation::TabStrip1_Click()
{
    // The boxes are rebuilt first. For a list tab this only removes the previous tab's boxes,
    // because no slot carries a list caption.
    BuildTabFields();
    const QString caption = selectedCaption();
    if (caption == kAttachments) {
        platform::guarded(this, lcRecords(), QStringLiteral("The record's attachments could not be listed."),
                          [this] { ListAttachments(); });
    } else if (caption == kResources) {
        platform::guarded(this, lcRecords(), QStringLiteral("The record's documents could not be listed."),
                          [this] { ListResources(); });
    } else if (caption == kMeetings) {
        platform::guarded(this, lcRecords(), QStringLiteral("The record's meetings could not be listed."),
                          [this] { ListMeetings(); });
    } else if (Mode != kNew) {
        ListView1->hide();
        cmdEdit->setText(kEdit);
        cmdDelete->show();
    }
}

QStringList DisplayInformation::designerCaptions() const
{
    // The strip's order is kept, the list tabs are skipped, and a caption repeated on the strip is
    // listed once. editRole and saveNew both work through this list.
    QStringList captions;
    for (int i = 0; i < TabStrip1->count(); ++i) {
        const QString caption = tabCaption(i);
        if (caption == kAttachments || caption == kResources || caption == kMeetings) continue;
        if (!captions.contains(caption)) captions << caption;
    }
    return captions;
}

// ---------------------------------------------------------------- list tabs

namespace {

// The shared start of the three lists: shown, emptied, given its headers.
void startList(QTreeWidget* list, const QStringList& headers)
{
    // Clearing removes the rows of whichever list was shown before, because all three lists share
    // ListView1.
    list->show();
    list->clear();
    list->header()->setStretchLastSection(false);
    setColumns(list, headers);
}

} // namespace

void DisplayInformation::finishList(const QString& action)
{
    // cmdEdit's text becomes the list's action, which cmdEdit_Click dispatches on. Delete and
    // Cancel are hidden because they act on the record and not on a list row.
    common::tabs::fitColumns(ListView1);
    cmdEdit->setText(action);
    cmdDelete->hide();
    cmdCancel->hide();
}

void DisplayInformation::ListAttachments()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(records::statements::recordAttachments(PersonalInformationId));
    startList(ListView1, {QStringLiteral("Attachment Name"), QStringLiteral("Date Added"), QStringLiteral("Version Number")});
    // Each row is given the attachment's id along with its three cells, and attachmentRows works
    // on this same list.
    for (; !rs.eof(); rs.moveNext())
        addRow(ListView1,
               {cell(rs, QStringLiteral("AttachmentsName")), cell(rs, QStringLiteral("AttachmentsDate")),
                cell(rs, QStringLiteral("AttachmentVersion"))},
               rs.value(QStringLiteral("AttachmentsId")));
    rs.close();
    data.DbClose();
    finishList(kUpload);
}

void DisplayInformation::ListResources()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(records::statements::recordDocuments(PersonalInformationId));
    startList(ListView1, {QStringLiteral("Location"), QStringLiteral("Document ID"), QStringLiteral("Document Date"),
                          QStringLiteral("Document Name"), QStringLiteral("Document Version")});
    // Read by position: the database may name a column of a nested join
    // otherwise than the select list does.
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        // Exactly five columns are read per row, matching the five headers; a null becomes an
        // empty cell.
        for (int i = 0; i < 5; ++i) cells << (rs.value(i).isNull() ? QString() : db::displayText(rs.value(i)));
        addRow(ListView1, cells);
    }
    rs.close();
    data.DbClose();
    finishList(kAssign);
}

void DisplayInformation::ListMeetings()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(records::statements::recordMeetings(PersonalInformationId));
    startList(ListView1, {QStringLiteral("Event Date"), QStringLiteral("Event Type"), QStringLiteral("Start Time"),
                          QStringLiteral("End Time"), QStringLiteral("Duration (HH:MM)"), QStringLiteral("Event Purpose"),
                          QStringLiteral("Event Category"), QStringLiteral("Event Notes")});
    for (; !rs.eof(); rs.moveNext()) {
        QString length;
        // The duration is filled only when both times can be read; otherwise its cell stays empty.
        const auto start = meetingTime(rs.value(QStringLiteral("MeetingStartTime")));
        const auto end = meetingTime(rs.value(QStringLiteral("MeetingEndTime")));
        if (start && end) length = duration(*start, *end);
        addRow(ListView1, {cell(rs, QStringLiteral("MeetingDate")), cell(rs, QStringLiteral("MeetingType")),
                           cell(rs, QStringLiteral("MeetingStartTime")), cell(rs, QStringLiteral("MeetingEndTime")),
                           length, cell(rs, QStringLiteral("MeetingSubject")),
                           cell(rs, QStringLiteral("MeetingCatagory")), cell(rs, QStringLiteral("MeetingNotes"))},
               rs.value(QStringLiteral("MeetingId")));
    }
    rs.close();
    data.DbClose();
    finishList(kAddEvent);
}

common::tabs::ListedRows DisplayInformation::meetingRows()
{
    // The list, the noun used in messages, the way to list again and the failure message are
    // bundled for the shared row helpers.
    return {ListView1, QStringLiteral("meeting"), [this] { ListMeetings(); },
            QStringLiteral("The record's meetings could not be listed.")};
}

void DisplayInformation::ListView1_DblClick()
{
    // Double-clicks count only on the Meetings tab and only with a row selected.
    if (selectedCaption() != kMeetings) return;
    if (!selectedRow(ListView1)) return;
    // The meeting is shown as listed, while it is still stored.
    using common::tabs::RowCommand;
    common::tabs::actOnSelectedRow(this, lcRecords(), QStringLiteral("The meeting could not be opened."), meetingRows(),
                                   [this](QTreeWidgetItem* row, qint64 key) {
                                       // A meeting whose row is no longer stored is reported as
                                       // Gone and not shown.
                                       if (!common::tabs::rowStored(QStringLiteral("MeetingInfo"),
                                                                    QStringLiteral("MeetingId"), key))
                                           return RowCommand::Gone;
                                       // The seven values are taken from the listed row and not
                                       // re-read from the database; column 4, the computed
                                       // duration, is left out.
                                       emit meetingViewRequested({row->text(0), row->text(1), row->text(2),
                                                                  row->text(3), row->text(5), row->text(6),
                                                                  row->text(7)});
                                       return RowCommand::Done;
                                   });
}

bool DisplayInformation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a right-click on the Attachments list opens the SaveAs/View menu, at the pointer's
        // screen position. The press is still passed on to the base filter.
        if (mouse->button() == Qt::RightButton && selectedCaption() == kAttachments)
            MnuOptionsView->popup(mouse->globalPosition().toPoint());
    }
    return common::ChildForm::eventFilter(watched, event);
}

common::tabs::AttachmentRows DisplayInformation::attachmentRows()
{
    // The rows are attachments owned by a client record, namely the one with this window's key.
    return {{ListView1, QStringLiteral("attachment"), [this] { ListAttachments(); },
             QStringLiteral("The record's attachments could not be listed.")},
            common::statements::AttachmentOwner::ClientRecord, PersonalInformationId};
}

void DisplayInformation::MnuSaveAs_Click()
{
    // CommonDialog1 carries the dialog settings into the save helper.
    common::tabs::saveAttachmentAs(this, lcRecords(), QStringLiteral("The attachment could not be saved."),
                                   attachmentRows(), CommonDialog1);
}

void DisplayInformation::MnuView_Click() { common::tabs::viewAttachment(this, lcRecords(), attachmentRows()); }

// ---------------------------------------------------------------- buttons

void DisplayInformation::cmdEdit_Click()
{
    // A new record is left with "Cancel" (CmdClose); a second cancel that
    // only locks the boxes would leave it with no way back.
    if (Mode == kNew) {
        // In New mode cmdEdit reads "Save", so its click stores the new record.
        saveNew();
        return;
    }
    cmdCancel->show();
    const QString caption = cmdEdit->text();
    // In view mode any text other than a list action means the button reads "Edit", so the click
    // enters editing.
    if (Mode.isEmpty() && caption != kUpload && caption != kAssign && caption != kAddEvent) {
        editRole();
        return;
    }
    if (caption == kUpload)
        upload();
    else if (caption == kAssign)
        assignResource();
}

void DisplayInformation::cmdDelete_Click()
{
    // In Edit mode the Delete button reads "Save", as set by editRole, so it saves; otherwise it
    // deletes.
    if (Mode == kEdit)
        saveEdit();
    else
        deleteRecord();
}

void DisplayInformation::cmdCancel_Click()
{
    // Cancelling an edit returns to view mode without writing anything; the boxes are locked in
    // any case.
    if (Mode == kEdit) leaveEditMode();
    lockBoxes(true);
    cmdCancel->hide();
}

void DisplayInformation::leaveEditMode()
{
    Mode.clear();
    cmdEdit->show();
    CmdClose->show();
    cmdDelete->setText(QStringLiteral("Delete"));
    // The list tabs removed by editRole are appended again after the designer tabs.
    addListTabs();
}

void DisplayInformation::editRole()
{
    // The list tabs are taken away while editing, so only designer tabs can be shown and buffered
    // until the edit is saved or cancelled.
    Mode = kEdit;
    cmdDelete->setText(QStringLiteral("Save"));
    cmdEdit->hide();
    CmdClose->hide();
    lockBoxes(false);
    removeListTabs();

    // Each tab's values as they are stored now, kept to tell later what
    // this window changed and what others changed meanwhile. A tab without
    // a row for the record shows empty boxes; one whose table cannot be read
    // keeps what its slots hold (its save then says what failed).
    m_editedRows.clear();
    db::Connection connection;
    // If no connection opens, every tab keeps the values its slots already hold, and each tab
    // still gets an EditedRow.
    platform::silently(lcRecords(), [&] { connection = common::openConnection(); });
    for (const QString& caption : designerCaptions()) {
        if (caption == kResources) continue;
        std::unique_ptr<common::EditedRow> row = editedRow(caption);
        // A tab without fields has nothing to edit and gets no EditedRow, so saveEdit never writes
        // to it.
        if (row->fieldCount() == 0) continue;
        if (connection.isOpen()) {
            platform::silently(lcRecords(), [&] {
                const db::Recordset stored = common::EditedRow::select(
                    connection, caption, {{QStringLiteral("PersonalInformationId"), PersonalInformationId}});
                if (!stored.eof()) {
                    // The row is given the stored values. Its field setters write into m_values,
                    // the buffer the boxes are shown from.
                    row->show(stored);
                    return;
                }
                // When the tab has no row for the record, its buffered values are emptied so that
                // no stale text shows as stored.
                for (size_t k = 0; k < m_slots.size(); ++k)
                    if (m_slots[k].FldTabName == caption) m_values[k].clear();
                row->showNothing();
            });
        }
        // Rows are kept in designerCaptions order, which saveEdit follows after the record's own
        // row.
        m_editedRows.emplace_back(caption, std::move(row));
    }
    if (connection.isOpen()) connection.close();
    // The boxes on screen show what is stored now.
    showValues(selectedCaption());
}

void DisplayInformation::writeValues(db::Recordset& row, const QString& caption) const
{
    // Every field of the tab is written, including empty values, by its field name as the column
    // name.
    for (size_t k = 0; k < m_slots.size(); ++k)
        if (m_slots[k].FldTabName == caption) row.setValue(m_slots[k].FldName, m_values[k]);
}

std::unique_ptr<common::EditedRow> DisplayInformation::editedRow(const QString& caption)
{
    // The fields of a tab are edited in its slots: the boxes of the shown
    // tab are copied into them before a save.
    std::vector<common::EditedRow::Field> fields;
    for (size_t k = 0; k < m_slots.size(); ++k) {
        if (m_slots[k].FldTabName != caption) continue;
        // The column and the shown name are both the field name. The accessors capture slot index
        // k, so m_values must keep its size while these rows exist.
        fields.push_back({m_slots[k].FldName, m_slots[k].FldName, [this, k] { return m_values[k]; },
                          [this, k](const QString& text) { m_values[k] = text; }});
    }
    return std::make_unique<common::EditedRow>(std::move(fields));
}

bool DisplayInformation::recordExists(db::Connection& connection) const
{
    // A deleted record is one made inactive.
    return !connection.query(common::statements::kActiveClientRecord, {PersonalInformationId}).eof();
}

void DisplayInformation::reportRecordNotFound(const QString& consequence)
{
    // The consequence completes the sentence, for example "nothing was saved."
    platform::warn(this,
                   QStringLiteral("This client record was not found in the database (it may have been deleted in "
                                  "another window), so ")
                       + consequence);
}

void DisplayInformation::upload()
{
    CommonDialog1.title = QStringLiteral("OPEN FILE");
    // The filter alternates labels and patterns separated by "|": all files, .doc files and .pdf
    // files.
    CommonDialog1.filter = QStringLiteral("All files (*.*)|*.*|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf");
    const QString path = platform::desktop().openFile(this, CommonDialog1);
    // An empty path means the dialog was cancelled, and nothing is stored.
    if (path.isEmpty()) return;
    CommonDialog1.fileName = path;
    bool ownerMissing = false;
    // stored is false when the guarded work failed and was reported. A missing owner is no failure
    // here; it is reported separately below.
    const bool stored = platform::guarded(
        this, lcRecords(), QStringLiteral("The attachment could not be stored."), [&] {
        const QString name = storedfiles::storedName(path);
        db::Connection connection = common::openConnection();
        db::Recordset attachments = connection.openRecordset(common::statements::kAttachments);
        // The owner is checked in the transaction that writes the row.
        db::Transaction transaction(connection);
        if (!recordExists(connection)) {
            // Nothing has been written when this returns, and the transaction is never committed.
            ownerMissing = true;
            return;
        }
        // The next version after the highest of the name, whoever owns it.
        storedfiles::storeVersion(connection, attachments, QStringLiteral("Attachments"), path,
                                  storedfiles::highestAttachmentVersion(name), QStringLiteral("AttachmentVersion"),
                                  [&](db::Recordset& row) {
                                      // Each stored version row is linked to this record and given
                                      // the name that the version numbering used.
                                      row.setValue(QStringLiteral("PersonalInformationId"), PersonalInformationId);
                                      row.setValue(QStringLiteral("AttachmentsName"), name);
                                  });
        transaction.commit();
        connection.close();
    });
    if (ownerMissing) reportRecordNotFound(QStringLiteral("the attachment was not stored."));
    if (!stored || ownerMissing) return;
    // The list is read again only after a stored attachment, so the new version shows.
    platform::guarded(this, lcRecords(), QStringLiteral("The record's attachments could not be listed."),
                      [this] { ListAttachments(); });
}

void DisplayInformation::assignResource()
{
    platform::openingWindows(this, lcRecords(), [this] {
        auto library = std::make_unique<frmDocumentExp>();
        library->setCaption(QStringLiteral("Resource Manager Browser"));
        // The browser works for this record and is opened without administrator functions.
        library->PersonalInformationId = recordKey();
        library->adminFunction = false;
        common::showNew(std::move(library));
    });
}

void DisplayInformation::saveNew()
{
    // The shown tab's boxes are buffered first; the other tabs were buffered when they were left.
    bufferSelectedTab();
    qlonglong key = 0;
    const bool saved = platform::guarded(
        this, lcRecords(), QStringLiteral("The new client record could not be saved."), [&] {
        db::Connection connection = common::openConnection();
        db::Transaction transaction(connection);
        // The record first: its new key links the rows of every other tab.
        db::Recordset record = connection.openRecordset(records::statements::kClientRecords);
        // The record's row takes the values of the Personal Information tab.
        record.addNew();
        writeValues(record, kPersonalInformation);
        record.updateBatch();
        // The key is read back after the row is written, and every tab row below is linked by it.
        key = record.value(QStringLiteral("PersonalInformationId")).toLongLong();
        record.close();

        for (const QString& caption : designerCaptions()) {
            // Every tab table gets the record's row, a tab without fields too.
            if (caption == kPersonalInformation || caption == kResources) continue;
            db::Recordset rs = connection.query(records::statements::tabRows(caption));
            rs.addNew();
            rs.setValue(QStringLiteral("PersonalInformationId"), key);
            writeValues(rs, caption);
            rs.updateBatch();
            rs.close();
        }
        // The commit comes only after every tab row has been added.
        transaction.commit();
        connection.close();
    });
    if (!saved) return;
    // The key is kept and the window closes only after a successful save; a failed save leaves the
    // window open with its typed values.
    PersonalInformationId = key;
    closeForm();
}

void DisplayInformation::saveEdit()
{
    // The shown tab's boxes are buffered so that the rows read their latest text.
    bufferSelectedTab();
    const QList<common::EditedRow::Key> recordRow = {{QStringLiteral("PersonalInformationId"), PersonalInformationId}};
    // The record's own row goes first: it must still be there and active,
    // or nothing is written. With no fields on its tab it is only checked.
    common::EditedRow noFields({});
    // The first row must match both the key and Active = 1, so an inactive record stops the whole
    // save.
    std::vector<common::RowSave> rows = {{&noFields, QString(), kPersonalInformation,
                                          recordRow + QList<common::EditedRow::Key>{{QStringLiteral("Active"), 1}},
                                          {}}};
    for (auto& [caption, row] : m_editedRows) {
        const QString whose = QStringLiteral("the tab \"%1\"").arg(caption);
        if (caption == kPersonalInformation) {
            rows.front().row = row.get();
            rows.front().whose = whose;
            continue;
        }
        // A tab that had no row for the record when editing began gets one
        // once something is typed on it: the record's own row, first of the
        // rows, was found active in the same save. A row that editing read
        // and that is gone since is not written again.
        rows.push_back({row.get(), whose, caption, recordRow, true});
    }
    // Cancelled is kept as the outcome when the guarded call fails before saveEditedRows returns.
    common::SaveOutcome outcome = common::SaveOutcome::Cancelled;
    std::vector<size_t> gone;
    if (!platform::guarded(this, lcRecords(), QStringLiteral("The client record could not be saved."),
                           [&] { outcome = common::saveEditedRows(this, rows, &gone); }))
        return;
    if (outcome == common::SaveOutcome::NotFound) {
        // When nothing is listed as gone, or the first gone row is the record's own, the record
        // itself is reported missing.
        if (gone.empty() || gone.front() == 0) {
            reportRecordNotFound(QStringLiteral("nothing was saved."));
        } else {
            QStringList captions;
            // Each gone row is named by its table, which is the tab caption. With gone rows 2 and
            // 3 on tabs A and B, the message names "A", "B".
            for (size_t r : gone) captions << QStringLiteral("\"%1\"").arg(rows[r].table);
            const QString text =
                gone.size() == 1
                    ? QStringLiteral("The tab %1 no longer has this record's row in the database: another window or "
                                     "program has deleted it since editing began, so nothing was saved.")
                    : QStringLiteral("The tabs %1 no longer have this record's rows in the database: another window "
                                     "or program has deleted them since editing began, so nothing was saved.");
            platform::warn(this, text.arg(captions.join(QStringLiteral(", "))));
        }
    }
    // Any outcome other than Saved keeps the window in Edit mode with the typed values.
    if (outcome != common::SaveOutcome::Saved) return;
    leaveEditMode();
    lockBoxes(true);
    cmdCancel->hide();
    // The shown tab now shows what is stored.
    BuildTabFields();
}

void DisplayInformation::deleteRecord()
{
    // Only an explicit Yes goes on.
    if (platform::message(this,
                          QStringLiteral("You are about to delete this client from the database\r\nDo you want to "
                                         "continue"),
                          QStringLiteral("Quillon"), platform::Buttons::YesNo, platform::Icon::None)
        != platform::Answer::Yes)
        return;
    bool missing = false;
    const bool deleted = platform::guarded(
        this, lcRecords(), QStringLiteral("The client record could not be deleted."), [&] {
        db::Connection connection = common::openConnection();
        // A record deleted meanwhile (gone, or made inactive) is not taken
        // for one deleted here; the check and the delete are one transaction.
        db::Transaction transaction(connection);
        if (!recordExists(connection)) {
            missing = true;
            return;
        }
        db::Recordset rs = connection.openRecordset(records::statements::clientRecord(PersonalInformationId));
        // The row is kept and only marked inactive, which recordExists and the edit save then
        // treat as deleted.
        rs.setValue(QStringLiteral("Active"), 0);
        rs.updateBatch();
        rs.close();
        transaction.commit();
        connection.close();
    });
    if (missing) reportRecordNotFound(QStringLiteral("nothing was deleted."));
    // The window closes only when the record was actually marked inactive here.
    if (deleted && !missing) closeForm();
}
