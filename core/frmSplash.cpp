/*
 * A frameless splash window built once through instance() and filled with the version, the program
 * title and the platform text on its first show. Its labels sit inside Frame1, with the version
 * and platform lines lined up on one right edge. Any key closes it. A mouse press reaches
 * eventFilter, which lets only a press on Frame1 itself close the window and swallows presses on
 * the labels and the logo.
 */
#include "core/frmSplash.h"

#include "common/Artwork.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {
// A QPointer becomes null once the window is deleted, so instance() then builds a new one.
QPointer<frmSplash> g_splash;

// Builds an Arial label on the frame with the given point size, weight and alignment. Its position
// is set by the caller.
QLabel* label(QWidget* parent, const char* name, const QString& text, double pointSize, bool bold,
              Qt::Alignment alignment)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(alignment);
    return l;
}
} // namespace

frmSplash* frmSplash::instance()
{
    if (!g_splash) g_splash = new frmSplash;
    return g_splash;
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Strong focus, with setFocus in showEvent, lets keyPressEvent receive the key that closes the
    // window.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    resize(platform::twipsToPixels(7380), platform::twipsToPixels(4245));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    platform::placeTwips(Frame1, 150, 60, 7080, 4050);
    Frame1->installEventFilter(this);

    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    platform::placeTwips(imgLogo, 360, 480, 4200, 1200);
    // The pixmap is made at the size placeTwips has just given the label, so placement must come
    // first.
    imgLogo->setPixmap(common::artwork::splashLogo(imgLogo->size()));

    lblProductName = label(Frame1, "lblProductName", QStringLiteral("Product"), 15.75, true, Qt::AlignLeft);
    lblVersion = label(Frame1, "lblVersion", QStringLiteral("Version"), 12, true, Qt::AlignRight);
    lblPlatform = label(Frame1, "lblPlatform", QStringLiteral("Windows 2000, XP"), 12, true, Qt::AlignRight);
    lblWarning = label(Frame1, "lblWarning", QStringLiteral(" Warning: This application contains Member Information"),
                       8.25, false, Qt::AlignLeft);
    lblWarning->setWordWrap(true);
    platform::placeTwips(lblWarning, 360, 3420, 6360, 420);

    // A click on a label or on the logo does nothing: only the frame's own
    // surface closes the window.
    for (QLabel* l : {imgLogo, lblProductName, lblVersion, lblPlatform, lblWarning}) l->installEventFilter(this);

    // The window is centred on the primary screen's free area. Without a screen it keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmSplash::~frmSplash()
{
    // The shared pointer is cleared as destruction begins, so instance() never returns a window
    // that is being torn down.
    if (g_splash == this) g_splash = nullptr;
}

void frmSplash::load()
{
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(CORVANE_VERSION_MAJOR)
                            .arg(CORVANE_VERSION_MINOR)
                            .arg(CORVANE_VERSION_REVISION));
    lblProductName->setText(platform::kProgramTitle);
    // Labels sized to their text; the version and platform lines right-aligned.
    const int right = platform::twipsToPixels(6720);
    lblProductName->adjustSize();
    // Only the product name keeps a fixed left edge; the two lines below are placed from their
    // widths.
    lblProductName->move(platform::twipsToPixels(4680), platform::twipsToPixels(720));
    lblVersion->adjustSize();
    // The label's right edge sits at right: with right at 448 px and a label 120 px wide, it moves
    // to x 328.
    lblVersion->move(right - lblVersion->width(), platform::twipsToPixels(2040));
    lblPlatform->adjustSize();
    lblPlatform->move(right - lblPlatform->width(), platform::twipsToPixels(2460));
}

void frmSplash::showEvent(QShowEvent* event)
{
    // Texts and layout are set on the first show only, so showing the window again does not redo
    // them.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QWidget::showEvent(event);
    activateWindow();
    setFocus();
}

void frmSplash::keyPressEvent(QKeyEvent*)
{
    // Every key closes the window, whichever key it is.
    close();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the press. A press on a label or the logo is therefore kept from
    // reaching Frame1, whose own filter would close the window.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Frame1) close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
