/*
 * Builds the member record window with its member and employer tabs, and holds the load and save
 * paths that every tab shares. The constructor makes seven tab pages, has one build method fill
 * each, then binds the member and employer boxes to EditedRow field lists named after table
 * columns. load() runs the loaders in a fixed order, each under platform::guarded, and stops after
 * one meets a busy database. A save goes from saveRow through saveListRow to
 * common::saveEditedRows, whose ownerExists callback uses missingFor to check the member, and any
 * row it names, on the writing connection. insertUnderMember makes the same check for inserts
 * inside one transaction, and right-button menus on list tabs work through eventFilter and the
 * viewports registered in m_popups.
 */
#include "members/DisplayMembers.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/EditedRow.h"
#include "common/ListTabs.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "members/LastNames.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

using namespace common::controls;

namespace {

// The member row's field that holds the last name.
constexpr int kLastNameField = 2;

// Label-over-box pairs on a grid: each entry takes `span` of the grid's
// columns, starting at `column`, in the given row.
struct Field {
    // The box that the caption labels; adding it to the frame's grid makes the frame its parent.
    QWidget* input;
    QString caption;
    // A field row, not a grid row: each field row takes two grid rows.
    int row;
    int column;
    int span;
};

// Each field takes two grid rows, with the caption above the box: field row 3 puts its caption in
// grid row 6 and its box in grid row 7. The three columns stretch alike. Row 100 takes the spare
// height, so the buttons in row 101 sit at the bottom. That holds only while no field row goes
// past 49, whose box lands in grid row 99.
void layOutFields(QGroupBox* frame, const std::vector<Field>& fields, QWidget* buttons)
{
    auto* grid = new QGridLayout(frame);
    // Column gaps are given in twips, like the form's other sizes, and turned into pixels here.
    grid->setHorizontalSpacing(platform::twipsToPixels(180));
    grid->setVerticalSpacing(2);
    for (const Field& f : fields) {
        auto* caption = new QLabel(f.caption, frame);
        caption->setBuddy(f.input);
        grid->addWidget(caption, f.row * 2, f.column, 1, f.span);
        grid->addWidget(f.input, f.row * 2 + 1, f.column, 1, f.span);
        // Only box rows get a minimum height; caption rows keep their natural height.
        grid->setRowMinimumHeight(f.row * 2 + 1, platform::twipsToPixels(420));
    }
    // The spans of 1 and 3 in the field lists assume exactly these three columns.
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    grid->setRowStretch(100, 1);
    grid->addWidget(buttons, 101, 0, 1, 3);
}

} // namespace

// Built once, on the first call, and shared by LstState and LstEmployerState, so both lists offer
// the same entries in the same order.
const QStringList& DisplayMembers::States()
{
    static const QStringList states = {
        QStringLiteral("Alabama"), QStringLiteral("Alaska"), QStringLiteral("Arizona "), QStringLiteral("Arkansas"),
        QStringLiteral("California "), QStringLiteral("Colorado "), QStringLiteral("Connecticut"),
        QStringLiteral("Delaware"), QStringLiteral("Florida"), QStringLiteral("Georgia"), QStringLiteral("Hawaii"),
        QStringLiteral("Idaho"), QStringLiteral("Illinois"), QStringLiteral("Indiana"), QStringLiteral("Iowa"),
        QStringLiteral("Kansas"), QStringLiteral("Kentucky"), QStringLiteral("Louisiana"), QStringLiteral("Maine"),
        QStringLiteral("Maryland"), QStringLiteral("Massachusetts"), QStringLiteral("Michigan"),
        QStringLiteral("Minnesota"), QStringLiteral("Mississippi"), QStringLiteral("Missouri"),
        QStringLiteral("Montana"), QStringLiteral("Nebraska"), QStringLiteral("Nevada"),
        QStringLiteral("New Hampshire"), QStringLiteral("New Jersey"), QStringLiteral("New Mexico"),
        QStringLiteral("New York"), QStringLiteral("North Carolina"), QStringLiteral("North Dakota"),
        QStringLiteral("Ohio"), QStringLiteral("Oklahoma"), QStringLiteral("Oregon"), QStringLiteral("Pennsylvania"),
        QStringLiteral("Rhode Island"), QStringLiteral("South Carolina"), QStringLiteral("South Dakota"),
        QStringLiteral("Tennessee"), QStringLiteral("Texas"), QStringLiteral("Utah"), QStringLiteral("Vermont"),
        QStringLiteral("Virginia "), QStringLiteral("Washington"), QStringLiteral("West Virginia"),
        QStringLiteral("Wisconsin"), QStringLiteral("Wyoming")};
    return states;
}

DisplayMembers::DisplayMembers(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("DisplayMembers"));
    setWindowTitle(QStringLiteral("Corvane Member Information"));
    setSizeTwips(8715, 7920, Measure::Inside, Sizing::Fixed);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    platform::placeTwips(SSTab1, 60, 120, 8550, 7695);
    // Seven tabs in one row: slightly tighter tabs keep them all in view.
    SSTab1->setUsesScrollButtons(true);
    // The style sheet is set on the tab bar alone, so the pages' own controls keep their look.
    SSTab1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 7px; }"));

    const QStringList captions = {QStringLiteral("Member Information"), QStringLiteral("Employer"),
                                  QStringLiteral("Event"),              QStringLiteral("Contributions"),
                                  QStringLiteral("Attachements"),       QStringLiteral("Interest"),
                                  QStringLiteral("Notes")};
    QList<QWidget*> pages;
    // Pages are named SSTab1Page0 to SSTab1Page6 in caption order. The build calls below take them
    // by that same index, so a new caption needs its own build call at its index.
    for (int i = 0; i < captions.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab1Page%1").arg(i));
        SSTab1->addTab(page, captions[i]);
        pages << page;
    }
    buildMemberTab(pages[0]);
    buildEmployerTab(pages[1]);
    buildEventTab(pages[2]);
    buildContributionsTab(pages[3]);
    buildAttachmentsTab(pages[4]);
    buildInterestTab(pages[5]);
    buildNotesTab(pages[6]);
    SSTab1->setCurrentIndex(0);

    using common::EditedRow;
    // These field lists come after the tabs are built because they take the box pointers, which
    // stay null until the build calls fill them. Each entry pairs a column name with a caption and
    // its box. LastName is entry 2, the index that kLastNameField names, so reordering this list
    // means moving that constant too.
    m_memberRow = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
        EditedRow::box(QStringLiteral("FirstName"), QStringLiteral("First Name"), txtFirstName),
        EditedRow::box(QStringLiteral("MiddleName"), QStringLiteral("Middle Name"), txtMiddleName),
        EditedRow::box(QStringLiteral("LastName"), QStringLiteral("Last Name"), txtLastName),
        EditedRow::box(QStringLiteral("AddressOne"), QStringLiteral("Address One"), txtAddressOne),
        EditedRow::box(QStringLiteral("AddressTwo"), QStringLiteral("Address Two"), txtAddressTwo),
        EditedRow::box(QStringLiteral("City"), QStringLiteral("City"), txtCity),
        EditedRow::list(QStringLiteral("State"), QStringLiteral("State"), LstState),
        EditedRow::box(QStringLiteral("HomePhone"), QStringLiteral("Home Phone Number"), txtHomePhone),
        EditedRow::box(QStringLiteral("CellPhone"), QStringLiteral("Cell Phone Number"), txtCellPhone),
        EditedRow::box(QStringLiteral("EMailAddress"), QStringLiteral("EMail Address"), txtEMailAddress),
        EditedRow::box(QStringLiteral("Zip"), QStringLiteral("Zip"), txtZip)});
    // The employer's columns; its e-mail column is bound to txtEmail.
    m_employerRow = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
        EditedRow::box(QStringLiteral("Name"), QStringLiteral("Employer Name"), txtEmployerName),
        EditedRow::box(QStringLiteral("AddressOne"), QStringLiteral("Address One"), txtEmployerAddressOne),
        EditedRow::box(QStringLiteral("AddressTwo"), QStringLiteral("Address Two"), txtEmployerAddressTwo),
        EditedRow::box(QStringLiteral("City"), QStringLiteral("City"), txtEmployerCity),
        EditedRow::list(QStringLiteral("State"), QStringLiteral("State"), LstEmployerState),
        EditedRow::box(QStringLiteral("Zip"), QStringLiteral("Zip"), txtEmployerZip),
        EditedRow::box(QStringLiteral("PhoneNumber"), QStringLiteral("Phone Number"), txtEmployerPhoneNumber),
        EditedRow::box(QStringLiteral("Extension"), QStringLiteral("Extension"), txtEmployerExtension),
        EditedRow::box(QStringLiteral("EmailAddress"), QStringLiteral("EMail Address"), txtEmail),
        EditedRow::box(QStringLiteral("WebAddress"), QStringLiteral("Web Address"), txtWebAddress)});
}

// Defined here, where EditedRow is complete: the header only declares it, and the unique_ptr
// members need its full type to be destroyed.
DisplayMembers::~DisplayMembers() = default;

void DisplayMembers::setMemberIdentification(const QVariant& value)
{
    // The value is read as text and passed to db::wholeNumber under the name "The member key".
    // Only MemberId changes, and nothing is reloaded.
    MemberId = db::wholeNumber(value.toString(), QStringLiteral("The member key")).toLongLong();
}

QPushButton* DisplayMembers::closeButton(QWidget* parent, const QString& name)
{
    QPushButton* b = button(parent, name, QStringLiteral("Close"));
    // Wired to closeForm, so a Close button on any tab closes the whole window.
    connect(b, &QPushButton::clicked, this, &DisplayMembers::closeForm);
    return b;
}

void DisplayMembers::attachPopup(QTreeWidget* list, QMenu* menu)
{
    // Keyed by the viewport, because a tree widget's mouse events arrive at its viewport rather
    // than at the widget itself. The pair gives back the list and its menu.
    m_popups.insert(list->viewport(), qMakePair(list, menu));
    list->viewport()->installEventFilter(this);
}

bool DisplayMembers::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release of a button over a registered viewport is looked at; other events pass
    // straight on. This filter never swallows an event itself: each one is handed on to
    // ChildForm's filter.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto it = m_popups.constFind(watched);
        if (it != m_popups.constEnd()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // An empty list gets no menu, so its row commands are not offered when there is no row
            // to act on. The menu opens at the pointer's position on the screen.
            if (mouse->button() == Qt::RightButton && it->first->topLevelItemCount() > 0)
                it->second->popup(mouse->globalPosition().toPoint());
        }
    }
    return common::ChildForm::eventFilter(watched, event);
}

QString DisplayMembers::memberNotFoundText()
{
    return QStringLiteral("This member was not found in the database, so nothing was saved.");
}

void DisplayMembers::reportMemberNotFound()
{
    platform::message(this, memberNotFoundText(), platform::kProductName, platform::Buttons::Ok,
                      platform::Icon::Warning);
}

// A row from kMember for MemberId means the member is there. The query runs on the caller's
// connection, so it sees that connection's transaction.
bool DisplayMembers::memberExists(db::Connection& connection) const
{
    return !connection.query(members::statements::kMember, {MemberId}).eof();
}

// The member is checked first: when it is gone, the user hears that, even if the named row is gone
// too. A NamedRow without an exists check is not asked. An empty function means both are there,
// which callers test with !missing.
std::function<void()> DisplayMembers::missingFor(db::Connection& connection, const NamedRow& named)
{
    if (!memberExists(connection)) return [this] { reportMemberNotFound(); };
    if (named.exists && !named.exists(connection)) return named.tellGone;
    return {};
}

bool DisplayMembers::insertUnderMember(const db::JetSql& sql, const NamedRow& named)
{
    std::function<void()> missing;
    {
        // The check and the insert are one transaction: no delete can come
        // between them. The lock is gone before any message shows.
        db::Connection connection = common::openConnection();
        // commit is reached only when nothing is missing and execute returned. Otherwise the
        // transaction leaves the scope uncommitted.
        db::Transaction transaction(connection);
        missing = missingFor(connection, named);
        if (!missing) {
            connection.execute(sql);
            transaction.commit();
        }
    }
    if (missing) missing();
    // True only when the insert was executed and committed.
    return !missing;
}

// ---------------------------------------------------------------- load

void DisplayMembers::load()
{
    // Each loader reports its own failure and the next one still runs, so
    // one bad table never leaves the whole window empty.
    const std::pair<void (DisplayMembers::*)(), const char*> loaders[] = {
        {&DisplayMembers::LoadMemberInformation, "The member's details could not be loaded."},
        {&DisplayMembers::LoadAttachmentList, "The member's attachments could not be loaded."},
        {&DisplayMembers::LoadEmployerInformation, "The member's employer could not be loaded."},
        {&DisplayMembers::LoadInterestList, "The member's interests could not be loaded."},
        {&DisplayMembers::LoadPhoneNoteList, "The member's notes could not be loaded."},
        {&DisplayMembers::LoadContributionList, "The member's contributions could not be loaded."},
        {&DisplayMembers::FillEventLists, "The list of events could not be loaded."},
        {&DisplayMembers::LoadMemberEventList, "The member's events could not be loaded."},
    };
    // Each pair holds a loader and the text that guarded reports when it fails. This order is the
    // order in which the tabs are filled.
    for (const auto& [loader, failure] : loaders) {
        bool busy = false;
        platform::guarded(this, lcMembers(), QString::fromLatin1(failure), [&] {
            try {
                (this->*loader)();
            } catch (const db::BusyError&) {
                // A busy error is only noted and thrown on, so guarded still reports it with this
                // loader's text.
                busy = true;
                throw;
            }
        });
        // Another program holds the database: the loaders after this one would
        // meet it too. One message says so, and the user can try again.
        if (busy) break;
    }
}

// ---------------------------------------------------------------- member tab

void DisplayMembers::buildMemberTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    // The frame fills the page; layOutFields below gives it its grid.
    fraMember = frame(page, QStringLiteral("fraMember"), QStringLiteral("Member Information"));
    pageLayout->addWidget(fraMember);

    txtFirstName = textBox(fraMember, QStringLiteral("txtFirstName"));
    txtMiddleName = textBox(fraMember, QStringLiteral("txtMiddleName"));
    txtLastName = textBox(fraMember, QStringLiteral("txtLastName"));
    txtAddressOne = textBox(fraMember, QStringLiteral("txtAddressOne"));
    txtAddressTwo = textBox(fraMember, QStringLiteral("txtAddressTwo"));
    txtCity = textBox(fraMember, QStringLiteral("txtCity"));
    LstState = oneLineList(fraMember, QStringLiteral("LstState"), States());
    txtZip = textBox(fraMember, QStringLiteral("txtZip"));
    txtHomePhone = textBox(fraMember, QStringLiteral("txtHomePhone"));
    txtCellPhone = textBox(fraMember, QStringLiteral("txtCellPhone"));
    txtEMailAddress = textBox(fraMember, QStringLiteral("txtEMailAddress"));
    butEditMember = button(fraMember, QStringLiteral("butEditMember"), QStringLiteral("Update"));
    butCloseMember = closeButton(fraMember, QStringLiteral("butCloseMember"));
    connect(butEditMember, &QPushButton::clicked, this, &DisplayMembers::butEditMember_Click);

    // Six field rows. The three names share row 0, and both address lines and the e-mail box span
    // all three columns.
    layOutFields(fraMember,
                 {{txtFirstName, QStringLiteral("First Name"), 0, 0, 1},
                  {txtMiddleName, QStringLiteral("Middle Name"), 0, 1, 1},
                  {txtLastName, QStringLiteral("Last Name"), 0, 2, 1},
                  {txtAddressOne, QStringLiteral("Address One"), 1, 0, 3},
                  {txtAddressTwo, QStringLiteral("Address Two"), 2, 0, 3},
                  {txtCity, QStringLiteral("City"), 3, 0, 1},
                  {LstState, QStringLiteral("State"), 3, 1, 1},
                  {txtZip, QStringLiteral("Zip"), 3, 2, 1},
                  {txtHomePhone, QStringLiteral("Home Phone Number"), 4, 0, 1},
                  {txtCellPhone, QStringLiteral("Cell Phone Number"), 4, 1, 1},
                  {txtEMailAddress, QStringLiteral("EMail Address"), 5, 0, 3}},
                 common::tabs::commandRow(fraMember, {butEditMember, butCloseMember}));
}

// When no row comes back, the boxes are left as they were and m_memberLoaded stays false. An
// Update then only reports the member as not found.
void DisplayMembers::LoadMemberInformation()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::member(MemberId));
    m_memberLoaded = !rs.eof();
    if (m_memberLoaded) m_memberRow->show(rs);
}

void DisplayMembers::butEditMember_Click()
{
    platform::guarded(this, lcMembers(), QStringLiteral("The member's changes could not be saved."), [this] {
        // Without a loaded member, an Update writes nothing and says so.
        if (!m_memberLoaded) {
            reportMemberNotFound();
            return;
        }
        // Leading blanks of a typed last name are dropped, and a last name
        // under none of the explorer's letters is refused: the member could
        // never be found again.
        const QString lastName = lastnames::typedForm(txtLastName->text());
        // The trimmed form is written back only when it differs, so the box shows the text that
        // will be saved.
        if (lastName != txtLastName->text()) txtLastName->setText(lastName);
        // The changed fields, as indexes into the member row's field list.
        const std::vector<int> changed = m_memberRow->changed();
        // Only a changed last name is checked against the explorer's letters.
        if (std::find(changed.begin(), changed.end(), kLastNameField) != changed.end()) {
            db::Connection connection = common::openConnection();
            const QString refused = lastnames::refusal(connection, lastName);
            // The connection is closed before any refusal is shown.
            connection.close();
            if (!refused.isEmpty()) {
                common::tabs::refuseInput(this, refused);
                return;
            }
        }
        // The tab shows the member only while it is active: one made
        // inactive meanwhile is not found either.
        saveRow({m_memberRow.get(), QStringLiteral("the member's details"), QStringLiteral("MemberInformation"),
                 {{QStringLiteral("MemberId"), MemberId}, {QStringLiteral("Active"), true}},
                 {}},
                memberNotFoundText());
    });
}

bool DisplayMembers::saveRow(common::RowSave save, const QString& notFound)
{
    // saveListRow reports every failing outcome; this method only adds the confirmation that
    // follows a save.
    if (!saveListRow(std::move(save), notFound)) return false;
    platform::message(this, QStringLiteral("Changes have been saved"), platform::kProductName, platform::Buttons::Ok,
                      platform::Icon::Information);
    return true;
}

bool DisplayMembers::saveListRow(common::RowSave save, const QString& notFound, const NamedRow& named)
{
    // Every row this window edits is the member's or filed under the member:
    // it is written only while the member (and the row it names) is there.
    std::function<void()> missing;
    // The callback records what is missing in the local `missing`, captured by reference.
    // saveEditedRows must therefore call it within this call, and the OwnerNotFound case plays the
    // message it chose.
    save.ownerExists = [&](db::Connection& connection) {
        missing = missingFor(connection, named);
        return !missing;
    };
    switch (common::saveEditedRows(this, {save})) {
    case common::SaveOutcome::Saved:
        return true;
    case common::SaveOutcome::OwnerNotFound:
        // Set by ownerExists: the member's message, or the named row's tellGone.
        missing();
        return false;
    case common::SaveOutcome::NotFound:
        platform::message(this, notFound, platform::kProductName, platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    case common::SaveOutcome::Cancelled:
        // A cancelled save says nothing more and counts as not saved.
        break;
    }
    return false;
}

// ---------------------------------------------------------------- employer tab

void DisplayMembers::buildEmployerTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraEmployer = frame(page, QStringLiteral("fraEmployer"), QStringLiteral("Employer Information"));
    pageLayout->addWidget(fraEmployer);

    txtEmployerName = textBox(fraEmployer, QStringLiteral("txtEmployerName"));
    txtEmployerAddressOne = textBox(fraEmployer, QStringLiteral("txtEmployerAddressOne"));
    txtEmployerAddressTwo = textBox(fraEmployer, QStringLiteral("txtEmployerAddressTwo"));
    txtEmployerCity = textBox(fraEmployer, QStringLiteral("txtEmployerCity"));
    LstEmployerState = oneLineList(fraEmployer, QStringLiteral("LstEmployerState"), States());
    txtEmployerZip = textBox(fraEmployer, QStringLiteral("txtEmployerZip"));
    txtEmployerPhoneNumber = textBox(fraEmployer, QStringLiteral("txtEmployerPhoneNumber"));
    txtEmployerExtension = textBox(fraEmployer, QStringLiteral("txtEmployerExtension"));
    txtEmail = textBox(fraEmployer, QStringLiteral("txtEmail"));
    txtWebAddress = textBox(fraEmployer, QStringLiteral("txtWebAddress"));
    butEditEmployer = button(fraEmployer, QStringLiteral("butEditEmployer"), QStringLiteral("Update"));
    butEmployerClose = closeButton(fraEmployer, QStringLiteral("butEmployerClose"));
    connect(butEditEmployer, &QPushButton::clicked, this, &DisplayMembers::butEditEmployer_Click);

    // Seven field rows. Name, both address lines, e-mail and web address span all three columns.
    layOutFields(fraEmployer,
                 {{txtEmployerName, QStringLiteral("Employer Name"), 0, 0, 3},
                  {txtEmployerAddressOne, QStringLiteral("Address One"), 1, 0, 3},
                  {txtEmployerAddressTwo, QStringLiteral("Address Two"), 2, 0, 3},
                  {txtEmployerCity, QStringLiteral("City"), 3, 0, 1},
                  {LstEmployerState, QStringLiteral("State"), 3, 1, 1},
                  {txtEmployerZip, QStringLiteral("Zip"), 3, 2, 1},
                  {txtEmployerPhoneNumber, QStringLiteral("Phone Number"), 4, 0, 1},
                  {txtEmployerExtension, QStringLiteral("Extension"), 4, 1, 1},
                  {txtEmail, QStringLiteral("EMail Address"), 5, 0, 3},
                  {txtWebAddress, QStringLiteral("Web Address"), 6, 0, 3}},
                 common::tabs::commandRow(fraEmployer, {butEditEmployer, butEmployerClose}));
}

void DisplayMembers::LoadEmployerInformation()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::employer(MemberId));
    // With no employer row the boxes show empty. Typing into them later makes the save add a row,
    // as butEditEmployer_Click describes.
    if (rs.eof())
        m_employerRow->showNothing();
    else
        m_employerRow->show(rs);
}

void DisplayMembers::butEditEmployer_Click()
{
    platform::guarded(this, lcMembers(), QStringLiteral("The employer's changes could not be saved."), [this] {
        // A member that had no employer row when the window loaded gets one
        // once something is typed (the save finds the member first). An
        // employer row the window loaded is never written again once it is
        // gone.
        saveRow({m_employerRow.get(), QStringLiteral("the employer's details"), QStringLiteral("EmployerInformation"),
                 {{QStringLiteral("MemberId"), MemberId}}, true},
                QStringLiteral("The member's employer was not found in the database (another window or program has "
                               "deleted it), so nothing was saved."));
    });
}
