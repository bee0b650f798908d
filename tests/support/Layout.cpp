/*
 * Checks a window's controls against design places given in twips and checks that captions are not
 * clipped. expectPlaces looks up each Place by object name and maps the control's origin into its
 * container. It then compares left, top and optionally width and height in pixels, allowing one
 * pixel either way. expectCaptionsWhole works out a needed width for each kind of captioned
 * control and compares it with the actual width, and it checks that word-wrapped labels are tall
 * enough. Hidden controls that a layout places are skipped, because they have no real geometry
 * yet.
 */
#include "tests/support/Layout.h"

#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <gtest/gtest.h>
#include <cstdlib>

namespace testing_support {

namespace {

// All design values go through this conversion before any comparison, so tolerances are always in
// whole pixels.
int px(double twips) { return platform::twipsToPixels(twips); }

// A caption as it shows: a single "&" marks the access key and is not drawn.
QString shownText(QString text)
{
    // The "&&" pairs are parked as \x01 so that removing the single ampersands keeps them: "Save
    // && &Close" becomes "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width a caption needs in its control, or -1 for a control without one.
int neededWidth(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // Word-wrapped labels are checked by height in expectCaptionsWhole instead, since wrapping
        // lets them be narrower than their text.
        if (label->text().isEmpty() || label->wordWrap()) return -1;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w))
        return w->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty()) return -1;
        // The text, the button's margin and its frame on either side.
        const QStyle* style = button->style();
        return button->fontMetrics().horizontalAdvance(shownText(button->text()))
             + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
             + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        // With a layout, the minimum size hint reflects the contents rather than the title alone,
        // so only frames without a layout are measured here.
        if (group->title().isEmpty() || group->layout()) return -1;
        return group->minimumSizeHint().width();
    }
    return -1;
}

} // namespace

QSize twipsSize(double width, double height) { return QSize(px(width), px(height)); }

void expectPlaces(const QWidget* window, const std::vector<Place>& places)
{
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const auto* control = window->findChild<QWidget*>(QLatin1String(p.name));
        // An ASSERT returns from expectPlaces, so the places after a missing control go unchecked.
        ASSERT_NE(control, nullptr) << "no control named " << p.name;
        const QWidget* container = control->parentWidget();
        if (p.within) {
            // The window itself may be named as the container, because findChild searches only
            // descendants.
            container = window->objectName() == QLatin1String(p.within)
                            ? window
                            : window->findChild<QWidget*>(QLatin1String(p.within));
            ASSERT_NE(container, nullptr) << "no container named " << p.within;
        }
        const QPoint at = control->mapTo(container, QPoint(0, 0));
        // With 15 twips to a pixel, a left of 120 twips is 8 px, so 7 to 9 px passes.
        EXPECT_LE(std::abs(at.x() - px(p.left)), 1) << "left " << at.x() << " px, not " << px(p.left);
        EXPECT_LE(std::abs(at.y() - px(p.top)), 1) << "top " << at.y() << " px, not " << px(p.top);
        if (p.width > 0) {
            EXPECT_LE(std::abs(control->width() - px(p.width)), 1)
                << "width " << control->width() << " px, not " << px(p.width);
        }
        if (p.height <= 0) continue;
        const bool oneLineBox = qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control);
        const int height = control->height();
        // A one-line box more than a pixel taller than its design passes only if that height is
        // exactly what its text needs by the style.
        if (oneLineBox && height > px(p.height) + 1)
            EXPECT_EQ(height, control->sizeHint().height()) << "taller than its design, and not by its text's need";
        else
            EXPECT_LE(std::abs(height - px(p.height)), 1) << "height " << height << " px, not " << px(p.height);
    }
}

namespace {

// A hidden control that a layout places has no place of its own until it shows.
// Whether the layout, or one nested in it, places the widget.
bool places(const QLayout* layout, const QWidget* w)
{
    // A null layout, for a parent without one, ends the search with false; nested layouts are
    // searched recursively.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || places(item->layout(), w)) return true;
    }
    return false;
}

bool unplaced(const QWidget* w, const QWidget* window)
{
    // A control counts as unplaced only when it is hidden relative to the window and its parent's
    // layout, or one nested in it, manages it.
    return !w->isVisibleTo(window) && w->parentWidget() && places(w->parentWidget()->layout(), w);
}

} // namespace

void expectCaptionsWhole(const QWidget* window)
{
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (unplaced(w, window)) continue;
        const int needed = neededWidth(w);
        if (needed < 0) continue;
        EXPECT_LE(needed, w->width()) << w->metaObject()->className() << " " << w->objectName().toStdString()
                                      << " needs " << needed << " px for its caption, has " << w->width();
    }
    // A second pass, because a wrapped label fits by height: the height it needs at its present
    // width must not exceed the height it has.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->wordWrap() || label->text().isEmpty()) continue;
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << "label " << label->objectName().toStdString() << " needs more lines than it has";
    }
}

} // namespace testing_support
