/*
 * Shows the member's contributions as a list and swaps it for an entry area while a new one is
 * typed. showContributionEntry hides one set of controls and shows the other. Add and Cancel only
 * switch modes. Save checks the amount, inserts the row under the member, then returns to the list
 * and reloads it. LoadContributionList reads the member's rows, shows each amount in currency form
 * and tags each row with its ContributionId, which the pop-up menu's delete uses as the row's key.
 */
#include "members/DisplayMembers.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/ListTabs.h"
#include "db/DateTime.h"
#include "db/Sql.h"
#include "members/Amounts.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Guard.h"

#include <QLocale>
#include <QVBoxLayout>
#include <optional>

using namespace common::controls;
using namespace common::tabs;

// The Contributions tab: the member's money contributions, added and
// deleted (a contribution is never edited). What was typed stays in the
// boxes through Save and Cancel, ready for the next "Add Contribution".

namespace {

// A stored amount in the regional currency form; a value that is no amount
// of the currency range is shown as it stands.
QString currencyText(const QVariant& stored)
{
    // Tried in order: a stored amount that amounts::fromStored accepts, then any value that still
    // reads as a number, formatted by QLocale as a double, and only then the raw text.
    if (const std::optional<qint64> amount = amounts::fromStored(stored)) return amounts::currencyText(*amount);
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok ? QLocale().toCurrencyString(value) : stored.toString();
}

} // namespace

void DisplayMembers::buildContributionsTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraContributions = frame(page, QStringLiteral("fraContributions"), QStringLiteral("Member's Contribution"));
    pageLayout->addWidget(fraContributions);

    lstContributions = reportList(fraContributions, QStringLiteral("lstContributions"));
    setColumns(lstContributions, {QStringLiteral("Contribution Date"), QStringLiteral("Contribution Amount"),
                                  QStringLiteral("Contribution Note")});
    lblCOntribution = label(fraContributions, QStringLiteral("lblCOntribution"), QStringLiteral("Contribution"));
    txtContribution = textBox(fraContributions, QStringLiteral("txtContribution"));
    lblCOntribution->setBuddy(txtContribution);
    lblContributionNote = label(fraContributions, QStringLiteral("lblContributionNote"), QStringLiteral("Note"));
    txtContributionNote = multiLineBox(fraContributions, QStringLiteral("txtContributionNote"));
    lblContributionNote->setBuddy(txtContributionNote);

    butAddContributions =
        button(fraContributions, QStringLiteral("butAddContributions"), QStringLiteral("Add Contribution"));
    cmdSaveContribution = button(fraContributions, QStringLiteral("cmdSaveContribution"), QStringLiteral("Save"));
    CmdCancelContribution = button(fraContributions, QStringLiteral("CmdCancelContribution"), QStringLiteral("Cancel"));
    butCloseContributions = closeButton(fraContributions, QStringLiteral("butCloseContributions"));

    // With stretch 1 against 2, the amount box takes about a third of the row's width and the
    // empty stretch the rest.
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(txtContribution, 1);
    amountRow->addStretch(2);
    auto* layout = new QVBoxLayout(fraContributions);
    // The list and the note box both stretch by 1, so in entry mode they share the spare height;
    // in list mode the note is hidden and the list takes it all.
    layout->addWidget(lstContributions, 1);
    layout->addWidget(lblCOntribution);
    layout->addLayout(amountRow);
    layout->addSpacing(6);
    layout->addWidget(lblContributionNote);
    layout->addWidget(txtContributionNote, 1);
    layout->addWidget(commandRow(fraContributions, {butAddContributions, cmdSaveContribution, CmdCancelContribution,
                                                    butCloseContributions}));

    mnuContributions =
        popupMenu(this, QStringLiteral("mnuContributions"), QStringLiteral("Contributions Options"));
    mnuDeleteContribution =
        menuEntry(mnuContributions, QStringLiteral("mnuDeleteContribution"), QStringLiteral("Delete Contribution"));
    attachPopup(lstContributions, mnuContributions);

    connect(butAddContributions, &QPushButton::clicked, this, [this] { showContributionEntry(true); });
    connect(cmdSaveContribution, &QPushButton::clicked, this, &DisplayMembers::cmdSaveContribution_Click);
    connect(CmdCancelContribution, &QPushButton::clicked, this, [this] { showContributionEntry(false); });
    connect(mnuDeleteContribution, &QAction::triggered, this, &DisplayMembers::mnuDeleteContribution_Click);

    // The tab starts in list mode, so the entry controls stay hidden until "Add Contribution" is
    // clicked.
    showContributionEntry(false);
}

void DisplayMembers::LoadContributionList()
{
    // The list is cleared before the query runs, so a failed read leaves it empty rather than
    // showing the rows of the last load.
    lstContributions->clear();
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::contributions(MemberId));
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant amount = rs.value(QStringLiteral("ContributionAmount"));
        // A null amount gives an empty cell rather than a currency text of zero.
        addRow(lstContributions,
               {db::displayText(rs.value(QStringLiteral("ContributionDate"))),
                amount.isNull() ? QString() : currencyText(amount), rs.text(QStringLiteral("ContributionNotes"))},
               rs.value(QStringLiteral("ContributionId")));
    }
    data.DbClose();
}

void DisplayMembers::showContributionEntry(bool entry)
{
    // The two sets are shown with opposite flags, so exactly one mode is visible at a time.
    setShown({lstContributions, butAddContributions, butCloseContributions}, !entry);
    setShown({lblCOntribution, txtContribution, lblContributionNote, txtContributionNote, cmdSaveContribution,
              CmdCancelContribution},
             entry);
    if (entry) txtContribution->setFocus();
}

void DisplayMembers::cmdSaveContribution_Click()
{
    const bool saved = attempt(this, lcMembers(), QStringLiteral("The contribution could not be saved."), [this] {
        // Empty text gets its own message, apart from text that amounts::parse rejects.
        if (txtContribution->text().isEmpty()) {
            refuseInput(this, QStringLiteral("Invalid contribution"));
            return false;
        }
        const std::optional<qint64> amount = amounts::parse(txtContribution->text());
        if (!amount) {
            refuseInput(this, QStringLiteral("Invalid contribution amount"));
            return false;
        }
        // The amount is stored as the number the user meant, exactly, not as
        // the locale's text of it.
        return insertUnderMember(
            members::statements::contributionInsert(MemberId, *amount, txtContributionNote->toPlainText()));
    });
    // attempt yields the lambda's result, so a refused input or a failed insert keeps the entry
    // area and its text on screen.
    if (!saved) return;
    showContributionEntry(false);
    // A reload that fails is reported on its own; the inserted contribution stays stored.
    platform::guarded(this, lcMembers(), QStringLiteral("The member's contributions could not be loaded."),
                      [this] { LoadContributionList(); });
}

void DisplayMembers::mnuDeleteContribution_Click()
{
    // The list, its row noun, its reload and that reload's failure text describe the rows;
    // contributionDelete builds the statement from the selected row's key.
    deleteSelectedRow(this, lcMembers(),
                      {{lstContributions, QStringLiteral("contribution"), [this] { LoadContributionList(); },
                        QStringLiteral("The member's contributions could not be loaded.")},
                       members::statements::contributionDelete,
                       QStringLiteral("Contribution deleted")});
}
