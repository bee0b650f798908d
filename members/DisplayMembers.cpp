#include "members/DisplayMembers.h"

#include "common/Controls.h"
#include "common/Database.h"
#include "common/ListTabs.h"
#include "core/CLsDataBaseConnection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "members/EditedRow.h"
#include "members/LastNames.h"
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

using namespace common::controls;

namespace {

// The member row's field that holds the last name.
constexpr int kLastNameField = 2;

// Label-over-box pairs on a grid: each entry takes `span` of the grid's
// columns, starting at `column`, in the given row.
struct Field {
    QWidget* input;
    QString caption;
    int row;
    int column;
    int span;
};

void layOutFields(QGroupBox* frame, const std::vector<Field>& fields, QWidget* buttons)
{
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(platform::twipsToPixels(180));
    grid->setVerticalSpacing(2);
    for (const Field& f : fields) {
        auto* caption = new QLabel(f.caption, frame);
        caption->setBuddy(f.input);
        grid->addWidget(caption, f.row * 2, f.column, 1, f.span);
        grid->addWidget(f.input, f.row * 2 + 1, f.column, 1, f.span);
        grid->setRowMinimumHeight(f.row * 2 + 1, platform::twipsToPixels(420));
    }
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    grid->setRowStretch(100, 1);
    grid->addWidget(buttons, 101, 0, 1, 3);
}

} // namespace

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
    SSTab1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 7px; }"));

    const QStringList captions = {QStringLiteral("Member Information"), QStringLiteral("Employer"),
                                  QStringLiteral("Event"),              QStringLiteral("Contributions"),
                                  QStringLiteral("Attachements"),       QStringLiteral("Interest"),
                                  QStringLiteral("Notes")};
    QList<QWidget*> pages;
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

    m_memberRow = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
        {"FirstName", "First Name", txtFirstName},
        {"MiddleName", "Middle Name", txtMiddleName},
        {"LastName", "Last Name", txtLastName},
        {"AddressOne", "Address One", txtAddressOne},
        {"AddressTwo", "Address Two", txtAddressTwo},
        {"City", "City", txtCity},
        {"State", "State", nullptr, LstState},
        {"HomePhone", "Home Phone Number", txtHomePhone},
        {"CellPhone", "Cell Phone Number", txtCellPhone},
        {"EMailAddress", "EMail Address", txtEMailAddress},
        {"Zip", "Zip", txtZip}});
    m_employerRow = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
        {"Name", "Employer Name", txtEmployerName},
        {"AddressOne", "Address One", txtEmployerAddressOne},
        {"AddressTwo", "Address Two", txtEmployerAddressTwo},
        {"City", "City", txtEmployerCity},
        {"State", "State", nullptr, LstEmployerState},
        {"Zip", "Zip", txtEmployerZip},
        {"PhoneNumber", "Phone Number", txtEmployerPhoneNumber},
        {"Extension", "Extension", txtEmployerExtension},
        {"EmailAddress", "EMail Address", txtEmail},
        {"WebAddress", "Web Address", txtWebAddress}});
}

DisplayMembers::~DisplayMembers() = default;

void DisplayMembers::setMemberIdentification(const QVariant& value)
{
    MemberId = db::wholeNumber(value.toString(), QStringLiteral("The member key")).toLongLong();
}

QPushButton* DisplayMembers::closeButton(QWidget* parent, const QString& name)
{
    QPushButton* b = button(parent, name, QStringLiteral("Close"));
    connect(b, &QPushButton::clicked, this, &DisplayMembers::closeForm);
    return b;
}

void DisplayMembers::attachPopup(QTreeWidget* list, QMenu* menu)
{
    m_popups.insert(list->viewport(), qMakePair(list, menu));
    list->viewport()->installEventFilter(this);
}

bool DisplayMembers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto it = m_popups.constFind(watched);
        if (it != m_popups.constEnd()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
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

void DisplayMembers::runStatement(const QString& sql)
{
    common::runStatement(sql);
}

bool DisplayMembers::memberExists(db::Connection& connection) const
{
    return !connection
                .openRecordset(QStringLiteral("select MemberId from MemberInformation where MemberId = ") + memberKey())
                .eof();
}

bool DisplayMembers::insertUnderMember(const QString& sql)
{
    bool found = false;
    {
        // The check and the insert are one transaction: no delete can come
        // between them. The lock is gone before any message shows.
        db::Connection connection = common::openConnection();
        db::Transaction transaction(connection);
        found = memberExists(connection);
        if (found) {
            connection.execute(sql);
            transaction.commit();
        }
    }
    if (!found) reportMemberNotFound();
    return found;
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
    for (const auto& [loader, failure] : loaders) {
        bool busy = false;
        platform::guarded(this, QString::fromLatin1(failure), [&] {
            try {
                (this->*loader)();
            } catch (const db::BusyError&) {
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

void DisplayMembers::LoadMemberInformation()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(QStringLiteral("SELECT * FROM MemberInformation ")
                                            + QStringLiteral(" WHERE ((MemberInformation.Active=Yes) AND (MemberInformation.MemberId=")
                                            + memberKey() + QStringLiteral("))"));
    m_memberLoaded = !rs.eof();
    if (m_memberLoaded) m_memberRow->show(rs);
}

void DisplayMembers::butEditMember_Click()
{
    platform::guarded(this, QStringLiteral("The member's changes could not be saved."), [this] {
        if (!m_memberLoaded) {
            reportMemberNotFound();
            return;
        }
        // Leading blanks of a typed last name are dropped, and a last name
        // under none of the explorer's letters is refused: the member could
        // never be found again.
        const QString lastName = lastnames::typedForm(txtLastName->text());
        if (lastName != txtLastName->text()) txtLastName->setText(lastName);
        const std::vector<int> changed = m_memberRow->changed();
        if (std::find(changed.begin(), changed.end(), kLastNameField) != changed.end()) {
            db::Connection connection = common::openConnection();
            const QString refused = lastnames::refusal(connection, lastName);
            connection.close();
            if (!refused.isEmpty()) {
                common::tabs::refuseInput(this, refused);
                return;
            }
        }
        saveRow(*m_memberRow,
                {QStringLiteral("the member's details"),
                 QStringLiteral("SELECT * FROM MemberInformation WHERE MemberId = ") + memberKey(),
                 [this](const std::vector<int>& fields) {
                     return QStringLiteral("UPDATE MemberInformation SET ")
                            + m_memberRow->assignments(fields, QStringLiteral("MemberInformation."))
                            + QStringLiteral(" WHERE (MemberInformation.MemberId=") + memberKey() + QStringLiteral(");");
                 },
                 {}});
    });
}

bool DisplayMembers::saveRow(EditedRow& row, const RowSave& save)
{
    const std::vector<int> changed = row.changed();
    QHash<int, QString> storeOver; // field -> the stored text the user chose to store over
    std::vector<int> keep;         // fields whose stored text the user chose to keep
    auto kept = [&](int field) { return std::find(keep.begin(), keep.end(), field) != keep.end(); };
    for (;;) {
        enum class Outcome { Saved, NotFound, Ask } outcome = Outcome::Saved;
        QStringList storedNow;
        std::vector<int> written;
        std::vector<EditedRow::Conflict> conflicts;
        {
            // The row is read and written in one transaction, so nothing can
            // come between; the lock is gone before any message shows.
            db::Connection connection = common::openConnection();
            db::Transaction transaction(connection);
            db::Recordset stored = connection.openRecordset(save.read);
            if (stored.eof()) {
                if (!save.insert || !memberExists(connection)) {
                    outcome = Outcome::NotFound;
                } else {
                    connection.execute(save.insert());
                    transaction.commit();
                    for (int i = 0; i < row.fieldCount(); ++i) {
                        storedNow << row.current(i);
                        written.push_back(i);
                    }
                }
            } else {
                storedNow = row.read(stored);
                for (const EditedRow::Conflict& c : row.conflicts(storedNow))
                    if (!kept(c.field) && storeOver.value(c.field, c.here) != c.stored) conflicts.push_back(c);
                if (!conflicts.empty()) {
                    outcome = Outcome::Ask;
                } else {
                    for (int i : changed)
                        if (!kept(i)) written.push_back(i);
                    if (!written.empty()) connection.execute(save.update(written));
                    transaction.commit();
                    for (int i : written) storedNow[i] = row.current(i);
                }
            }
        }
        if (outcome == Outcome::NotFound) {
            reportMemberNotFound();
            return false;
        }
        if (outcome == Outcome::Saved) {
            row.saved(storedNow, written);
            platform::message(this, QStringLiteral("Changes have been saved"), platform::kProductName,
                              platform::Buttons::Ok, platform::Icon::Information);
            return true;
        }

        QString question = QStringLiteral("Since this window showed %1, another window or program has changed:\n\n")
                               .arg(save.whose);
        for (const EditedRow::Conflict& c : conflicts)
            question += QStringLiteral("%1: now \"%2\", in this window \"%3\"\n")
                            .arg(QLatin1String(row.field(c.field).caption), c.stored, c.here);
        question += QStringLiteral("\nYes: store what this window shows.\n"
                                   "No: keep what is stored for these, and save your other changes.\n"
                                   "Cancel: save nothing.");
        switch (platform::message(this, question, platform::kProductName, platform::Buttons::YesNoCancel,
                                  platform::Icon::Warning)) {
        case platform::Answer::Yes:
            for (const EditedRow::Conflict& c : conflicts) storeOver.insert(c.field, c.stored);
            break;
        case platform::Answer::No:
            for (const EditedRow::Conflict& c : conflicts) keep.push_back(c.field);
            break;
        default:
            return false;
        }
    }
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
    db::Recordset rs = data.CreateRecordset(QStringLiteral("SELECT * FROM EmployerInformation WHERE (MemberId=")
                                            + memberKey() + QStringLiteral(")"));
    if (rs.eof())
        m_employerRow->showNothing();
    else
        m_employerRow->show(rs);
}

void DisplayMembers::butEditEmployer_Click()
{
    platform::guarded(this, QStringLiteral("The employer's changes could not be saved."), [this] {
        // A member without an employer row gets one.
        saveRow(*m_employerRow,
                {QStringLiteral("the employer's details"),
                 QStringLiteral("SELECT * FROM EmployerInformation WHERE (MemberId=") + memberKey() + QStringLiteral(")"),
                 [this](const std::vector<int>& fields) {
                     return QStringLiteral("UPDATE EmployerInformation SET ") + m_employerRow->assignments(fields, QString())
                            + QStringLiteral(" WHERE (MemberId=") + memberKey() + QStringLiteral(");");
                 },
                 [this] {
                     return QStringLiteral("INSERT INTO EmployerInformation (MemberId, ") + m_employerRow->columnList()
                            + QStringLiteral(") values (") + memberKey() + QStringLiteral(", ")
                            + m_employerRow->valueList() + QStringLiteral(")");
                 }});
    });
}
