#include "members/FrmDataBaseExplorer.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Database.h"
#include "common/Letters.h"
#include "db/Sql.h"
#include "members/DisplayMembers.h"
#include "members/Log.h"
#include "members/Statements.h"

#include <QIcon>
#include <QLabel>
#include <QTreeWidget>
#include <memory>

using namespace common::explorer;
namespace letters = common::letters;
namespace statements = members::statements;

namespace {

// The cells of a row that opening a member reads.
enum Cell { Id, Type, FirstName, MiddleName, LastName };

// The member's record window, filled from the row, shown.
void openMember(const QTreeWidgetItem* row)
{
    const QString key = row->text(Id);
    const qint64 memberId = db::wholeNumber(key, QStringLiteral("The member key")).toLongLong();
    auto record = std::make_unique<DisplayMembers>();
    record->MemberId = memberId;
    record->setCaption(QStringLiteral("Corvane Member Information : ") + row->text(FirstName) + QStringLiteral(" ")
                       + row->text(MiddleName) + QStringLiteral(" ") + row->text(LastName));
    record->setMemberIdentification(key);
    record->tag = row->text(Type);
    common::showNew(std::move(record));
}

// The Delete key deletes the selected members, as the toolbar's button does.
const Table kMemberExplorer{
    .noun = "Member", .nouns = "Members", .size = {13830, 8535, 11175}, .deleteKey = true,
    .letterCaption = "Member Explorer : Member's with a last name starting with \"%1\" are displayed.",
    .deleteQuestion = "You are about to delete the selected members\r\nDo you want to proceed?",
    .statements = statements::kExplorer, .open = openMember, .log = lcMembers};

// The users filed under the letters in the administrator's tree: all of them.
const letters::NameColumn kUserLastNames{"Security", "SecurityId", "UserLastName", ""};

} // namespace

FrmDataBaseExplorer::FrmDataBaseExplorer(QWidget* parent) : common::ExplorerForm(kMemberExplorer, parent)
{
    setObjectName(QStringLiteral("FrmDataBaseExplorer"));
}

void FrmDataBaseExplorer::addLetters()
{
    // Only users hang under letters; member letters need no room for a branch.
    TreClassView->setRootIsDecorated(UserLevel >= 99);
    if (UserLevel >= 99)
        loadUsersByLetter();
    else
        ExplorerForm::addLetters();
}

void FrmDataBaseExplorer::loadUsersByLetter()
{
    LblMemberInformation->setText(QStringLiteral("Description"));
    const QIcon letterIcon = folderIcon(false);
    const QIcon userIcon = folderIcon(true);
    const QStringList nodeNames = newLetters(TreClassView);
    // Users are filed as last names are: the few a LIKE cannot judge are
    // read once and added to their letters by key.
    db::Connection connection = common::openConnection();
    const letters::Unusual unusual(connection, kUserLastNames, nodeNames);
    connection.close();
    CLsDataBaseConnection users;
    for (const QString& nodeName : nodeNames) {
        QTreeWidgetItem* letter = addLetterNode(TreClassView, nodeName);
        letter->setIcon(0, letterIcon);

        db::Recordset ur = users.CreateRecordset(statements::usersUnder(nodeName, unusual.missedUnder(nodeName)));
        QList<QTreeWidgetItem*> children;
        for (int n = 0; !ur.eof(); ur.moveNext(), ++n) {
            const QString lastName = ur.text(QStringLiteral("UserLastName"));
            auto* user = new QTreeWidgetItem(QStringList{lastName + QStringLiteral(", ")
                                                         + ur.text(QStringLiteral("UserFirstName")) + QStringLiteral(" ")
                                                         + ur.text(QStringLiteral("UserMiddleName"))});
            user->setData(0, kKeyRole, lastName + QString::number(n));
            user->setData(0, kTagRole, ur.text(QStringLiteral("SecurityId")));
            user->setIcon(0, userIcon);
            children << user;
        }
        letter->addChildren(children);
        ur.close();
        users.DbClose();
    }
    showTotal(0);
}
