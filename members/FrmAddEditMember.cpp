/*
 * Builds the window that adds a new member, with member, employer and interest tabs placed by
 * fixed twip positions. Interests are only collected in the list until the form is saved. Save
 * checks the last name, then writes the member row, an employer row under the new member's key and
 * one row per listed interest inside a single transaction. It closes the window only when that
 * succeeds. frmAddInterest is a small separate window whose boxes are laid out by layouts rather
 * than fixed positions.
 */
#include "members/FrmAddEditMember.h"

#include "common/Controls.h"
#include "common/Database.h"
#include "common/ListTabs.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "members/DisplayMembers.h"
#include "members/LastNames.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Platform.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

using namespace common::controls;

namespace {

// A box and its caption above it: left, top and width of the box in twips
// within its frame; the caption stands 240 twips higher.
struct Place {
    QWidget* box;
    QString caption;
    double left, top, width;
};

// Places each box and a caption label above it. For example, a box at left 300, top 660, width
// 2775 gets its caption at left 300, top 420, 2775 wide and 240 high. Each caption is named after
// its box plus "Label" and made its buddy.
void placeFields(QGroupBox* frame, const std::vector<Place>& places)
{
    for (const Place& p : places) {
        // The desktop's style may need a little more height than the design.
        const double height = std::max(315.0, platform::pixelsToTwips(p.box->sizeHint().height()));
        platform::placeTwips(p.box, p.left, p.top, p.width, height);
        QLabel* caption = label(frame, p.box->objectName() + QStringLiteral("Label"), p.caption);
        platform::placeTwips(caption, p.left, p.top - 240, p.width, 240);
        caption->setBuddy(p.box);
    }
}

} // namespace

// Creates all three tabs, then the Save and Close buttons, then the tab order and connections. It
// opens on the first tab with the interest tab in list mode.
FrmAddEditMember::FrmAddEditMember(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("FrmAddEditMember"));
    setWindowTitle(QStringLiteral("Corvane Add/Edit Member Infromation"));
    setSizeTwips(10725, 6615, Measure::Inside, Sizing::Fixed);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    platform::placeTwips(SSTab1, 120, 120, 10515, 5955);

    // Member Information
    fraMember = addTab(QStringLiteral("Member Information"), QStringLiteral("fraMember"),
                       QStringLiteral("Member Infromation"));
    txtMemberFirstName = textBox(fraMember, QStringLiteral("txtMemberFirstName"));
    txtMemberMiddleName = textBox(fraMember, QStringLiteral("txtMemberMiddleName"));
    txtMemberLastName = textBox(fraMember, QStringLiteral("txtMemberLastName"));
    txtMemberAddressOne = textBox(fraMember, QStringLiteral("txtMemberAddressOne"));
    txtMemberAddressTwo = textBox(fraMember, QStringLiteral("txtMemberAddressTwo"));
    txtCity = textBox(fraMember, QStringLiteral("txtCity"));
    LstState = oneLineList(fraMember, QStringLiteral("LstState"), DisplayMembers::States());
    txtMemberZip = textBox(fraMember, QStringLiteral("txtMemberZip"));
    txtMemberHomePhone = textBox(fraMember, QStringLiteral("txtMemberHomePhone"));
    txtMemberCellPhone = textBox(fraMember, QStringLiteral("txtMemberCellPhone"));
    txtMemberWorkExtension = textBox(fraMember, QStringLiteral("txtMemberWorkExtension"));
    txtMemberEmail = textBox(fraMember, QStringLiteral("txtMemberEmail"));
    // Rows sit 600 twips apart (660, 1260, 1860 and so on), with the phone row 660 below the city
    // row, leaving 240 above each box for its caption.
    placeFields(fraMember, {
                               {txtMemberFirstName, QStringLiteral("First Name"), 300, 660, 2775},
                               {txtMemberMiddleName, QStringLiteral("Middle Name"), 3240, 660, 2835},
                               {txtMemberLastName, QStringLiteral("Last Name"), 6240, 660, 2895},
                               {txtMemberAddressOne, QStringLiteral("Address One"), 300, 1260, 8835},
                               {txtMemberAddressTwo, QStringLiteral("Address Two"), 300, 1860, 8835},
                               {txtCity, QStringLiteral("City"), 300, 2460, 2835},
                               {LstState, QStringLiteral("State"), 3300, 2460, 2835},
                               {txtMemberZip, QStringLiteral("Zip"), 6300, 2460, 2835},
                               {txtMemberHomePhone, QStringLiteral("Home Phone"), 300, 3120, 2835},
                               {txtMemberCellPhone, QStringLiteral("Cell Phone"), 3300, 3120, 2835},
                               {txtMemberWorkExtension, QStringLiteral("Work Phone"), 6300, 3120, 2835},
                               {txtMemberEmail, QStringLiteral("EMail Address"), 300, 3720, 8835},
                           });

    // Employer Information
    fraEmployer = addTab(QStringLiteral("Employer Information"), QStringLiteral("fraEmployer"),
                         QStringLiteral("Employer Infromation"));
    txtEmployerName = textBox(fraEmployer, QStringLiteral("txtEmployerName"));
    txtEmployerAddressOne = textBox(fraEmployer, QStringLiteral("txtEmployerAddressOne"));
    txtEmployerAddressTwo = textBox(fraEmployer, QStringLiteral("txtEmployerAddressTwo"));
    txtEmployerCity = textBox(fraEmployer, QStringLiteral("txtEmployerCity"));
    LstEmployerState = oneLineList(fraEmployer, QStringLiteral("LstEmployerState"), DisplayMembers::States());
    txtEmployerZip = textBox(fraEmployer, QStringLiteral("txtEmployerZip"));
    txtEmployerMainPhone = textBox(fraEmployer, QStringLiteral("txtEmployerMainPhone"));
    txtEmployerExtension = textBox(fraEmployer, QStringLiteral("txtEmployerExtension"));
    txtEmployerCellPhone = textBox(fraEmployer, QStringLiteral("txtEmployerCellPhone"));
    txtEmployerEmail = textBox(fraEmployer, QStringLiteral("txtEmployerEmail"));
    placeFields(fraEmployer, {
                                 {txtEmployerName, QStringLiteral("Employer Name"), 300, 660, 8775},
                                 {txtEmployerAddressOne, QStringLiteral("Address One"), 300, 1260, 8835},
                                 {txtEmployerAddressTwo, QStringLiteral("Address Two"), 300, 1860, 8835},
                                 {txtEmployerCity, QStringLiteral("City"), 300, 2460, 2835},
                                 {LstEmployerState, QStringLiteral("State"), 3300, 2460, 2835},
                                 {txtEmployerZip, QStringLiteral("Zip"), 6360, 2460, 2835},
                                 {txtEmployerMainPhone, QStringLiteral("Main Phone"), 300, 3120, 2835},
                                 {txtEmployerExtension, QStringLiteral("Extension"), 3300, 3120, 2895},
                                 {txtEmployerCellPhone, QStringLiteral("Cell Phone"), 6360, 3120, 2835},
                                 {txtEmployerEmail, QStringLiteral("EMail Address"), 300, 3720, 8835},
                             });

    // Interest
    fraInterest = addTab(QStringLiteral("Interest"), QStringLiteral("fraInterest"), QStringLiteral("Member's Intereest"));
    lstInterest = reportList(fraInterest, QStringLiteral("lstInterest"));
    // The interest column is 2880 wide, and the description stretches over the rest of the list.
    setColumns(lstInterest, {QStringLiteral("Interest"), QStringLiteral("Description")}, {2880, 0});
    lstInterest->header()->setStretchLastSection(true);
    // The list covers the same area as the entry label and boxes, which is why show and hide
    // switch between the two modes.
    platform::placeTwips(lstInterest, 120, 300, 9855, 4335);
    lblInterest = label(fraInterest, QStringLiteral("lblInterest"), QStringLiteral("Interest"));
    platform::placeTwips(lblInterest, 180, 300, 1575, 375);
    txtInterest = textBox(fraInterest, QStringLiteral("txtInterest"));
    platform::placeTwips(txtInterest, 1860, 300, 8115, 375);
    lblInterest->setBuddy(txtInterest);
    lblInterestDescription =
        label(fraInterest, QStringLiteral("lblInterestDescription"), QStringLiteral("Interest Description"));
    platform::placeTwips(lblInterestDescription, 120, 720, 1695, 375);
    lblInterestDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInterestDescription->setWordWrap(true);
    txtInterestDescription = multiLineBox(fraInterest, QStringLiteral("txtInterestDescription"));
    platform::placeTwips(txtInterestDescription, 1860, 720, 8115, 3855);
    lblInterestDescription->setBuddy(txtInterestDescription);
    cmdAddInterest = button(fraInterest, QStringLiteral("cmdAddInterest"), QStringLiteral("Add Interest"));
    // This is the list-mode spot for the button. Entry mode moves it left so that it sits beside
    // Cancel.
    platform::placeTwips(cmdAddInterest, 4635, 4680, 1455, 375);
    CMdInterestCancel = button(fraInterest, QStringLiteral("CMdInterestCancel"), QStringLiteral("Cancel"));
    platform::placeTwips(CMdInterestCancel, 5445, 4680, 1455, 375);
    // The description label gets the lines its caption needs in this font.
    lblInterestDescription->resize(lblInterestDescription->width(),
                                   std::max(lblInterestDescription->height(),
                                            lblInterestDescription->heightForWidth(lblInterestDescription->width())));

    // Save and Close belong to the window itself, below the tab control, so they are visible on
    // every tab.
    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("Save"));
    platform::placeTwips(Command1, 3675, 6180, 1515, 375);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("Close"));
    platform::placeTwips(Command2, 5655, 6180, 1395, 375);

    // Tab moves through all three tabs' controls in this order, ending at Save and Close.
    chainTabOrder({
        txtMemberFirstName, txtMemberMiddleName, txtMemberLastName, txtMemberAddressOne, txtMemberAddressTwo,
        txtCity, LstState, txtMemberZip, txtMemberHomePhone, txtMemberCellPhone, txtMemberWorkExtension,
        txtMemberEmail, txtEmployerName, txtEmployerAddressOne, txtEmployerAddressTwo, txtEmployerCity,
        LstEmployerState, txtEmployerZip, txtEmployerMainPhone, txtEmployerExtension, txtEmployerCellPhone,
        txtEmployerEmail, lstInterest, txtInterest, txtInterestDescription, cmdAddInterest, CMdInterestCancel,
        Command1, Command2});

    connect(cmdAddInterest, &QPushButton::clicked, this, &FrmAddEditMember::cmdAddInterest_Click);
    connect(CMdInterestCancel, &QPushButton::clicked, this, &FrmAddEditMember::showInterestList);
    connect(Command1, &QPushButton::clicked, this, &FrmAddEditMember::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmAddEditMember::closeForm);

    showInterestList();
    SSTab1->setCurrentIndex(0);
}

FrmAddEditMember::~FrmAddEditMember() = default;

QGroupBox* FrmAddEditMember::addTab(const QString& caption, const QString& frameName, const QString& frameCaption)
{
    // Each tab page holds one group box that fills it within margins of 90, 60, 90 and 90 twips.
    // The controls of that tab go into the returned box.
    auto* page = new QWidget;
    page->setObjectName(frameName + QStringLiteral("Page"));
    SSTab1->addTab(page, caption);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(platform::twipsToPixels(90), platform::twipsToPixels(60), platform::twipsToPixels(90),
                               platform::twipsToPixels(90));
    QGroupBox* f = frame(page, frameName, frameCaption);
    layout->addWidget(f);
    return f;
}

// ---------------------------------------------------------------- interests

void FrmAddEditMember::showInterestEntry()
{
    // Hides the list and shows the entry boxes and Cancel. It relabels the add button as Save and
    // focuses the interest box.
    common::tabs::setShown({lstInterest}, false);
    common::tabs::setShown({lblInterest, txtInterest, lblInterestDescription, txtInterestDescription, CMdInterestCancel},
                           true);
    cmdAddInterest->setText(QStringLiteral("Save"));
    // At 3825 the button ends at 3825 + 1455 = 5280, leaving 165 twips before Cancel at 5445.
    cmdAddInterest->move(platform::twipsToPixels(3825), cmdAddInterest->y());
    txtInterest->setFocus();
}

void FrmAddEditMember::showInterestList()
{
    // Back to list mode: the entry boxes and Cancel are hidden, the button returns to 4635 with
    // its first label, and the boxes are emptied.
    common::tabs::setShown({lblInterest, txtInterest, lblInterestDescription, txtInterestDescription, CMdInterestCancel},
                           false);
    cmdAddInterest->setText(QStringLiteral("Add Interest"));
    cmdAddInterest->move(platform::twipsToPixels(4635), cmdAddInterest->y());
    txtInterest->clear();
    txtInterestDescription->clear();
    common::tabs::setShown({lstInterest}, true);
}

void FrmAddEditMember::cmdAddInterest_Click()
{
    // The mode is whether the description box is shown.
    if (txtInterestDescription->isHidden()) {
        showInterestEntry();
        return;
    }
    // The same button opens the entry area and then adds, and an empty interest is refused while
    // entry mode stays open.
    if (txtInterest->text().isEmpty()) {
        common::tabs::refuseInput(this, QStringLiteral("Invalid Interest"));
        return;
    }
    // The row goes only into the list, without a key. Its two cells are what Save writes later.
    addRow(lstInterest, {txtInterest->text(), txtInterestDescription->toPlainText()});
    showInterestList();
}

// ---------------------------------------------------------------- save

void FrmAddEditMember::Command1_Click()
{
    // Without a first and a last name, Save does nothing and shows no message.
    if (txtMemberFirstName->text().isEmpty() || txtMemberLastName->text().isEmpty()) return;

    const bool saved = common::tabs::attempt(
        this, lcMembers(), QStringLiteral("The new member could not be saved."), [this] {
        // The adjusted last name is used both for the refusal check and in the insert.
        const QString lastName = lastnames::typedForm(txtMemberLastName->text());
        db::Connection connection = common::openConnection();
        // A member whose last name has no letter in the explorer could never
        // be found again.
        const QString refused = lastnames::refusal(connection, lastName);
        if (!refused.isEmpty()) {
            // The connection is closed before the refusal is shown, and the window stays open.
            connection.close();
            common::tabs::refuseInput(this, refused);
            return false;
        }
        // The member, the employer and the interests are written together or
        // not at all.
        {
            db::Transaction transaction(connection);
            connection.execute(members::statements::memberInsert(
                {txtMemberFirstName->text(), txtMemberMiddleName->text(), lastName, txtMemberAddressOne->text(),
                 txtMemberAddressTwo->text(), txtCity->text(), chosenText(LstState), txtMemberZip->text(),
                 txtMemberHomePhone->text(), txtMemberCellPhone->text(), txtMemberEmail->text()}));
            // The key of the row just written, never a look-up by its values.
            const qint64 member = connection.lastInsertedKey();
            // The new key is also kept as text in m_memberId.
            m_memberId = QString::number(member);

            // The values follow employerInsert's order, which differs from the boxes': state and
            // extension come last.
            connection.execute(members::statements::employerInsert(
                member, {txtEmployerName->text(), txtEmployerAddressOne->text(), txtEmployerAddressTwo->text(),
                         txtEmployerCity->text(), txtEmployerZip->text(), txtEmployerMainPhone->text(),
                         txtEmployerEmail->text(), chosenText(LstEmployerState), txtEmployerExtension->text()}));

            // Each listed row's interest and description cells become one row under the new
            // member.
            for (int i = 0; i < lstInterest->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = lstInterest->topLevelItem(i);
                connection.execute(members::statements::interestInsert(member, row->text(0), row->text(1)));
            }
            transaction.commit();
        }
        // The connection is closed once the transaction's scope has ended.
        connection.close();
        return true;
    });
    // A refused or failed save leaves the window open with everything typed.
    if (saved) closeForm();
}

// ---------------------------------------------------------------- frmAddInterest

frmAddInterest::frmAddInterest(QWidget* parent) : common::ChildForm(parent)
{
    // Sets up a fixed-size window holding one framed interest box, a wrapping description box and
    // two buttons.
    setObjectName(QStringLiteral("frmAddInterest"));
    setWindowTitle(QStringLiteral("Corvane Member's Interest"));
    setSizeTwips(3540, 4695, Measure::Inside, Sizing::Fixed);

    Frame1 = frame(this, QStringLiteral("Frame1"), QStringLiteral("Member Interest"));
    txtInterestName = textBox(Frame1, QStringLiteral("txtInterestName"));
    txtInterestDescription = multiLineBox(Frame1, QStringLiteral("txtInterestDescription"));
    // The description wraps at the box's width, with scroll bars only when the text needs them.
    txtInterestDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtInterestDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtInterestDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Command1 = button(Frame1, QStringLiteral("Command1"), QStringLiteral("Add"));
    Command2 = button(Frame1, QStringLiteral("Command2"), QStringLiteral("Cancel"));

    auto* fields = new QVBoxLayout(Frame1);
    QLabel* interest = label(Frame1, QStringLiteral("lblInterestName"), QStringLiteral("Interest"));
    interest->setBuddy(txtInterestName);
    QLabel* description = label(Frame1, QStringLiteral("lblDescription"), QStringLiteral("Description"));
    description->setBuddy(txtInterestDescription);
    fields->addWidget(interest);
    fields->addWidget(txtInterestName);
    fields->addWidget(description);
    fields->addWidget(txtInterestDescription, 1);
    // The buttons belong to the frame, side by side below the boxes.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    fields->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1, 1);

    // "Add" has nothing to do.
    connect(Command2, &QPushButton::clicked, this, &frmAddInterest::closeForm);
}
