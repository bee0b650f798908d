#include "members/FrmDataBaseExplorer.h"

#include "common/Artwork.h"
#include "common/BusyCursor.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/StatusBar.h"
#include "core/CLsDataBaseConnection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "members/DisplayMembers.h"
#include "members/LastNames.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

const QString kDeleteMember = QStringLiteral("Delete Member");
const QString kNodeKeyPrefix = QStringLiteral("ClientManager");

// The list's columns: header text, the field its header sorts by, and the
// result column it shows.
struct ListColumn {
    const char* header;
    const char* sortField;
    const char* field;
};
const ListColumn kListColumns[] = {
    {"Member Id", "MemberId", "MemberId"},       {"Member Type", "MemberType", "MemberType"},
    {"First Name", "FirstName", "FirstName"},    {"Middle Name", "MiddleName", "MiddleName"},
    {"Last Name", "LastName", "LastName"},       {"Address", "AddressOne", "AddressOne"},
    {"City", "City", "City"},                    {"State", "State", "State"},
    {"Zip", "ZIP", "Zip"},                       {"Home Phone", "HomePhone", "HomePhone"},
    {"Cell Phone", "CellPhone", "CellPhone"},
};
constexpr int kColumnCount = int(std::size(kListColumns));

double toTwips(int pixels) { return platform::pixelsToTwips(pixels); }

} // namespace

FrmDataBaseExplorer::FrmDataBaseExplorer(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("FrmDataBaseExplorer"));
    setWindowTitle(QStringLiteral("Corvane Member Explorer"));
    setWindowIcon(common::artwork::windowIcon());
    setClientSizeTwips(13830, 8535);

    ImageList1.insert(QStringLiteral("OpenFolder"), common::artwork::openFolderIcon());
    ImageList1.insert(QStringLiteral("ClosedFolder"), common::artwork::closedFolderIcon());

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    platform::placeTwips(Toolbar1, 0, 0, 13830, 420);
    QAction* deleteButton = Toolbar1->addAction(common::artwork::deleteIcon(), kDeleteMember);
    deleteButton->setObjectName(kDeleteMember);
    deleteButton->setData(kDeleteMember);
    deleteButton->setToolTip(QStringLiteral("Delete the selected members"));
    connect(deleteButton, &QAction::triggered, this,
            [this, deleteButton] { Toolbar1_ButtonClick(deleteButton->data().toString()); });

    LblMemberListing =
        common::controls::label(this, QStringLiteral("LblMemberListing"), QStringLiteral("Members (Click to Refresh)"));
    platform::placeTwips(LblMemberListing, 60, 480, 2475, 375);
    LblMemberListing->setCursor(Qt::PointingHandCursor);
    LblMemberListing->installEventFilter(this);

    LblMemberInformation =
        common::controls::label(this, QStringLiteral("LblMemberInformation"), QStringLiteral("Member Information"));
    platform::placeTwips(LblMemberInformation, 2595, 480, 11175, 375);
    for (QLabel* caption : {LblMemberListing, LblMemberInformation}) {
        caption->setFrameShape(QFrame::StyledPanel);
        caption->setFrameShadow(QFrame::Sunken);
        caption->setIndent(4);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setTextFormat(Qt::PlainText);
    }

    TreClassView = new QTreeWidget(this);
    TreClassView->setObjectName(QStringLiteral("TreClassView"));
    TreClassView->setColumnCount(1);
    TreClassView->setHeaderHidden(true);
    TreClassView->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::placeTwips(TreClassView, 60, 900, 2475, 7215);
    TreClassView->viewport()->installEventFilter(this);
    // A node chosen with the keyboard acts as a clicked one; a click on the
    // node already chosen acts again.
    connect(TreClassView, &QTreeWidget::itemSelectionChanged, this, [this] {
        m_choiceActedOn = true;
        TreClassView_Click();
    });
    connect(TreClassView, &QTreeWidget::itemClicked, this, [this] {
        if (!m_choiceActedOn) TreClassView_Click();
        m_choiceActedOn = false;
    });

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Mid);
    Picture1->setCursor(Qt::SplitHCursor);
    platform::placeTwips(Picture1, 2580, 480, 30, 7635);
    Picture1->installEventFilter(this);

    LstStudenInformation = common::controls::reportList(this, QStringLiteral("LstStudenInformation"), true);
    platform::placeTwips(LstStudenInformation, 2595, 900, 11175, 7215);
    LstStudenInformation->header()->setSectionsClickable(true);
    LstStudenInformation->installEventFilter(this);
    connect(LstStudenInformation->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { LstStudenInformation_ColumnClick(column); });
    connect(LstStudenInformation, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { LstStudenInformation_DblClick(row); });

    StatusBar1 = common::keysAndClockBar(this);
    platform::placeTwips(StatusBar1, 0, 8535 - 375, 13830, 375);
}

FrmDataBaseExplorer::~FrmDataBaseExplorer() = default;

void FrmDataBaseExplorer::resizeEvent(QResizeEvent* event)
{
    common::ChildForm::resizeEvent(event);
    // The toolbar and the status bar are docked: they follow the window's
    // width and bottom. Every other control keeps its place.
    Toolbar1->setGeometry(0, 0, width(), Toolbar1->height());
    StatusBar1->setGeometry(0, height() - StatusBar1->height(), width(), StatusBar1->height());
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
}

bool FrmDataBaseExplorer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblMemberListing && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && LblMemberListing->rect().contains(mouse->position().toPoint()))
            LblMemberListing_Click();
    } else if (TreClassView && watched == TreClassView->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_choiceActedOn = false;
    } else if (watched == Picture1 && event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        Picture1_MouseMove(mouse->buttons(), toTwips(qRound(mouse->position().x())));
    } else if (watched == LstStudenInformation && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) LstStudenInformation_KeyUp(key->key());
    }
    return common::ChildForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- letter tree

QTreeWidgetItem* FrmDataBaseExplorer::addLetterNode(const QString& nodeName)
{
    auto* node = new QTreeWidgetItem(TreClassView, QStringList{nodeName});
    node->setData(0, kKeyRole, kNodeKeyPrefix + nodeName);
    LastAddedNode = node;
    return node;
}

void FrmDataBaseExplorer::LoadMemberTree()
{
    // Only users hang under letters; member letters need no room for a branch.
    TreClassView->setRootIsDecorated(UserLevel >= 99);
    if (UserLevel >= 99)
        loadUsersByLetter();
    else
        loadLetterCounts();
}

void FrmDataBaseExplorer::forEachLetter(const std::function<void(const QString& nodeName)>& body)
{
    QSet<QString> keys;
    for (int i = 0; i < TreClassView->topLevelItemCount(); ++i)
        keys.insert(TreClassView->topLevelItem(i)->data(0, kKeyRole).toString());

    CLsDataBaseConnection letters;
    db::Recordset rs = letters.CreateRecordset(QStringLiteral("select * from NodeInformation Where NodeActive = 1"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString nodeName = rs.text(QStringLiteral("NodeName"));
        // Node keys are unique: a NodeName that repeats gives one node.
        if (keys.contains(kNodeKeyPrefix + nodeName)) continue;
        keys.insert(kNodeKeyPrefix + nodeName);
        body(nodeName);
    }
    rs.close();
    letters.DbClose();
}

QIcon FrmDataBaseExplorer::folderIcon(bool openWhenSelected) const
{
    const QIcon closed = ImageList1.value(QStringLiteral("ClosedFolder"));
    if (!openWhenSelected) return closed;
    QIcon icon;
    icon.addPixmap(closed.pixmap(16), QIcon::Normal);
    icon.addPixmap(ImageList1.value(QStringLiteral("OpenFolder")).pixmap(16), QIcon::Selected);
    return icon;
}

void FrmDataBaseExplorer::loadLetterCounts()
{
    const QIcon letterIcon = folderIcon(true);
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    qint64 total = 0;
    QStringList letters;
    forEachLetter([&](const QString& nodeName) { letters << nodeName; });
    // The few last names that a LIKE cannot judge ("Özdemir", " olsen") are
    // read once and counted apart.
    db::Connection connection = common::openConnection();
    const lastnames::Unusual unusual(connection, letters);
    connection.close();
    // One connection serves the count of every letter, opened and closed for each.
    CLsDataBaseConnection counter;
    for (const QString& nodeName : letters) {
        // Only the number of rows is asked, so the rows themselves are never read.
        db::Recordset members = counter.CreateRecordset(QStringLiteral("select * from [MemberInformation] Where [LastName] like ")
                                                        + lastnames::likePattern(nodeName)
                                                        + QStringLiteral(" and Active = yes"));
        const qint64 count = members.recordCount() + unusual.missedUnder(nodeName).size();
        total += count;
        members.close();
        counter.DbClose();

        QTreeWidgetItem* node = addLetterNode(nodeName);
        if (count > 0) {
            node->setText(0, nodeName + QStringLiteral("     (") + QString::number(count) + QStringLiteral(")"));
            QFont bold = node->font(0);
            bold.setBold(true);
            node->setFont(0, bold);
        } else {
            node->setForeground(0, grey);
        }
        node->setData(0, kTagRole, nodeName);
        node->setIcon(0, letterIcon);
    }
    setListingCaption(QStringLiteral("Members - ") + QString::number(total) + QStringLiteral(" (Click to Refresh)"));
}

void FrmDataBaseExplorer::loadUsersByLetter()
{
    LblMemberInformation->setText(QStringLiteral("Description"));
    const QIcon letterIcon = folderIcon(false);
    const QIcon userIcon = folderIcon(true);
    CLsDataBaseConnection users;
    forEachLetter([&](const QString& nodeName) {
        QTreeWidgetItem* letter = addLetterNode(nodeName);
        letter->setIcon(0, letterIcon);

        db::Recordset ur = users.CreateRecordset(QStringLiteral("select * from [Security] Where UserLastName like '")
                                                 + db::escapeText(nodeName) + QStringLiteral("%'"));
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
    });
    setListingCaption(QStringLiteral("Members - 0 (Click to Refresh)"));
}

void FrmDataBaseExplorer::setListingCaption(const QString& text)
{
    LblMemberListing->setText(text);
    LblMemberListing->setToolTip(text);
    fitListingCaption();
}

void FrmDataBaseExplorer::fitListingCaption()
{
    // The caption is wider than the tree in most desktop fonts: it takes a
    // smaller size, down to 7 points, rather than losing its end.
    QFont font = this->font();
    if (font.pointSizeF() <= 0) return;
    const QString text = LblMemberListing->text();
    const int room = LblMemberListing->contentsRect().width() - 2 * LblMemberListing->indent();
    while (font.pointSizeF() > 7 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(std::max(7.0, font.pointSizeF() - 0.5));
    LblMemberListing->setFont(font);
}

void FrmDataBaseExplorer::rebuildTree()
{
    TreClassView->clear();
    LastAddedNode = nullptr;
    LoadMemberTree();
}

QString FrmDataBaseExplorer::letterCountText(const QTreeWidgetItem* node)
{
    QString text = node->text(0);
    const QString tag = node->data(0, kTagRole).toString();
    if (!tag.isEmpty()) text.remove(tag);
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char(')'));
    text.remove(QLatin1Char('('));
    return text;
}

QTreeWidgetItem* FrmDataBaseExplorer::selectedNode() const
{
    const QList<QTreeWidgetItem*> selected = TreClassView->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void FrmDataBaseExplorer::LblMemberListing_Click()
{
    platform::guarded(this, QStringLiteral("The member tree could not be refreshed."), [this] { rebuildTree(); });
}

void FrmDataBaseExplorer::TreClassView_Click()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node) return;
    platform::guarded(this, QStringLiteral("The members could not be listed."), [this, node] {
        setWindowTitle(QStringLiteral("Member Explorer : Member's with a last name starting with \"")
                       + node->data(0, kTagRole).toString() + QStringLiteral("\" are displayed."));
        m_listOrderText.clear();
        LblMemberInformation->setText(QStringLiteral("Member Information - ") + letterCountText(node));
        LoadMemberList();
    });
}

double FrmDataBaseExplorer::outerWidthTwips() const
{
    const QMdiSubWindow* frame = subWindow();
    return toTwips(frame ? frame->width() : frameGeometry().width());
}

void FrmDataBaseExplorer::Picture1_MouseMove(Qt::MouseButtons buttons, double xTwips)
{
    platform::silently([&] {
        if (buttons != Qt::LeftButton) return;
        const double w = toTwips(TreClassView->width()) + xTwips;
        const double outer = outerWidthTwips();
        if (!(w + 25 > 80 && w + 25 <= outer - 335)) return;
        auto setLeftWidth = [](QWidget* control, double left, double width) {
            control->setGeometry(platform::twipsToPixels(left), control->y(), platform::twipsToPixels(width),
                                 control->height());
        };
        setLeftWidth(TreClassView, toTwips(TreClassView->x()), w);
        setLeftWidth(Picture1, w + 45, toTwips(Picture1->width()));
        const double listLeft = w + 45 + toTwips(Picture1->width()) + 25;
        const double listWidth = std::abs(outer - (listLeft + 200));
        setLeftWidth(LstStudenInformation, listLeft, listWidth);
        setLeftWidth(LblMemberInformation, listLeft, listWidth);
        setLeftWidth(LblMemberListing, toTwips(LblMemberListing->x()), w);
        fitListingCaption();
    });
}

// ---------------------------------------------------------------- member list

void FrmDataBaseExplorer::LoadMemberColumns()
{
    QStringList headers;
    for (const ListColumn& c : kListColumns) headers << QString::fromLatin1(c.header);
    LstStudenInformation->clear();
    common::controls::setColumns(LstStudenInformation, headers);
    QTreeWidgetItem* header = LstStudenInformation->headerItem();
    for (int i = 0; i < kColumnCount; ++i)
        header->setData(i, Qt::UserRole, QString::fromLatin1(kListColumns[i].sortField));
}

void FrmDataBaseExplorer::LoadMemberList()
{
    const QTreeWidgetItem* node = selectedNode();
    const QString prefix = node ? node->data(0, kTagRole).toString() : QString();
    if (prefix.isEmpty()) return;

    // The members under the prefix: those its LIKE finds, and the few whose
    // last names a LIKE cannot judge.
    QString under = QStringLiteral("(MemberInformation.LastName) Like ") + lastnames::likePattern(prefix);
    db::Connection connection = common::openConnection();
    const QList<qint64> missed = lastnames::Unusual(connection, {prefix}).missedUnder(prefix);
    connection.close();
    if (!missed.isEmpty()) {
        QStringList keys;
        for (qint64 id : missed) keys << QString::number(id);
        under = QStringLiteral("(") + under + QStringLiteral(") OR MemberInformation.MemberId IN (")
                + keys.join(QStringLiteral(", ")) + QStringLiteral(")");
    }

    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(
        QStringLiteral("SELECT MemberInformation.MemberId, MemberInformation.FirstName, MemberInformation.MiddleName, ")
        + QStringLiteral(" MemberInformation.LastName, MemberInformation.AddressOne, MemberInformation.City, ")
        + QStringLiteral(" MemberInformation.State, MemberInformation.Zip, MemberInformation.HomePhone, ")
        + QStringLiteral(" MemberInformation.CellPhone, MemberType.MemberType FROM MemberInformation ")
        + QStringLiteral(" LEFT JOIN MemberType ON MemberInformation.MemberTypeId = MemberType.MemberTypeId")
        + QStringLiteral(" WHERE ((") + under + QStringLiteral(") AND ((MemberInformation.Active)=Yes))") + SortClause);

    // The rows are built apart from the list and go in at once, so the list
    // lays itself out once however many members the letter holds.
    int fields[kColumnCount];
    for (int i = 0; i < kColumnCount; ++i) {
        fields[i] = -1;
        for (int f = 0; f < rs.fieldCount(); ++f)
            if (rs.fieldName(f).compare(QLatin1String(kListColumns[i].field), Qt::CaseInsensitive) == 0) fields[i] = f;
        if (fields[i] < 0) throw db::Error(QStringLiteral("The member list has no column %1.").arg(kListColumns[i].field));
    }
    QList<QTreeWidgetItem*> rows;
    try {
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            cells.reserve(kColumnCount);
            for (int i = 0; i < kColumnCount; ++i) cells << rs.value(fields[i]).toString();
            auto* row = new QTreeWidgetItem(cells);
            common::controls::setRowTag(row, cells.first());
            rows << row;
        }
    } catch (...) {
        qDeleteAll(rows);
        throw;
    }
    rs.close();
    data.DbClose();

    LstStudenInformation->clear();
    LstStudenInformation->insertTopLevelItems(0, rows);
}

void FrmDataBaseExplorer::LstStudenInformation_ColumnClick(int column)
{
    platform::silently([this, column] {
        const QTreeWidgetItem* header = LstStudenInformation->headerItem();
        const QString field = header->data(column, Qt::UserRole).toString();
        QString current = SortClause;
        current.remove(QStringLiteral(" ORDER BY "));
        current.remove(QStringLiteral(" DESC"));
        current.remove(QStringLiteral(" ASC"));
        bool ascending = true;
        if (field != current || SortClause.right(4) == QLatin1String("DESC")) {
            SortClause = QStringLiteral(" ORDER BY ") + field + QStringLiteral(" ASC");
        } else {
            SortClause = QStringLiteral(" ORDER BY ") + field + QStringLiteral(" DESC");
            ascending = false;
        }
        LstStudenInformation->header()->setSortIndicatorShown(true);
        LstStudenInformation->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

        const QTreeWidgetItem* node = selectedNode();
        if (!node) return;
        m_listOrderText = QStringLiteral(" : Currently the list is sorted by the field ") + header->text(column)
                          + (ascending ? QStringLiteral(" in ascending order") : QStringLiteral(" in descending order"));
        LblMemberInformation->setText(QStringLiteral("Member Information - ") + letterCountText(node) + m_listOrderText);
        LoadMemberList();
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
    if (LstStudenInformation->topLevelItemCount() == 0) return;
    const platform::Answer answer =
        platform::message(this, QStringLiteral("You are about to delete the selected members\r\nDo you want to proceed?"),
                          platform::kProductName, platform::Buttons::YesNo, platform::Icon::None);
    if (answer != platform::Answer::Yes) return;

    // Every key is checked before the first delete runs.
    QStringList keys;
    try {
        for (int i = 0; i < LstStudenInformation->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = LstStudenInformation->topLevelItem(i);
            if (row->isSelected()) keys << db::wholeNumber(row->text(0), QStringLiteral("The member key"));
        }
    } catch (const db::InputError& e) {
        platform::message(this, e.message(), platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }

    db::Connection connection = common::openConnection();
    for (const QString& key : keys)
        connection.execute(QStringLiteral("delete * from memberinformation where MemberId = ") + key);
    connection.close();

    LoadMemberList();
    rebuildTree();
    // The label over the list counts what the list shows now.
    const int shown = LstStudenInformation->topLevelItemCount();
    LblMemberInformation->setText(QStringLiteral("Member Information - ")
                                  + (shown > 0 ? QString::number(shown) : QString()) + m_listOrderText);
}

void FrmDataBaseExplorer::LstStudenInformation_KeyUp(int key)
{
    platform::openingWindows(this, [this, key] {
        if (LstStudenInformation->topLevelItemCount() == 0) return;
        if (key == Qt::Key_Delete) {
            DeleteSelectedMembers();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < LstStudenInformation->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = LstStudenInformation->topLevelItem(i);
                if (row->isSelected()) openMember(row);
            }
        }
    });
}

void FrmDataBaseExplorer::LstStudenInformation_DblClick(QTreeWidgetItem* row)
{
    if (!row || LstStudenInformation->topLevelItemCount() == 0) return;
    platform::guarded(this, QStringLiteral("The member could not be opened."), [this, row] { openMember(row); });
}

void FrmDataBaseExplorer::openMember(const QTreeWidgetItem* row)
{
    const QString key = row->text(0);
    const qint64 memberId = db::wholeNumber(key, QStringLiteral("The member key")).toLongLong();
    auto record = std::make_unique<DisplayMembers>();
    record->MemberId = memberId;
    record->setCaption(QStringLiteral("Corvane Member Information : ") + row->text(2) + QStringLiteral(" ")
                       + row->text(3) + QStringLiteral(" ") + row->text(4));
    record->setMemberIdentification(key);
    record->tag = row->text(1);
    record.release()->showChild();
}
