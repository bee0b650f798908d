#include "members/DisplayMembers.h"

#include "core/Controls.h"

#include <QVBoxLayout>

using namespace core::controls;

// The Contributions tab: its list and commands come with its own work; for now
// the tab holds its frame and its Close button.

void DisplayMembers::buildContributionsTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    fraContributions = frame(page, QStringLiteral("fraContributions"), QStringLiteral("Member's Contribution"));
    pageLayout->addWidget(fraContributions);
    auto* layout = new QVBoxLayout(fraContributions);
    layout->addStretch();
    butCloseContributions = closeButton(fraContributions, QStringLiteral("butCloseContributions"));
    layout->addWidget(butCloseContributions, 0, Qt::AlignRight);
}

void DisplayMembers::LoadContributionList() {}
