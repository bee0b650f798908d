/*
 * Builds the window that adds a user or edits one, and writes to the Security table. Each box that
 * maps to a column carries that column name in a "tag" property. addUser walks textBoxes and
 * writes each tagged box, putting a fresh hash in place of the password. Edit mode goes through an
 * EditedRow built over the four name and e-mail boxes only. UserId must be set before load, which
 * then switches to edit mode. Save closes the window only when the save went through.
 */
#include "core/frmNewUser.h"

#include "common/BusyCursor.h"
#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/EditedRow.h"
#include "core/Log.h"
#include "core/Passwords.h"
#include "core/Statements.h"
#include "db/Sql.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

using namespace common::controls;

namespace {

// Read back by the EditedRow fields and by addUser. A box without this property is written
// nowhere.
const char* const kColumn = "tag"; // the column a text box is written to on add
const QString kPasswordColumn = QStringLiteral("UserPassword");
const QString kUserNameColumn = QStringLiteral("UserName");

// left(1) of an empty text is empty, so a missing name adds nothing to a generated user name.
QString firstCharacter(const QString& text) { return text.left(1); }

// An empty name box stores no name at all, as a user without a middle name
// has none.
QVariant nameValue(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

} // namespace

frmNewUser::frmNewUser(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("frmNewUser"));
    setWindowTitle(QStringLiteral("Corvane Add New User"));
    // The window keeps one size whatever the user does.
    setSizeTwips(8730, 6135, Measure::Outside, Sizing::Fixed);

    Frame1 = frame(this, QStringLiteral("Frame1"), QStringLiteral("Personal Information"));
    lblFirstName = label(Frame1, QStringLiteral("lblFirstName"), QStringLiteral("First Name"));
    txtFirstName = textBox(Frame1, QStringLiteral("txtFirstName"));
    lblMiddleName = label(Frame1, QStringLiteral("lblMiddleName"), QStringLiteral("Middle Name"));
    txtMiddleName = textBox(Frame1, QStringLiteral("txtMiddleName"));
    lblLastName = label(Frame1, QStringLiteral("lblLastName"), QStringLiteral("Last Name"));
    txtLastName = textBox(Frame1, QStringLiteral("txtLastName"));
    lblEMailAddress = label(Frame1, QStringLiteral("lblEMailAddress"), QStringLiteral("E-Mail Address"));
    txtEMailAddress = textBox(Frame1, QStringLiteral("txtEMailAddress"));
    lblUserName = label(Frame1, QStringLiteral("lblUserName"), QStringLiteral("User Name"));
    txtUserName = textBox(Frame1, QStringLiteral("txtUserName"));
    lblPassword = label(Frame1, QStringLiteral("lblPassword"), QStringLiteral("Password"));
    txtPassword = textBox(Frame1, QStringLiteral("txtPassword"));
    lblPasswordRedtyped = label(Frame1, QStringLiteral("lblPasswordRedtyped"), QStringLiteral("Password Retyped"));
    txtPasswordRetypes = textBox(Frame1, QStringLiteral("txtPasswordRetypes"));
    lblGeneratedPassword = label(Frame1, QStringLiteral("lblGeneratedPassword"), QString());
    CmdUserName = button(Frame1, QStringLiteral("CmdUserName"), QStringLiteral("Generate User Name"));
    CmdPassword = button(Frame1, QStringLiteral("CmdPassword"), QStringLiteral("Generate Password"));
    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("Save"));
    cmdClear = button(this, QStringLiteral("cmdClear"), QStringLiteral("Clear"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));

    // Only these six boxes get a column. txtPasswordRetypes has none, so addUser skips it.
    txtFirstName->setProperty(kColumn, QStringLiteral("UserFirstName"));
    txtMiddleName->setProperty(kColumn, QStringLiteral("UserMiddleName"));
    txtLastName->setProperty(kColumn, QStringLiteral("UserLastName"));
    txtEMailAddress->setProperty(kColumn, QStringLiteral("UserEMailAddress"));
    txtUserName->setProperty(kColumn, kUserNameColumn);
    txtPassword->setProperty(kColumn, kPasswordColumn);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPasswordRetypes->setEchoMode(QLineEdit::Password);
    // The generated password is told to the user here, so it can be copied.
    lblGeneratedPassword->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont shown = lblGeneratedPassword->font();
    shown.setBold(true);
    lblGeneratedPassword->setFont(shown);

    auto* grid = new QGridLayout(Frame1);
    grid->setHorizontalSpacing(platform::twipsToPixels(150));
    grid->setVerticalSpacing(platform::twipsToPixels(270));
    // Each row pairs a caption with its box. The loop makes the caption the box's buddy and places
    // both in one grid row.
    const struct {
        QLabel* caption;
        QLineEdit* box;
    } rows[] = {{lblFirstName, txtFirstName},   {lblMiddleName, txtMiddleName},
                {lblLastName, txtLastName},     {lblEMailAddress, txtEMailAddress},
                {lblUserName, txtUserName},     {lblPassword, txtPassword},
                {lblPasswordRedtyped, txtPasswordRetypes}};
    int row = 0;
    for (const auto& r : rows) {
        r.caption->setBuddy(r.box);
        grid->addWidget(r.caption, row, 0);
        grid->addWidget(r.box, row, 1);
        ++row;
    }
    // Both generate buttons take the width the longer caption needs.
    const int generateWidth = std::max(CmdUserName->sizeHint().width(), CmdPassword->sizeHint().width())
        + platform::twipsToPixels(180);
    CmdUserName->setMinimumWidth(generateWidth);
    CmdPassword->setMinimumWidth(generateWidth);
    // The generate buttons sit in the third column, beside the user name and password rows (4 and
    // 5). The generated password sits beside the retype row (6).
    grid->addWidget(CmdUserName, 4, 2);
    grid->addWidget(CmdPassword, 5, 2);
    grid->addWidget(lblGeneratedPassword, 6, 2);
    grid->setColumnStretch(1, 1);
    // Row 7, after the seven box rows, takes all the spare height, so the rows stay packed at the
    // top of the frame.
    grid->setRowStretch(row, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOK, cmdClear, cmdCancel}) {
        b->setMinimumWidth(platform::twipsToPixels(1215));
        buttons->addWidget(b);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1, 1);
    outer->addLayout(buttons);

    // The tab order goes down the boxes, then the generate buttons, then the window's buttons.
    chainTabOrder({txtFirstName, txtMiddleName, txtLastName, txtEMailAddress,
                   txtUserName, txtPassword, txtPasswordRetypes, CmdUserName,
                   CmdPassword, cmdOK, cmdClear, cmdCancel});

    using common::EditedRow;
    // Every field is given nameValue, the same empty-to-null mapping that addUser applies to the
    // names.
    auto field = [](QLabel* caption, QLineEdit* box) {
        EditedRow::Field f = EditedRow::box(box->property(kColumn).toString(), caption->text(), box);
        f.value = nameValue;
        return f;
    };
    // Only the names and the e-mail address are fields, so saving this row never touches the user
    // name or the password.
    m_user = std::make_unique<EditedRow>(
        std::vector<EditedRow::Field>{field(lblFirstName, txtFirstName), field(lblMiddleName, txtMiddleName),
                                      field(lblLastName, txtLastName), field(lblEMailAddress, txtEMailAddress)});

    connect(cmdOK, &QPushButton::clicked, this, &frmNewUser::cmdOK_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmNewUser::cmdClear_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewUser::closeForm);
    connect(CmdUserName, &QPushButton::clicked, this, &frmNewUser::CmdUserName_Click);
    connect(CmdPassword, &QPushButton::clicked, this, &frmNewUser::CmdPassword_Click);
}

frmNewUser::~frmNewUser() = default;

QList<QLineEdit*> frmNewUser::textBoxes() const
{
    return {txtFirstName, txtMiddleName, txtLastName, txtEMailAddress, txtUserName, txtPassword, txtPasswordRetypes};
}

void frmNewUser::load()
{
    // An empty UserId leaves the window as it was built: add mode.
    if (UserId.isEmpty()) return;

    FormMode = QStringLiteral("Edit");
    cmdClear->hide();
    cmdOK->setText(QStringLiteral("Update"));
    CmdUserName->hide();
    CmdPassword->hide();
    lblPasswordRedtyped->hide();
    txtPasswordRetypes->hide();
    lblGeneratedPassword->hide();
    // The user name is shown but cannot be edited, and the password box stays empty.
    txtUserName->setEnabled(false);
    txtPassword->setEnabled(false);

    platform::guarded(this, lcCore(), QStringLiteral("The user could not be read."), [this] {
        CLsDataBaseConnection connection;
        db::Recordset rs = connection.CreateRecordset(
            core::statements::user(db::wholeNumber(UserId, QStringLiteral("The user key")).toLongLong()));
        // When no row is found, the window stays in edit mode with empty boxes after the message.
        if (rs.eof()) {
            connection.DbClose();
            platform::message(this, QStringLiteral("The user was not found."), platform::kProgramTitle);
            return;
        }
        setWindowTitle(QStringLiteral("User Information for ") + rs.text(QStringLiteral("UserFirstName"))
                       + QLatin1Char(' ') + rs.text(QStringLiteral("UserMiddleName")) + QLatin1Char(' ')
                       + rs.text(QStringLiteral("UserLastName")));
        // The password is kept only as a hash: edit mode shows none.
        m_user->show(rs);
        // The user name is not an EditedRow field, so it is filled in here by hand.
        txtUserName->setText(rs.text(kUserNameColumn));
        rs.close();
        connection.DbClose();
    });
}

void frmNewUser::cmdOK_Click()
{
    bool saved = false;
    platform::guarded(this, lcCore(), QStringLiteral("The user could not be saved."), [&] {
        // Edit mode skips the checks below, because the boxes they read are hidden or disabled
        // there.
        if (FormMode == QLatin1String("Edit")) {
            saved = updateUser();
            return;
        }
        const auto refuse = [this](const QString& text) { platform::message(this, text, platform::kProgramTitle); };
        // The checks run in this order and stop at the first failure, leaving the window open with
        // its text.
        if (txtPassword->text().isEmpty()) return refuse(QStringLiteral("Invalid Password"));
        if (txtPasswordRetypes->text().isEmpty()) return refuse(QStringLiteral("Invalid password confirmation"));
        if (txtUserName->text().isEmpty()) return refuse(QStringLiteral("User Name can not be null"));
        if (txtPassword->text() != txtPasswordRetypes->text()) return refuse(QStringLiteral("The passwords do not match"));
        addUser();
        // Reached only when addUser returns. If it throws, saved stays false and the window stays
        // open.
        saved = true;
    });
    if (saved) closeForm();
}

void frmNewUser::addUser()
{
    // Hashing takes a moment, by design; it is done before the table is
    // touched.
    common::BusyCursor wait;
    const QString passwordHash = core::passwords::hash(txtPassword->text());
    CLsDataBaseConnection connection;
    // kUsers selects every row. addNew appends one, and updateBatch writes it.
    db::Recordset rs = connection.CreateRecordset(core::statements::kUsers);
    rs.addNew();
    for (QLineEdit* box : textBoxes()) {
        const QString column = box->property(kColumn).toString();
        // The retype box has no column and is skipped here.
        if (column.isEmpty()) continue;
        if (column == kPasswordColumn)
            rs.setValue(column, passwordHash);
        else if (column == kUserNameColumn)
            rs.setValue(column, box->text());
        else
            rs.setValue(column, nameValue(box->text()));
    }
    rs.updateBatch();
    rs.close();
    connection.DbClose();
}

bool frmNewUser::updateUser()
{
    // User name and password are never written here.
    const qlonglong key = db::wholeNumber(UserId, QStringLiteral("The user key")).toLongLong();
    // saveEditedRow is given the EditedRow, the Security table and the SecurityId key. The lambda
    // reports a missing row. The bool it returns decides whether cmdOK_Click closes the window.
    return common::saveEditedRow(
        this, {m_user.get(), QStringLiteral("the user"), QStringLiteral("Security"), {{QStringLiteral("SecurityId"), key}}, {}},
        [this] {
            platform::message(this, QStringLiteral("The user was not found. Nothing was saved."), platform::kProgramTitle);
        });
}

void frmNewUser::CmdUserName_Click()
{
    // For "Ann", "B" and "Smith" this gives "ABSmith"; with no middle name it gives "ASmith".
    txtUserName->setText(firstCharacter(txtFirstName->text()) + firstCharacter(txtMiddleName->text())
                         + txtLastName->text());
}

QString frmNewUser::generatedPassword(core::Randomizer& random, const QString& lastName)
{
    // upTo(9000) gives 1 to 9000: one to four digits.
    QString password = QString::number(random.upTo(9000));
    if (!lastName.isEmpty()) {
        // Drawn against the starting length, so a four-digit number gets one to four letters.
        const int insertions = random.upTo(int(password.size()));
        for (int n = 0; n < insertions; ++n) {
            // letter is 1-based, hence at(letter - 1).
            const int letter = random.upTo(int(lastName.size()));
            // after runs from 1 to the current length, which grows with each letter, so nothing is
            // inserted before the first digit. Example: 4501 with "Lee", letter 3 and after 1
            // gives 4e501.
            const int after = random.upTo(int(password.size()));
            password.insert(after, lastName.at(letter - 1));
        }
    }
    return password;
}

void frmNewUser::CmdPassword_Click()
{
    // Seeded from the desktop clock's milliseconds, so two clicks within the same millisecond give
    // the same password.
    core::Randomizer random = core::Randomizer::fromClock();
    const QString password = generatedPassword(random, txtLastName->text());
    txtPassword->setText(password);
    // Both boxes get the password, so the match check in cmdOK_Click passes without retyping.
    txtPasswordRetypes->setText(password);
    lblGeneratedPassword->setText(password);
}

void frmNewUser::cmdClear_Click()
{
    // Clears all seven boxes, the retype box included, and the shown generated password.
    for (QLineEdit* box : textBoxes()) box->clear();
    lblGeneratedPassword->clear();
}
