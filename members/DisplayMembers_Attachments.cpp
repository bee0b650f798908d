#include "members/DisplayMembers.h"

#include "core/Controls.h"

#include <QVBoxLayout>

using namespace core::controls;

// The Attachments tab: its list and commands come with its own work; for now
// the tab holds its frame and its Close button.

void DisplayMembers::buildAttachmentsTab(QWidget* page)
{
    auto* pageLayout = new QVBoxLayout(page);
    Frame4 = frame(page, QStringLiteral("Frame4"), QStringLiteral("Member's Attachments"));
    pageLayout->addWidget(Frame4);
    auto* layout = new QVBoxLayout(Frame4);
    layout->addStretch();
    butCLoseAttachment = closeButton(Frame4, QStringLiteral("butCLoseAttachment"));
    layout->addWidget(butCLoseAttachment, 0, Qt::AlignRight);
}

void DisplayMembers::LoadAttachmentList() {}
