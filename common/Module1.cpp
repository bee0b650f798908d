/*
 * Scales a window's controls by a width ratio and a height ratio. Position and size are scaled
 * only for controls that no layout places; fonts are scaled for every control by the mean of the
 * two ratios. collect gathers the named controls depth first without entering the insides of
 * composite widgets, and ResizeControls then resizes each one. With ResizeFormItself set, the
 * window's own geometry is scaled as well.
 */
#include "common/Module1.h"

#include "platform/Platform.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Module1 {

bool FirstResizeDone = false;
// When true, ResizeControls also scales the window's own position and size.
bool ResizeFormItself = false;

namespace {

bool isControl(const QWidget* w)
{
    // Only named widgets count, and not Qt's internal "qt_" ones, menus or separate windows.
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
        && !qobject_cast<const QMenu*>(w) && !w->isWindow();
}

// A control whose inside is made of widgets of its own rather than of
// further controls.
bool isAtomic(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QToolBar*>(w)
        || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QMdiArea*>(w) || qobject_cast<const QTabBar*>(w);
}

void collect(QWidget* parent, std::vector<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows such as dialogs are skipped together with all their controls.
        if (!w || w->isWindow()) continue;
        if (isControl(w)) out.push_back(w);
        // A composite widget is collected itself but not entered, so its own parts are not scaled
        // a second time.
        if (!isAtomic(w)) collect(w, out);
    }
}

// A control that its container's layout places (a docked toolbar or status
// bar): it cannot be moved by hand.
bool isPlacedByLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    // A widget without a parent is treated as placed, so it is never moved.
    if (!parent) return true;
    if (qobject_cast<const QMainWindow*>(parent)) return true;
    return parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

int scaled(int pixels, float ratio)
{
    // The ratio is applied in twips: 100 pixels at 1.5 comes back as about 150 pixels.
    return platform::twipsToPixels(platform::pixelsToTwips(pixels) * ratio);
}

} // namespace

void ResizeControls(float WidthRatio, float HeightRatio, QWidget* frm)
{
    // Fonts follow the mean of the two ratios: 1.2 and 0.8 give 1.0.
    const float fontFactor = (WidthRatio + HeightRatio) / 2.0f;
    // The ratios are checked before the window, so bad ratios throw even when frm is null.
    if (!std::isfinite(WidthRatio) || !std::isfinite(HeightRatio) || !std::isfinite(fontFactor))
        throw std::invalid_argument("The resize ratios are not finite numbers.");
    if (!frm) return;

    std::vector<QWidget*> controls;
    collect(frm, controls);
    for (QWidget* c : controls) {
        if (!isPlacedByLayout(c)) {
            const QRect g = c->geometry();
            // A combo box keeps its height; only its position and width are scaled.
            const int height = qobject_cast<QComboBox*>(c) ? g.height() : scaled(g.height(), HeightRatio);
            c->setGeometry(scaled(g.x(), WidthRatio), scaled(g.y(), HeightRatio), scaled(g.width(), WidthRatio),
                           height);
        }
        QFont font = c->font();
        // A font set in points is scaled in points and one set in pixels in pixels, each to at
        // least 1: 8 points at a factor of 0.1 becomes 1.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * fontFactor));
        else if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * fontFactor))));
        c->setFont(font);
    }
    if (ResizeFormItself) {
        const QRect g = frm->geometry();
        frm->setGeometry(scaled(g.x(), WidthRatio), scaled(g.y(), HeightRatio), scaled(g.width(), WidthRatio),
                         scaled(g.height(), HeightRatio));
    }
}

} // namespace Module1
