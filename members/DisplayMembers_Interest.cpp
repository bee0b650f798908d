#include "members/DisplayMembers.h"

#include "core/Controls.h"

#include <QVBoxLayout>

using namespace core::controls;

// The Interest tab: its list and commands come with its own work; for now
// the tab holds its frame and its Close button.

void DisplayMembers::buildInterestTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraInterest = frame(page, QStringLiteral("fraInterest"), QStringLiteral("Member's Interest"));
    pageLayout->addWidget(fraInterest);
    auto* layout = new QVBoxLayout(fraInterest);
    layout->addStretch();
    butCloseInterest = closeButton(fraInterest, QStringLiteral("butCloseInterest"));
    layout->addWidget(butCloseInterest, 0, Qt::AlignRight);
}

void DisplayMembers::LoadInterestList() {}
