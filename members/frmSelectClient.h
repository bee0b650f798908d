#pragma once

#include "common/ChildForm.h"

#include <QStringList>

class QListWidget;
class QPushButton;

// The client picker: files a note written without a member under one of the
// active client records. The note window sets the seven note texts and shows
// it; "OK" writes the note under the chosen record and closes the picker.
// Closing it any other way writes nothing.
class frmSelectClient : public common::ChildForm {
    Q_OBJECT
public:
    explicit frmSelectClient(QWidget* parent = nullptr);
    ~frmSelectClient() override;

    // The note: type, date, category, title, start time, end time, text.
    QString EventType;
    QString EventDate;
    QString EventCategory;
    QString EventPurpose;
    QString EventStartTime;
    QString EventEndTime;
    QString EventNotes;

    // One entry per active record: "Last Middle First".
    QListWidget* lstClient = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void load() override;

private:
    // Reads the active records into lstClient; the first one is chosen
    // when `chooseFirst`, none otherwise.
    void readClients(bool chooseFirst);
    void cmdOK_Click();
    // Writes the note under the record with this key, if the record is still
    // active; false (after reading the list again, with nothing chosen, and
    // saying so) when it is not.
    bool fileNoteUnder(const QString& personalInformationId);

    // Entry i of lstClient is the record whose key is element i + 1;
    // element 0 stays empty.
    QStringList ClientIds;
};
