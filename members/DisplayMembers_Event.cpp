#include "members/DisplayMembers.h"

#include "core/Controls.h"

#include <QVBoxLayout>

using namespace core::controls;

// The Event tab: its list and commands come with its own work; for now
// the tab holds its frame and its Close button.

void DisplayMembers::buildEventTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraEvent = frame(page, QStringLiteral("fraEvent"), QStringLiteral("Member's Events"));
    pageLayout->addWidget(fraEvent);
    auto* layout = new QVBoxLayout(fraEvent);
    layout->addStretch();
    butCloseEvent = closeButton(fraEvent, QStringLiteral("butCloseEvent"));
    layout->addWidget(butCloseEvent, 0, Qt::AlignRight);
}

void DisplayMembers::FillEventLists() {}

void DisplayMembers::LoadMemberEventList() {}
