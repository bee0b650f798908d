/*
 * Lists the active client records and files a pending note under the one the user picks. load
 * reads the records into lstClient with the first entry chosen, and ClientIds keeps each entry's
 * key one place further on. "OK" checks that an entry is chosen, turns its row into a key and
 * writes the note with meetingnote::file. On success the picker closes; otherwise the list is read
 * again with nothing chosen and a warning is shown. Any failure thrown inside is caught by
 * platform::guarded and shown as a message.
 */
#include "members/frmSelectClient.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/ListTabs.h"
#include "members/Log.h"
#include "members/MeetingNote.h"
#include "members/Statements.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QVBoxLayout>

using namespace common::controls;

frmSelectClient::frmSelectClient(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("frmSelectClient"));
    setWindowTitle(QStringLiteral("Corvane Select Client"));

    lstClient = listBox(this, QStringLiteral("lstClient"));
    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstClient, 1);
    layout->addWidget(common::tabs::commandRow(this, {cmdOK}));

    connect(cmdOK, &QPushButton::clicked, this, &frmSelectClient::cmdOK_Click);
}

frmSelectClient::~frmSelectClient() = default;

void frmSelectClient::load()
{
    readClients(true);
    setSizeTwips(4800, 5715, Measure::Outside);
}

void frmSelectClient::readClients(bool chooseFirst)
{
    platform::guarded(this, lcMembers(), QStringLiteral("The client records could not be loaded."), [this, chooseFirst] {
        CLsDataBaseConnection data;
        db::Recordset rs = data.CreateRecordset(members::statements::kActiveClientRecords);
        lstClient->clear();
        // The empty first element is reset together with the list, so row i always maps to element
        // i + 1; for example row 0 gives ClientIds[1].
        ClientIds = QStringList{QString()};
        for (; !rs.eof(); rs.moveNext()) {
            ClientIds << rs.text(QStringLiteral("PersonalInformationId"));
            lstClient->addItem(rs.text(QStringLiteral("Last Name")) + QLatin1Char(' ')
                               + rs.text(QStringLiteral("Middle Name")) + QLatin1Char(' ')
                               + rs.text(QStringLiteral("First Name")));
        }
        // With no active records nothing is chosen, and "OK" then asks the user to choose.
        if (chooseFirst && lstClient->count() > 0) lstClient->setCurrentRow(0);
        rs.close();
        data.DbClose();
    });
}

void frmSelectClient::cmdOK_Click()
{
    bool filed = false;
    // filed is captured by reference and stays false when nothing is chosen or guarded catches a
    // failure, so the picker stays open in both cases.
    platform::guarded(this, lcMembers(), QStringLiteral("The note could not be saved."), [this, &filed] {
        const QList<QListWidgetItem*> selected = lstClient->selectedItems();
        if (selected.isEmpty()) {
            platform::message(this, QStringLiteral("Choose the client record to file the note under."),
                              platform::kProgramTitle, platform::Buttons::Ok, platform::Icon::Information);
            return;
        }
        // QStringList::value gives an empty string for an index out of range; for example the
        // third entry (row 2) gives ClientIds[3].
        filed = fileNoteUnder(ClientIds.value(lstClient->row(selected.first()) + 1));
    });
    // closeForm runs outside the guarded body and only after the note was written.
    if (filed) closeForm();
}

bool frmSelectClient::fileNoteUnder(const QString& personalInformationId)
{
    const meetingnote::Note note{EventType,    EventDate,    EventCategory, EventPurpose,
                                 EventStartTime, EventEndTime, EventNotes};
    // True means the note was written under this client key.
    if (meetingnote::file(meetingnote::Owner::Client, personalInformationId, note)) return true;
    // The list is read again before the message shows, and nothing is chosen
    // in it: an entry chosen for the user would file the note under a record
    // nobody picked.
    readClients(false);
    platform::message(this,
                      QStringLiteral("This client record was not found in the database, so the note was not saved. "
                                     "The list has been read again: choose another record."),
                      platform::kProductName, platform::Buttons::Ok, platform::Icon::Warning);
    return false;
}
