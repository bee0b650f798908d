#include "members/DisplayMembers.h"

#include "common/Controls.h"

#include <QVBoxLayout>

using namespace common::controls;

// The Notes tab: its list and commands come with its own work; for now
// the tab holds its frame and its Close button.

void DisplayMembers::buildNotesTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraNotes = frame(page, QStringLiteral("fraNotes"), QStringLiteral("Member's Phone Notes"));
    pageLayout->addWidget(fraNotes);
    auto* layout = new QVBoxLayout(fraNotes);
    layout->addStretch();
    butClosePhone = closeButton(fraNotes, QStringLiteral("butClosePhone"));
    layout->addWidget(butClosePhone, 0, Qt::AlignRight);
}

void DisplayMembers::LoadPhoneNoteList() {}
