#include "members/FrmDataBaseExplorer.h"

#include "common/Artwork.h"
#include "common/BusyCursor.h"
#include "common/CLsDataBaseConnection.h"
#include "common/Database.h"
#include "common/Letters.h"
#include "db/Sql.h"
#include "members/DisplayMembers.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <memory>

using namespace common::explorer;
namespace letters = common::letters;
namespace statements = members::statements;

namespace {

// The names filed under the letters: active members' last names, and in the
// administrator's tree every user's.
const letters::NameColumn kMemberLastNames{"MemberInformation", "MemberId", "LastName", "Active = 1"};
const letters::NameColumn kUserLastNames{"Security", "SecurityId", "UserLastName", ""};

const QString kDeleteMember = QStringLiteral("Delete Member");

// The cells of a row that opening a member reads.
enum Cell { Id, Type, FirstName, MiddleName, LastName };

} // namespace

FrmDataBaseExplorer::FrmDataBaseExplorer(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("FrmDataBaseExplorer"));
    setWindowTitle(QStringLiteral("Corvane Member Explorer"));
    setWindowIcon(common::artwork::windowIcon());
    setSizeTwips(13830, 8535, Measure::Inside);

    buildPanes(*this, this, {.width = 13830,
                                .height = 8535,
                                .listWidth = 11175,
                                .deleteButton = kDeleteMember,
                                .deleteTip = QStringLiteral("Delete the selected members"),
                                .listingCaption = QStringLiteral("Members (Click to Refresh)"),
                                .informationCaption = QStringLiteral("Member Information")});
    connectPanes(*this, {
        .refresh = [this] { LblMemberListing_Click(); },
        .letterChosen = [this] { TreClassView_Click(); },
        .splitterMoved = [this](Qt::MouseButtons buttons, double x) { Picture1_MouseMove(buttons, x); },
        .headerClicked = [this](int column) { LstStudenInformation_ColumnClick(column); },
        .listKeyUp = [this](int key) { LstStudenInformation_KeyUp(key); },
        .rowDoubleClicked = [this](QTreeWidgetItem* row) { LstStudenInformation_DblClick(row); },
        .buttonClicked = [this](const QString& description) { Toolbar1_ButtonClick(description); },
    });
}

FrmDataBaseExplorer::~FrmDataBaseExplorer() = default;

void FrmDataBaseExplorer::resizeEvent(QResizeEvent* event)
{
    common::ChildForm::resizeEvent(event);
    // Only the docked bars follow the window; every other control keeps its
    // place, and its size as far as the window holds it.
    dockBars(*this, this);
    keepPanesInside(*this, this);
}

// ---------------------------------------------------------------- load

void FrmDataBaseExplorer::load()
{
    LoadMemberColumns();
    platform::guarded(this, QStringLiteral("The member tree could not be loaded."), [this] {
        common::BusyCursor wait;
        LoadMemberTree();
        if (LastAddedNode) LastAddedNode->setExpanded(true);
    });
    StatusBar1->start();
}

// ---------------------------------------------------------------- letter tree

void FrmDataBaseExplorer::LoadMemberTree()
{
    // Only users hang under letters; member letters need no room for a branch.
    TreClassView->setRootIsDecorated(UserLevel >= 99);
    if (UserLevel >= 99)
        loadUsersByLetter();
    else
        loadLetterCounts();
}

void FrmDataBaseExplorer::loadLetterCounts()
{
    const QStringList nodeNames = newLetters(TreClassView);
    const qint64 total = addLetterCounts(TreClassView, nodeNames, kMemberLastNames, statements::membersUnder);
    if (!nodeNames.isEmpty()) LastAddedNode = TreClassView->topLevelItem(TreClassView->topLevelItemCount() - 1);
    setListingCaption(LblMemberListing,
                      QStringLiteral("Members - ") + QString::number(total) + QStringLiteral(" (Click to Refresh)"));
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
        LastAddedNode = letter;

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
    setListingCaption(LblMemberListing, QStringLiteral("Members - 0 (Click to Refresh)"));
}

void FrmDataBaseExplorer::rebuildTree()
{
    TreClassView->clear();
    LastAddedNode = nullptr;
    LoadMemberTree();
}

void FrmDataBaseExplorer::LblMemberListing_Click()
{
    platform::guarded(this, QStringLiteral("The member tree could not be refreshed."), [this] { rebuildTree(); });
}

void FrmDataBaseExplorer::TreClassView_Click()
{
    const QTreeWidgetItem* node = selectedNode(TreClassView);
    if (!node) return;
    platform::guarded(this, QStringLiteral("The members could not be listed."), [this, node] {
        setWindowTitle(QStringLiteral("Member Explorer : Member's with a last name starting with \"")
                       + node->data(0, kTagRole).toString() + QStringLiteral("\" are displayed."));
        m_listOrder.letterChosen(node);
        LoadMemberList();
    });
}

double FrmDataBaseExplorer::outerWidthTwips() const
{
    const QMdiSubWindow* frame = subWindow();
    return platform::pixelsToTwips(frame ? frame->width() : frameGeometry().width());
}

void FrmDataBaseExplorer::Picture1_MouseMove(Qt::MouseButtons buttons, double xTwips)
{
    platform::silently(lcMembers(), [&] { dragSplitter(*this, buttons, xTwips, outerWidthTwips()); });
}

// ---------------------------------------------------------------- member list

void FrmDataBaseExplorer::LoadMemberColumns()
{
    setColumns(LstStudenInformation, statements::kMemberListColumns);
}

void FrmDataBaseExplorer::LoadMemberList()
{
    const QTreeWidgetItem* node = selectedNode(TreClassView);
    const QString prefix = node ? node->data(0, kTagRole).toString() : QString();
    if (prefix.isEmpty()) return;

    // The members under the prefix: those its LIKE finds, and the few whose
    // last names a LIKE cannot judge.
    const QList<qint64> missed = letters::missedUnder(kMemberLastNames, prefix);

    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(statements::memberList(prefix, missed, m_listOrder.sortClause()));
    fillList(LstStudenInformation, rs, statements::kMemberListColumns);
    rs.close();
    data.DbClose();
}

void FrmDataBaseExplorer::LstStudenInformation_ColumnClick(int column)
{
    platform::silently(lcMembers(), [this, column] {
        if (m_listOrder.headerClicked(column)) LoadMemberList();
    });
}

void FrmDataBaseExplorer::Toolbar1_ButtonClick(const QString& description)
{
    if (description != kDeleteMember) return;
    platform::guarded(this, QStringLiteral("The selected members could not be deleted."),
                      [this] { DeleteSelectedMembers(); });
}

void FrmDataBaseExplorer::DeleteSelectedMembers()
{
    if (!deleteSelectedRows(this, LstStudenInformation, QStringLiteral("member"),
                            QStringLiteral("You are about to delete the selected members\r\nDo you want to proceed?"),
                            statements::memberDelete,
                            QStringLiteral("The member key")))
        return;
    LoadMemberList();
    rebuildTree();
    m_listOrder.rowsDeleted();
}

void FrmDataBaseExplorer::LstStudenInformation_KeyUp(int key)
{
    platform::openingWindows(this, lcMembers(), [this, key] {
        if (key == Qt::Key_Delete)
            DeleteSelectedMembers();
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            forEachSelectedRow(this, LstStudenInformation, QStringLiteral("member"),
                               [this](const QTreeWidgetItem* row) { openMember(row); });
    });
}

void FrmDataBaseExplorer::LstStudenInformation_DblClick(QTreeWidgetItem* row)
{
    if (!row || LstStudenInformation->topLevelItemCount() == 0) return;
    platform::guarded(this, QStringLiteral("The member could not be opened."), [this, row] { openMember(row); });
}

void FrmDataBaseExplorer::openMember(const QTreeWidgetItem* row)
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
