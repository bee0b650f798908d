/*
 * A tip-of-the-day dialog shared through instance(). showForm calls load once, and load reads the
 * show-at-startup setting. With a stored 0 the dialog closes without being shown; otherwise it
 * reads the tips file into Tips and shows one chosen by the Randomizer. Next Tip draws another
 * tip, and every toggle of the check box writes the setting back at once.
 */
#include "core/frmTip.h"

#include "common/Artwork.h"
#include "common/Controls.h"
#include "core/Log.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextStream>
#include <stdexcept>

using namespace common::controls;

namespace {

QPointer<frmTip> g_tip;
// The file name is looked up in the program folder and also appears in the text shown when the
// file is missing.
const QString kTipsFile = QStringLiteral("TIPOFDAY.TXT");

} // namespace

const QString frmTip::kSection = QStringLiteral("Options");
const QString frmTip::kKey = QStringLiteral("Show Tips at Startup");

// The setting's application key is the running application's name.
QString frmTip::settingApplication() { return QCoreApplication::applicationName(); }

frmTip* frmTip::instance()
{
    // Closing deletes the dialog (WA_DeleteOnClose), which nulls g_tip, so the next call builds a
    // fresh one.
    if (!g_tip) g_tip = new frmTip;
    return g_tip;
}

// Unlike instance(), this never creates a dialog.
frmTip* frmTip::existingInstance() { return g_tip; }

frmTip::frmTip(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Corvane Tip of the Day"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(common::artwork::windowIcon());
    setFixedSize(platform::twipsToPixels(5415), platform::twipsToPixels(3285));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    // The white palette passes down to the heading and the tip label inside Picture1, and the tip
    // label fills its background with it.
    Picture1->setPalette(white);
    platform::placeTwips(Picture1, 120, 120, 3735, 2715);

    auto* mark = new QLabel(Picture1);
    mark->setObjectName(QStringLiteral("imgTip"));
    platform::placeTwips(mark, 90, 90, 480, 480);
    mark->setPixmap(common::artwork::logo(mark->size()));

    Label1 = label(Picture1, QStringLiteral("Label1"), QStringLiteral("Did you know..."));
    QFont heading = Label1->font();
    heading.setBold(true);
    // The heading is 1.3 times the inherited size: 9 pt becomes 11.7 pt.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1->setFont(heading);
    platform::placeTwips(Label1, 690, 150, 2955, 375);

    lblTipText = label(Picture1, QStringLiteral("lblTipText"), QString());
    // A tip is a line of plain text, whatever it looks like: "<b>" or "&amp;"
    // in the file are shown as written, never read as markup.
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setAutoFillBackground(true);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::placeTwips(lblTipText, 180, 720, 3375, 1875);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    platform::placeTwips(chkLoadTipsAtStartup, 120, 2925, 3735, 315);

    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdNextTip = button(this, QStringLiteral("cmdNextTip"), QStringLiteral("&Next Tip"));
    platform::placeTwips(cmdOK, 4035, 120, 1260, 375);
    platform::placeTwips(cmdNextTip, 4035, 600, 1260, 375);
    // OK is both the default and the cancel button: Enter and Esc press it.
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);

    // OK closes the dialog rather than accepting it, so the close deletes it.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    // Each press draws again at random, so the same tip can come up twice in a row.
    connect(cmdNextTip, &QPushButton::clicked, this, [this] { chooseAndShowTip(); });
    // Every change of the box, also the load's own, is written at once.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [](bool checked) {
        platform::desktop().saveSetting(settingApplication(), kSection, kKey, checked ? 1 : 0);
    });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmTip::~frmTip()
{
    if (g_tip == this) g_tip = nullptr;
}

void frmTip::load()
{
    // The load runs once; a second showForm skips straight to showing.
    if (m_loaded) return;
    m_loaded = true;

    // A stored value that is not a whole number counts as 1 (show).
    bool isNumber = false;
    // The default 1 applies when nothing is stored. " 0 " trims to 0 and hides the dialog, "2"
    // shows it, and "no" is not a number, so it shows too.
    const int show = platform::desktop().setting(settingApplication(), kSection, kKey, 1).toString().trimmed().toInt(&isNumber);
    if (isNumber && show == 0) {
        // The flag makes showForm return before show() for a dialog that closed here.
        m_closedWhileLoading = true;
        close();
        return;
    }
    // The box starts unchecked, so this emits toggled and stores 1.
    chkLoadTipsAtStartup->setChecked(true);
    // The generator is seeded from the clock on each load, so each start can open on a different
    // tip.
    m_random = core::Randomizer::fromClock();
    platform::guarded(this, lcCore(), QStringLiteral("The tips could not be read."), [this] {
        // A missing file leaves instructions in the tip label. A file that exists but cannot be
        // opened throws inside this lambda, which is handed to platform::guarded with the message.
        if (!LoadTips(QDir(platform::programFolder()).filePath(kTipsFile)))
            lblTipText->setText(QStringLiteral("That the ") + kTipsFile + QStringLiteral(" file was not found? ")
                                + QStringLiteral("\n") + QStringLiteral("\n") + QStringLiteral("Create a text file named ")
                                + kTipsFile + QStringLiteral(" using NotePad with 1 tip per line. ")
                                + QStringLiteral("Then place it in the same directory as the application. "));
    });
}

void frmTip::showForm()
{
    load();
    if (m_closedWhileLoading) return;
    show();
    raise();
    activateWindow();
}

bool frmTip::LoadTips(const QString& sFile)
{
    // An empty name, or a path that is a folder rather than a file, returns false and adds
    // nothing.
    if (sFile.isEmpty() || !QFileInfo(sFile).isFile()) return false;
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("%1 cannot be read: %2").arg(sFile, file.errorString()).toStdString());
    QTextStream in(&file);
    while (!in.atEnd()) Tips << in.readLine();
    file.close();
    // An empty file still returns true. With Tips empty, the display step shows nothing.
    chooseAndShowTip();
    return true;
}

void frmTip::chooseAndShowTip()
{
    // The draw takes the number of tips, and its result serves as a 1-based position.
    CurrentTip = m_random.upTo(int(Tips.size()));
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // With three tips, CurrentTip 3 shows Tips.at(2).
    if (!Tips.isEmpty()) lblTipText->setText(Tips.at(CurrentTip - 1));
}
