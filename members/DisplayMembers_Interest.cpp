/*
 * Shows, adds, edits and deletes the current member's interests on one tab, in which the list and
 * the entry boxes take turns being visible. The Add button and an edit from the popup menu both
 * lead to the entry area. The save button there either inserts a new row for MemberId or, when its
 * tag holds a key, updates that row through m_interestRow. After a successful save or a cancel,
 * the tab returns to the list, the boxes are cleared and the tag is emptied. The list is reloaded
 * from the database after each save.
 */
#include "members/DisplayMembers.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/EditedRow.h"
#include "common/ListTabs.h"
#include "db/Sql.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Guard.h"

#include <QVBoxLayout>

using namespace common::controls;
using namespace common::tabs;

// The Interest tab: the member's interests, added, edited and deleted. The
// list and the entry boxes share the tab; the save button's tag holds the key
// of the interest being edited. An edit writes only what was changed in the
// boxes since the row was listed.

namespace {

// The list's columns, cell by cell.
const QStringList kInterestCells = {QStringLiteral("Interest"), QStringLiteral("InterestDescription")};

} // namespace

// Builds the tab's controls, popup menu, connections and the EditedRow that ties the two boxes to
// their columns. It leaves the tab in list mode, so it must run before any of the other interest
// methods use these members.
void DisplayMembers::buildInterestTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraInterest = frame(page, QStringLiteral("fraInterest"), QStringLiteral("Member's Interest"));
    pageLayout->addWidget(fraInterest);

    lstInterest = reportList(fraInterest, QStringLiteral("lstInterest"));
    setColumns(lstInterest, {QStringLiteral("Interest"), QStringLiteral("Interest Description")});
    lblInterest = label(fraInterest, QStringLiteral("lblInterest"), QStringLiteral("Interest"));
    txtInterest = textBox(fraInterest, QStringLiteral("txtInterest"));
    lblInterest->setBuddy(txtInterest);
    lblInterestDescription =
        label(fraInterest, QStringLiteral("lblInterestDescription"), QStringLiteral("Interest Description"));
    txtInterestDescription = multiLineBox(fraInterest, QStringLiteral("txtInterestDescription"));
    lblInterestDescription->setBuddy(txtInterestDescription);

    // Both buttons are labelled alike, but butAddInterest only opens the entry area, while
    // cmdAddInterest (relabelled Save there) writes the row. Each mode shows only one of them.
    butAddInterest = button(fraInterest, QStringLiteral("butAddInterest"), QStringLiteral("Add Interest"));
    cmdAddInterest = button(fraInterest, QStringLiteral("cmdAddInterest"), QStringLiteral("Add Interest"));
    CMdInterestCancel = button(fraInterest, QStringLiteral("CMdInterestCancel"), QStringLiteral("Cancel"));
    butCloseInterest = closeButton(fraInterest, QStringLiteral("butCloseInterest"));

    auto* layout = new QVBoxLayout(fraInterest);
    layout->addWidget(lstInterest, 1);
    layout->addWidget(lblInterest);
    layout->addWidget(txtInterest);
    layout->addSpacing(6);
    layout->addWidget(lblInterestDescription);
    layout->addWidget(txtInterestDescription, 1);
    layout->addWidget(commandRow(fraInterest, {butAddInterest, cmdAddInterest, CMdInterestCancel, butCloseInterest}));

    // Edit and delete act on the list's selected row through the popup menu.
    mnuInterest = popupMenu(this, QStringLiteral("mnuInterest"), QStringLiteral("Interest Options"));
    mnuInterestEdit = menuEntry(mnuInterest, QStringLiteral("mnuInterestEdit"), QStringLiteral("Edit Interest"));
    menuSeparator(mnuInterest, QStringLiteral("mnuInterestSep"));
    MnuDeleteInterest = menuEntry(mnuInterest, QStringLiteral("MnuDeleteInterest"), QStringLiteral("Delete Interest"));
    attachPopup(lstInterest, mnuInterest);

    connect(butAddInterest, &QPushButton::clicked, this, &DisplayMembers::showInterestEntry);
    connect(cmdAddInterest, &QPushButton::clicked, this, &DisplayMembers::cmdAddInterest_Click);
    connect(CMdInterestCancel, &QPushButton::clicked, this, &DisplayMembers::showInterestList);
    connect(mnuInterestEdit, &QAction::triggered, this, &DisplayMembers::mnuInterestEdit_Click);
    connect(MnuDeleteInterest, &QAction::triggered, this, &DisplayMembers::MnuDeleteInterest_Click);

    using common::EditedRow;
    // Each field pairs a column with a caption and its box. The order matches kInterestCells, so
    // field 0 is the interest and field 1 is its description.
    m_interestRow = std::make_unique<EditedRow>(std::vector<EditedRow::Field>{
        EditedRow::box(kInterestCells[0], QStringLiteral("Interest"), txtInterest),
        EditedRow::box(kInterestCells[1], QStringLiteral("Interest Description"), txtInterestDescription)});

    // Starting in list mode also empties the save button's tag, so a first save is an insert.
    showInterestList();
}

// Refills the list from the member's stored interests. Each row carries two cells and the
// MemberInterestId as its key, and the connection is closed after the last row.
void DisplayMembers::LoadInterestList()
{
    lstInterest->clear();
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::interests(MemberId));
    for (; !rs.eof(); rs.moveNext()) {
        addRow(lstInterest,
               {rs.text(QStringLiteral("Interest")), rs.text(QStringLiteral("InterestDescription"))},
               rs.value(QStringLiteral("MemberInterestId")));
    }
    data.DbClose();
}

// Switches to entry mode without touching the boxes or the save button's tag, so texts and a key
// placed there beforehand survive the switch.
void DisplayMembers::showInterestEntry()
{
    setShown({lstInterest, butAddInterest, butCloseInterest}, false);
    setShown({lblInterest, txtInterest, lblInterestDescription, txtInterestDescription, cmdAddInterest,
              CMdInterestCancel},
             true);
    cmdAddInterest->setText(QStringLiteral("Save"));
    txtInterest->setFocus();
}

// Returns to list mode and empties the boxes and the tag. A cancel therefore drops an edit in
// progress, and the next Add starts a fresh insert.
void DisplayMembers::showInterestList()
{
    setShown({lblInterest, txtInterest, lblInterestDescription, txtInterestDescription, cmdAddInterest,
              CMdInterestCancel},
             false);
    cmdAddInterest->setText(QStringLiteral("Add Interest"));
    txtInterest->clear();
    txtInterestDescription->clear();
    setShown({lstInterest, butAddInterest, butCloseInterest}, true);
    setControlTag(cmdAddInterest, QString());
}

// Bundles the list, its noun, its reload and its load-failure message for the shared edit and
// delete helpers.
common::tabs::ListedRows DisplayMembers::interestRows()
{
    return {lstInterest, QStringLiteral("interest"), [this] { LoadInterestList(); },
            QStringLiteral("The member's interests could not be loaded.")};
}

void DisplayMembers::mnuInterestEdit_Click()
{
    // The save button goes along because its tag is where an edit's key is kept, and
    // showInterestEntry opens the entry area once the row is shown.
    editSelectedRow(this, lcMembers(),
                    {interestRows(), QStringLiteral("MemberInterest"), QStringLiteral("MemberInterestId"),
                     m_interestRow.get(), kInterestCells, cmdAddInterest, [this] { showInterestEntry(); }});
}

void DisplayMembers::cmdAddInterest_Click()
{
    const bool saved = attempt(this, lcMembers(), QStringLiteral("The interest could not be saved."), [this] {
        // Only the interest is required. The description may be empty, and a name of blanks alone
        // still passes.
        if (txtInterest->text().isEmpty()) {
            refuseInput(this, QStringLiteral("Invalid Interest"));
            return false;
        }
        const QString key = controlTag(cmdAddInterest);
        // A key in the tag means an edit: the update goes through m_interestRow with the key
        // parsed as a whole number, writing only the changed boxes.
        if (!key.isEmpty()) {
            return saveListRow({m_interestRow.get(), QStringLiteral("the interest"), QStringLiteral("MemberInterest"),
                                {{QStringLiteral("MemberInterestId"),
                                  db::wholeNumber(key, QStringLiteral("The interest key")).toLongLong()}},
                                {}},
                               QStringLiteral("This interest was not found in the database, so nothing was saved."));
        }
        // No key means a new interest for the current member, with both box texts.
        return insertUnderMember(members::statements::interestInsert(MemberId, txtInterest->text(),
                                                                     txtInterestDescription->toPlainText()));
    });
    // A refused or failed save stays in the entry area with what was typed.
    if (!saved) return;
    // Returning to the list before the reload clears the boxes and tag, even if the reload then
    // fails.
    showInterestList();
    platform::guarded(this, lcMembers(), QStringLiteral("The member's interests could not be loaded."),
                      [this] { LoadInterestList(); });
}

void DisplayMembers::MnuDeleteInterest_Click()
{
    // Deletes the selected row by its key with the interest delete statement, reporting with the
    // given text.
    deleteSelectedRow(this, lcMembers(), {interestRows(), members::statements::interestDelete,
                                          QStringLiteral("Interest deleted")});
}
