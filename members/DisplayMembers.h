#pragma once

#include "common/ChildForm.h"
#include "platform/Desktop.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;
namespace common {
class EditedRow;
struct RowSave;
namespace tabs {
struct ListedRows;
struct AttachmentRows;
} // namespace tabs
} // namespace common

namespace db {
class Connection;
class JetSql;
class Recordset;
}

// The member record window: one member's record on seven tabs (member,
// employer, events, contributions, attachments, interests, phone notes).
//
// The opener sets MemberId, then the caption (which loads the window: every
// tab is filled from the database), then MemberIdentification and the tag,
// and shows it.
class DisplayMembers : public common::ChildForm {
    Q_OBJECT
public:
    explicit DisplayMembers(QWidget* parent = nullptr);
    ~DisplayMembers() override;

    // The key of the member shown (MemberInformation.MemberId).
    qint64 MemberId = 0;
    // Reads MemberId; writing converts the value (text or number) to a key
    // and stores it in MemberId, loading nothing.
    qint64 MemberIdentification() const { return MemberId; }
    void setMemberIdentification(const QVariant& value);

    // The fifty entries of both state lists, four of them ending in a blank.
    static const QStringList& States();

    QTabWidget* SSTab1 = nullptr;

    // Member tab
    QGroupBox* fraMember = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtAddressOne = nullptr;
    QLineEdit* txtAddressTwo = nullptr;
    QLineEdit* txtCity = nullptr;
    QComboBox* LstState = nullptr;
    QLineEdit* txtZip = nullptr;
    QLineEdit* txtHomePhone = nullptr;
    QLineEdit* txtCellPhone = nullptr;
    QLineEdit* txtEMailAddress = nullptr;
    QPushButton* butEditMember = nullptr;
    QPushButton* butCloseMember = nullptr;

    // Employer tab
    QGroupBox* fraEmployer = nullptr;
    QLineEdit* txtEmployerName = nullptr;
    QLineEdit* txtEmployerAddressOne = nullptr;
    QLineEdit* txtEmployerAddressTwo = nullptr;
    QLineEdit* txtEmployerCity = nullptr;
    QComboBox* LstEmployerState = nullptr;
    QLineEdit* txtEmployerZip = nullptr;
    QLineEdit* txtEmployerPhoneNumber = nullptr;
    QLineEdit* txtEmployerExtension = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtWebAddress = nullptr;
    QPushButton* butEditEmployer = nullptr;
    QPushButton* butEmployerClose = nullptr;

    // Event tab (assigned events)
    QGroupBox* fraEvent = nullptr;
    QTreeWidget* lstEvent = nullptr;
    QPushButton* butAssignEvent = nullptr;
    QPushButton* butCloseEvent = nullptr;
    QLabel* lblEventSelect = nullptr;
    QListWidget* lstEventSelect = nullptr;
    QLabel* lblEventActualTimeStarted = nullptr;
    QLineEdit* txtEventActualTimeStarted = nullptr;
    QLabel* lblEventActualTimeFinished = nullptr;
    QLineEdit* txtEventActualTimeFinished = nullptr;
    QLabel* LblEventActualDate = nullptr;
    QLineEdit* txtEventActualDate = nullptr;
    QLabel* lblEventComments = nullptr;
    QLineEdit* txtEventComments = nullptr;
    QPushButton* CmdEventSave = nullptr;
    QPushButton* cmdEventCancel = nullptr;
    QMenu* mnuEventsOptions = nullptr;
    QAction* mnuEditEvent = nullptr;
    QAction* mnuDeleteEvent = nullptr;

    // Contributions tab
    QGroupBox* fraContributions = nullptr;
    QTreeWidget* lstContributions = nullptr;
    QPushButton* butAddContributions = nullptr;
    QPushButton* butCloseContributions = nullptr;
    QLabel* lblCOntribution = nullptr;
    QLineEdit* txtContribution = nullptr;
    QLabel* lblContributionNote = nullptr;
    QPlainTextEdit* txtContributionNote = nullptr;
    QPushButton* cmdSaveContribution = nullptr;
    QPushButton* CmdCancelContribution = nullptr;
    QMenu* mnuContributions = nullptr;
    QAction* mnuDeleteContribution = nullptr;

    // Attachements tab
    QGroupBox* Frame4 = nullptr;
    QTreeWidget* lstAttachement = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* butAddAttachement = nullptr;
    QPushButton* butCLoseAttachment = nullptr;
    QMenu* MnuViewOptions = nullptr;
    QAction* MnuSaveAs = nullptr;
    QAction* MnuView = nullptr;
    QAction* MnuDeleteAttachment = nullptr;

    // Interest tab
    QGroupBox* fraInterest = nullptr;
    QTreeWidget* lstInterest = nullptr;
    QPushButton* butAddInterest = nullptr;
    QPushButton* butCloseInterest = nullptr;
    QLabel* lblInterest = nullptr;
    QLineEdit* txtInterest = nullptr;
    QLabel* lblInterestDescription = nullptr;
    QPlainTextEdit* txtInterestDescription = nullptr;
    QPushButton* cmdAddInterest = nullptr;
    QPushButton* CMdInterestCancel = nullptr;
    QMenu* mnuInterest = nullptr;
    QAction* mnuInterestEdit = nullptr;
    QAction* MnuDeleteInterest = nullptr;

    // Notes tab
    QGroupBox* fraNotes = nullptr;
    QTreeWidget* lstPhoneNotes = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* butAddPhoneNotes = nullptr;
    QPushButton* butClosePhone = nullptr;
    QMenu* MnuMeetingNotesOptions = nullptr;
    QAction* mnuEditNotes = nullptr;
    QAction* mnuDeleteNote = nullptr;

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the tabs (one source file each beyond the first two).
    void buildMemberTab(QWidget* page);
    void buildEmployerTab(QWidget* page);
    void buildEventTab(QWidget* page);
    void buildContributionsTab(QWidget* page);
    void buildAttachmentsTab(QWidget* page);
    void buildInterestTab(QWidget* page);
    void buildNotesTab(QWidget* page);
    // Every Close button closes the whole window.
    QPushButton* closeButton(QWidget* parent, const QString& name);
    // A right-button release over the list opens the menu at the pointer,
    // when the list holds at least one row.
    void attachPopup(QTreeWidget* list, QMenu* menu);
    QHash<QObject*, QPair<QTreeWidget*, QMenu*>> m_popups;
    // Whether the member tab found the member (active) at load.
    bool m_memberLoaded = false;
    // Whether the attachment list shows the newest version of each name
    // (as it was last read), or every version.
    bool m_attachmentsNewestOnly = true;
    // The member's row and the employer's row as shown for editing.
    std::unique_ptr<common::EditedRow> m_memberRow;
    std::unique_ptr<common::EditedRow> m_employerRow;
    // The interest and the assigned event being edited in their tabs.
    std::unique_ptr<common::EditedRow> m_interestRow;
    std::unique_ptr<common::EditedRow> m_eventRow;

    // Another row that a row under the member names and needs (the event an
    // assignment names): asked after the member, on the connection that
    // writes and in its transaction.
    struct NamedRow {
        std::function<bool(db::Connection&)> exists;
        // Says that it is gone, so nothing was saved.
        std::function<void()> tellGone;
    };

    // Writes the fields changed in this window, never silently over a field
    // that another window or program changed meanwhile, and never while the
    // member is gone; says the outcome (a row that is gone with `notFound`).
    // False when nothing was saved.
    bool saveRow(common::RowSave save, const QString& notFound);
    // The same for a row edited in a list tab, which says nothing when it is
    // saved; a row that is gone meanwhile is told with `notFound`, and so is
    // the named row (if any) when it is gone.
    bool saveListRow(common::RowSave save, const QString& notFound, const NamedRow& named = {});

    // The loaders, run by load() in this order.
    void LoadMemberInformation();
    void LoadAttachmentList();
    void LoadEmployerInformation();
    void LoadInterestList();
    void LoadPhoneNoteList();
    void LoadContributionList();
    void FillEventLists();
    void LoadMemberEventList();

    // Member and employer tabs
    void butEditMember_Click();
    void butEditEmployer_Click();

    // Event tab
    void showEventEntry();
    // Back to the list: the boxes and the edit key are emptied, the
    // pick-list keeps its choice.
    void showEventList();
    // The assigned events' list, as its row commands act on it.
    common::tabs::ListedRows eventRows();
    void mnuEditEvent_Click();
    void CmdEventSave_Click();
    void mnuDeleteEvent_Click();

    // Contributions tab
    // Shows the entry area (true) or the list (false); the boxes keep their text.
    void showContributionEntry(bool entry);
    void cmdSaveContribution_Click();
    void mnuDeleteContribution_Click();

    // Interest tab
    void showInterestEntry();
    // Back to the list: the boxes and the edit key are emptied.
    void showInterestList();
    // The interests' list, as its row commands act on it.
    common::tabs::ListedRows interestRows();
    void mnuInterestEdit_Click();
    void cmdAddInterest_Click();
    void MnuDeleteInterest_Click();

    // Notes tab
    // The notes' list, as its row commands act on it.
    common::tabs::ListedRows noteRows();
    void butAddPhoneNotes_Click();
    // Opens the note of the row in view mode.
    void lstPhoneNotes_DblClick(QTreeWidgetItem* row);
    void mnuEditNotes_Click();
    void mnuDeleteNote_Click();
    // LoadPhoneNoteList, reporting its own failure.
    void reloadPhoneNotes();

    // Attachements tab
    void butAddAttachement_Click();
    void Check1_Click();
    void MnuView_Click();
    void MnuSaveAs_Click();
    void MnuDeleteAttachment_Click();
    // Files dropped on lstAttachement: their paths, or nothing when the
    // dropped data holds no list of files.
    void lstAttachement_OLEDragDrop(const std::optional<QStringList>& files);
    // Stores one file as a new row of the member's attachments, with the
    // next version number of its name.
    void storeAttachment(db::Connection& connection, db::Recordset& attachments, const QString& path,
                         const QString& name);
    // The attachments' list, as its row commands act on it.
    common::tabs::ListedRows attachmentRows();
    common::tabs::AttachmentRows listedAttachments();
    // LoadAttachmentList, reporting its own failure.
    void reloadAttachments();
    // The window's one file dialog: what the last dialog left on it stays
    // for the next.
    platform::FileDialogRequest CommonDialog1;

    // An Update for a member that is not (or no longer) in the database.
    static QString memberNotFoundText();
    void reportMemberNotFound();
    // Whether the member is (still) in the database, asked on the connection
    // that is about to write under it.
    bool memberExists(db::Connection& connection) const;
    // What a row under the member misses on the connection about to write
    // it, told as the user is told: the member, or the row it names (if
    // any). Empty when both are there.
    std::function<void()> missingFor(db::Connection& connection, const NamedRow& named);
    // Inserts a row under the member, in one transaction with the check that
    // the member (and the row it names) is still there; when it is not, says
    // so and writes nothing.
    bool insertUnderMember(const db::JetSql& sql, const NamedRow& named = {});
    // The member's key as a text, as the note window takes it.
    QString memberKey() const { return QString::number(MemberId); }
};
