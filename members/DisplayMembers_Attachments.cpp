#include "members/DisplayMembers.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/ListTabs.h"
#include "common/Statements.h"
#include "common/StoredFiles.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace common::controls;

// The Attachements tab: the member's stored files, every version or the
// newest of each name, added through the open-file dialog or by dropping
// files on the list, and viewed, saved or deleted from the list's pop-up menu.

namespace {

const QString kAttachmentColumn = QStringLiteral("Attachments");

// The local files a drag carries, or nothing when it carries no list of
// files (text, or items of an application that offers no files).
std::optional<QStringList> draggedFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return std::nullopt;
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return std::nullopt;
        paths << url.toLocalFile();
    }
    if (paths.isEmpty()) return std::nullopt;
    return paths;
}

// Takes every drag over the list and hands a drop on. The drop is handled
// once the drag has ended, so that the application the files come from is
// not kept waiting while they are stored and messages are shown.
class FileDropTarget : public QObject {
public:
    FileDropTarget(QWidget* viewport, std::function<void(const std::optional<QStringList>&)> onDrop)
        : QObject(viewport), m_onDrop(std::move(onDrop))
    {
        viewport->setAcceptDrops(true);
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            const std::optional<QStringList> files = draggedFiles(drop->mimeData());
            QMetaObject::invokeMethod(
                this, [this, files] { m_onDrop(files); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<void(const std::optional<QStringList>&)> m_onDrop;
};

} // namespace

void DisplayMembers::buildAttachmentsTab(QWidget* page)
{
    // The frame's place is within the tab control, whose page begins below the tabs.
    Frame4 = frame(page, QStringLiteral("Frame4"), QStringLiteral("Member's Attachments"));
    placeTwipsWithin(Frame4, SSTab1, 120, 1020, 7995, 6375);

    lstAttachement = reportList(Frame4, QStringLiteral("lstAttachement"));
    platform::placeTwips(lstAttachement, 120, 240, 7710, 5475);
    lstAttachement->setAcceptDrops(true);
    new FileDropTarget(lstAttachement->viewport(),
                       [this](const std::optional<QStringList>& files) { lstAttachement_OLEDragDrop(files); });

    Check1 = new QCheckBox(QStringLiteral("Show current version only"), Frame4);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    platform::placeTwips(Check1, 1395, 5940, 2595, 255);
    connect(Check1, &QCheckBox::clicked, this, &DisplayMembers::Check1_Click);

    butAddAttachement = button(Frame4, QStringLiteral("butAddAttachement"), QStringLiteral("Add Attachment"));
    platform::placeTwips(butAddAttachement, 3885, 5880, 1695, 375);
    connect(butAddAttachement, &QPushButton::clicked, this, &DisplayMembers::butAddAttachement_Click);

    butCLoseAttachment = closeButton(Frame4, QStringLiteral("butCLoseAttachment"));
    platform::placeTwips(butCLoseAttachment, 5745, 5880, 1575, 375);

    fitCaption(Check1);

    MnuViewOptions = popupMenu(this, QStringLiteral("MnuViewOptions"), QStringLiteral("View Options"));
    MnuSaveAs = menuEntry(MnuViewOptions, QStringLiteral("MnuSaveAs"), QStringLiteral("Save As"));
    menuSeparator(MnuViewOptions, QStringLiteral("mnuSep2"));
    MnuView = menuEntry(MnuViewOptions, QStringLiteral("MnuView"), QStringLiteral("View"));
    MnuDeleteAttachment =
        menuEntry(MnuViewOptions, QStringLiteral("MnuDeleteAttachment"), QStringLiteral("Delete Attachment"));
    connect(MnuSaveAs, &QAction::triggered, this, &DisplayMembers::MnuSaveAs_Click);
    connect(MnuView, &QAction::triggered, this, &DisplayMembers::MnuView_Click);
    connect(MnuDeleteAttachment, &QAction::triggered, this, &DisplayMembers::MnuDeleteAttachment_Click);
    attachPopup(lstAttachement, MnuViewOptions);
}

void DisplayMembers::LoadAttachmentList()
{
    CLsDataBaseConnection data;
    const bool newestOnly = Check1->isChecked();
    db::Recordset rs = data.CreateRecordset(newestOnly ? members::statements::newestAttachments(MemberId)
                                                       : members::statements::attachments(MemberId));
    m_attachmentsNewestOnly = newestOnly;
    lstAttachement->setVisible(true);
    lstAttachement->clear();
    setColumns(lstAttachement, {QStringLiteral("Attachment Name"), QStringLiteral("Date Added"),
                                QStringLiteral("Version Number")});
    for (; !rs.eof(); rs.moveNext()) {
        QTreeWidgetItem* row = addRow(lstAttachement, {});
        if (!rs.isNull(QStringLiteral("AttachmentsName"))) {
            row->setText(0, rs.text(QStringLiteral("AttachmentsName")));
            setRowTag(row, rs.value(QStringLiteral("AttachmentsId")));
        }
        if (!rs.isNull(QStringLiteral("AttachmentsDate"))) row->setText(1, rs.text(QStringLiteral("AttachmentsDate")));
        if (!rs.isNull(QStringLiteral("AttachmentVersion")))
            row->setText(2, rs.text(QStringLiteral("AttachmentVersion")));
    }
    rs.close();
    data.DbClose();
}

void DisplayMembers::reloadAttachments()
{
    platform::guarded(this, lcMembers(), QStringLiteral("The member's attachments could not be loaded."),
                      [this] { LoadAttachmentList(); });
}

void DisplayMembers::Check1_Click() { reloadAttachments(); }

void DisplayMembers::storeAttachment(db::Connection& connection, db::Recordset& attachments, const QString& path,
                                     const QString& name)
{
    // The member must still be there when its row is written.
    db::Transaction transaction(connection);
    if (!memberExists(connection)) throw db::InputError(memberNotFoundText());
    // The next version after the highest of the name, whoever owns it.
    storedfiles::storeVersion(connection, attachments, kAttachmentColumn, path,
                              storedfiles::highestAttachmentVersion(name), QStringLiteral("AttachmentVersion"),
                              [&](db::Recordset& row) {
                                  row.setValue(QStringLiteral("MemberId"), MemberId);
                                  row.setValue(QStringLiteral("AttachmentsName"), name);
                              });
    transaction.commit();
}

void DisplayMembers::butAddAttachement_Click()
{
    bool stored = false;
    platform::guarded(this, lcMembers(), QStringLiteral("The attachment could not be stored."), [&] {
        db::Connection connection = common::openConnection();
        db::Recordset attachments = connection.openRecordset(common::statements::kAttachments);
        CommonDialog1.title = QStringLiteral("OPEN FILE");
        CommonDialog1.filter = QStringLiteral("All files (*.*)|*.*|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf");
        const QString path = platform::desktop().openFile(this, CommonDialog1);
        if (!path.isEmpty()) {
            CommonDialog1.fileName = path;
            storeAttachment(connection, attachments, path, storedfiles::storedName(path));
            stored = true;
        }
        connection.close();
    });
    if (!stored) return;
    platform::message(this, QStringLiteral("Attachment successfully uploaded"), platform::kProductName,
                      platform::Buttons::Ok, platform::Icon::Information);
    reloadAttachments();
}

void DisplayMembers::lstAttachement_OLEDragDrop(const std::optional<QStringList>& files)
{
    QString failure;
    if (!files) {
        failure = QStringLiteral("Currently you can't drag and drop straight from that application\r\n"
                                 "Try dragging and dropping from the desktop then to Orbisane.");
    } else {
        // Each file is its own row, written before the next is read; the
        // first failure ends the drop, and what was stored stays.
        qsizetype done = 0;
        try {
            db::Connection connection = common::openConnection();
            db::Recordset attachments = connection.openRecordset(common::statements::kAttachments);
            for (const QString& path : *files) {
                storeAttachment(connection, attachments, path, storedfiles::storedName(path));
                ++done;
            }
            connection.close();
        } catch (...) {
            failure = platform::describeCurrentException()
                      + QStringLiteral("\r\n\r\nThe drop stopped there: %1 of the %2 dropped files %3 stored.")
                            .arg(done)
                            .arg(files->size())
                            .arg(done == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        }
    }
    reloadAttachments();
    if (!failure.isEmpty())
        platform::message(this, failure, platform::kProgramTitle, platform::Buttons::Ok,
                          files ? platform::Icon::Warning : platform::Icon::Information);
}

common::tabs::ListedRows DisplayMembers::attachmentRows()
{
    return {lstAttachement, QStringLiteral("attachment"), [this] { LoadAttachmentList(); },
            QStringLiteral("The member's attachments could not be loaded.")};
}

common::tabs::AttachmentRows DisplayMembers::listedAttachments()
{
    // With the current version only, a row shows its name's highest version
    // and highest key, which need not be one row's: the version is what the
    // user sees, and what View and Save As copy out.
    return {attachmentRows(), common::statements::AttachmentOwner::Member, MemberId, m_attachmentsNewestOnly};
}

void DisplayMembers::MnuView_Click()
{
    common::tabs::viewAttachment(this, lcMembers(), listedAttachments());
}

void DisplayMembers::MnuSaveAs_Click()
{
    // Only a cancelled dialog is silent; a save that fails says why, and a
    // failed write leaves no half file.
    common::tabs::saveAttachmentAs(this, lcMembers(), QStringLiteral("The file was not saved."), listedAttachments(),
                                   CommonDialog1);
}

void DisplayMembers::MnuDeleteAttachment_Click()
{
    using common::tabs::RowCommand;
    // Asked first, even with no row selected.
    if (!common::tabs::confirmDelete(this, QStringLiteral("file"))) return;
    const QTreeWidgetItem* row = selectedRow(lstAttachement);
    if (!row || rowTag(row).isEmpty()) {
        platform::message(this, QStringLiteral("Nothing selected"), platform::kProductName, platform::Buttons::Ok,
                          platform::Icon::Information);
        return;
    }
    RowCommand outcome = RowCommand::NotDone;
    platform::guarded(this, lcMembers(), QStringLiteral("The attachment could not be deleted."), [&] {
        // The key is the row's: a delete that deleted nothing found it gone.
        const qint64 key = common::tabs::rowKey(row, QStringLiteral("attachment"));
        outcome = common::runStatement(members::statements::attachmentDelete(key)) > 0 ? RowCommand::Done
                                                                                      : RowCommand::Gone;
    });
    if (outcome == RowCommand::Gone) common::tabs::tellRowGone(this, lcMembers(), attachmentRows());
    if (outcome != RowCommand::Done) return;
    common::tabs::reportDeleted(this, QStringLiteral("Attachment deleted"));
    reloadAttachments();
}
