#pragma once

#include "common/ChildForm.h"
#include "platform/Desktop.h"
#include "records/RecordLayout.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTreeWidget;

namespace db {
class Connection;
class JetSql;
class Recordset;
}

namespace common {
class EditedRow;
namespace tabs {
struct AttachmentRows;
struct ListedRows;
} // namespace tabs
}

// What the meetings list hands to the note window to show one meeting.
struct MeetingNote {
    QString EventDate;
    QString EventType;
    QString EventStartTime;
    QString EventEndTime;
    QString EventPurpose;
    QString EventCategory;
    QString EventNotes;
};

// The record view: one client record, with a tab per layout tab and on each
// tab the labels and boxes of its fields, placed where the record designer
// put them. Each tab's values live in the table named by the tab's caption,
// in the record's row (its PersonalInformationId). In view mode three more
// tabs list the record's attachments, linked library documents and
// meetings.
//
// Modes: empty (view), "Edit" (editing the shown record) and "New"
// (entering a new record). While editing, the values of the tabs not on
// screen are kept in the edit buffer, so that a change of tab loses nothing.
class DisplayInformation : public common::ChildForm {
    Q_OBJECT
public:
    explicit DisplayInformation(QWidget* parent = nullptr);
    ~DisplayInformation() override;

    // The record shown; 0 when the opener sets none.
    qlonglong PersonalInformationId = 0;
    // The window's caption, applied when it loads.
    QString PersonalName;
    // Empty (view), "Edit" or "New".
    QString Mode;
    // Kept for openers; nothing reads it.
    qint16 UserLevel = 0;

    QTabBar* TabStrip1 = nullptr;
    QFrame* Frame1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    // The field pairs: element 0 of each is the hidden template, elements 1,
    // 2, ... the labels and boxes of the shown tab's fields, in field order.
    QList<QLabel*> Label1;
    QList<QLineEdit*> Text1;
    QGroupBox* Frame2 = nullptr;
    QPushButton* CmdClose = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* MnuOptionsView = nullptr;
    QAction* MnuSaveAs = nullptr;
    QAction* MnuView = nullptr;

    // The caption of the selected tab, and of the tab at `index`: the name
    // of its table, as stored.
    QString selectedCaption() const;
    QString tabCaption(int index) const;

signals:
    // The window became the active one: its key as decimal text.
    void activated(const QString& personalInformationId);
    // A meeting of the list was double-clicked: the note window shows it.
    void meetingViewRequested(const MeetingNote& meeting);

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeTabArea();
    int addCaptionTab(const QString& caption);
    void readLayout();
    void BuildTabFields();
    // Copies the shown boxes into the edit buffer of their tab's fields.
    void bufferSelectedTab();
    // Shows the edit buffer of the tab's fields in their boxes.
    void showValues(const QString& caption);
    // Writes the edit buffer of the tab's fields into their columns.
    void writeValues(db::Recordset& row, const QString& caption) const;
    void TabStrip1_Click();
    void addListTabs();
    void removeListTabs();
    void lockBoxes(bool locked);

    // The end of every list: columns fitted, the tab's action on cmdEdit.
    void finishList(const QString& action);
    void ListAttachments();
    void ListResources();
    void ListMeetings();
    void ListView1_DblClick();

    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void editRole();
    void upload();
    void assignResource();
    void saveNew();
    void saveEdit();
    void deleteRecord();
    // Back to view mode after editing.
    void leaveEditMode();

    // The lists of the list tabs that have row commands, as those act on them.
    common::tabs::ListedRows meetingRows();
    common::tabs::AttachmentRows attachmentRows();
    void MnuSaveAs_Click();
    void MnuView_Click();

    // The key as a text, as the windows it opens and its signal take it.
    QString recordKey() const { return QString::number(PersonalInformationId); }
    // True when the record's row of [Personal Information] exists and is
    // active (not deleted); checked inside the transaction that writes
    // under it.
    bool recordExists(db::Connection& connection) const;
    void reportRecordNotFound(const QString& consequence);
    // The tab's fields, edited in their slots.
    std::unique_ptr<common::EditedRow> editedRow(const QString& caption);
    // The distinct captions of the designer tabs, in tab order.
    QStringList designerCaptions() const;

    // The fields of every tab, in field order, and their edit buffer.
    std::vector<records::layout::FieldSlot> m_slots;
    std::vector<QString> m_values;
    // While editing, each tab's row as the Edit role read it, by caption, so
    // that a save writes only what changed here and asks about what was
    // changed elsewhere too.
    std::vector<std::pair<QString, std::unique_ptr<common::EditedRow>>> m_editedRows;
    QFrame* m_page = nullptr;
    bool m_changingTabs = false;
    // The caption of the tab whose boxes are shown.
    QString m_shownCaption;
    platform::FileDialogRequest CommonDialog1;
};
