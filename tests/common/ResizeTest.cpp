/*
 * Checks Module1::ResizeControls and MDIBaseForm::handleResize, which scale child widgets by a
 * width ratio and a height ratio. By the expected values, x and width follow the width ratio and y
 * and height follow the height ratio. The font size follows the mean of the two ratios, and a
 * combo box's height is never changed. A NaN or infinite ratio makes ResizeControls throw
 * std::invalid_argument and leaves every widget as it was. Two globals steer the scaling:
 * ResizeFormItself also scales the top-level window, and FirstResizeDone makes the main window's
 * first resize only record a baseline size for later ratios.
 */
#include "common/Module1.h"
#include "core/MDIBaseForm.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <limits>

using namespace testing_support;

namespace {

// A small form: a text box, a combo box, a frame holding a label, a menu
// and a non-visual component.
struct Form {
    // Top-level widget handed to ResizeControls; each control is its child or, for the label, its
    // grandchild.
    QWidget window;
    QLineEdit* text;
    QComboBox* combo;
    QGroupBox* frame;
    QLabel* label;

    Form()
    {
        window.resize(600, 400);
        text = new QLineEdit(&window);
        text->setObjectName(QStringLiteral("Text1"));
        text->setGeometry(20, 10, 100, 20);
        combo = new QComboBox(&window);
        combo->setObjectName(QStringLiteral("Combo1"));
        combo->setGeometry(20, 40, 100, 22);
        frame = new QGroupBox(&window);
        frame->setObjectName(QStringLiteral("Frame1"));
        frame->setGeometry(200, 20, 200, 100);
        label = new QLabel(QStringLiteral("Label"), frame);
        label->setObjectName(QStringLiteral("Label1"));
        label->setGeometry(10, 20, 80, 20);
        // The menu and timer sit among the window's children as well; the cases check only the
        // four controls.
        auto* menu = new QMenu(&window);
        menu->setObjectName(QStringLiteral("mnuFile"));
        auto* timer = new QTimer(&window);
        timer->setObjectName(QStringLiteral("Timer1"));
        QFont f = text->font();
        f.setPointSizeF(10);
        // Each control gets 10 points explicitly, so the expected sizes do not depend on the
        // platform's default font.
        for (QWidget* w : std::initializer_list<QWidget*>{text, combo, frame, label}) w->setFont(f);
    }
};

TEST(ResizeControls, ScalesPlacesSizesAndFonts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case gives the two ratios, each control's expected geometry, the expected point size
    // and whether the call threw. For 2 x 1, Text1 at 20,10,100,20 becomes 40,10,200,20 and its
    // font becomes 10 x (2+1)/2 = 15.
    const struct {
        float w, h;
        QRect text, combo, frame, label;
        double font;
        bool refused;
    } cases[] = {
        {1, 1, {20, 10, 100, 20}, {20, 40, 100, 22}, {200, 20, 200, 100}, {10, 20, 80, 20}, 10, false},
        {2, 1, {40, 10, 200, 20}, {40, 40, 200, 22}, {400, 20, 400, 100}, {20, 20, 160, 20}, 15, false},
        // A combo box keeps its height whatever the height ratio.
        {1, 3, {20, 30, 100, 60}, {20, 120, 100, 22}, {200, 60, 200, 300}, {10, 60, 80, 60}, 20, false},
        {0.5f, 0.5f, {10, 5, 50, 10}, {10, 20, 50, 22}, {100, 10, 100, 50}, {5, 10, 40, 10}, 5, false},
        // Ratios that are not numbers change nothing.
        {nan, 1, {20, 10, 100, 20}, {20, 40, 100, 22}, {200, 20, 200, 100}, {10, 20, 80, 20}, 10, true},
        {1, inf, {20, 10, 100, 20}, {20, 40, 100, 22}, {200, 20, 200, 100}, {10, 20, 80, 20}, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // A fresh form per case, since each call changes its widgets.
        Form form;
        bool refused = false;
        try {
            Module1::ResizeControls(c.w, c.h, &form.window);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(form.text->geometry(), c.text);
        EXPECT_EQ(form.combo->geometry(), c.combo);
        EXPECT_EQ(form.frame->geometry(), c.frame);
        EXPECT_EQ(form.label->geometry(), c.label); // inside the frame, relative to it
        for (QWidget* w : std::initializer_list<QWidget*>{form.text, form.combo, form.frame, form.label})
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), c.font) << w->objectName().toStdString();
        EXPECT_EQ(form.window.size(), QSize(600, 400)); // the window itself is not scaled
    }
}

TEST(ResizeControls, ScalesTheFormItselfOnlyWhenAsked)
{
    Form form;
    form.window.setGeometry(30, 30, 600, 400);
    // The flag is global, so it is put back straight after the call to keep other tests from
    // scaling their windows.
    Module1::ResizeFormItself = true;
    Module1::ResizeControls(2, 2, &form.window);
    Module1::ResizeFormItself = false;
    // Position and size both doubled: 30,30,600,400 becomes 60,60,1200,800.
    EXPECT_EQ(form.window.geometry(), QRect(60, 60, 1200, 800));
}

using MainWindowResize = EnvTest;

// The main window's toolbar, its font set to 8 points.
QToolBar* toolbarAt8Points(MDIBaseForm& main)
{
    auto* toolbar = find<QToolBar>(&main, QStringLiteral("Toolbar1"));
    QFont f = toolbar->font();
    f.setPointSizeF(8);
    toolbar->setFont(f);
    return toolbar;
}

TEST_F(MainWindowResize, FirstResizeSetsTheBaselineAndLaterOnesScaleTheToolbarFont)
{
    MDIBaseForm main;
    QToolBar* toolbar = toolbarAt8Points(main);
    const QRect docked = toolbar->geometry();

    // Reset so that this window's first call sets the baseline, whatever earlier tests left in the
    // flag.
    Module1::FirstResizeDone = false;
    main.handleResize(10000, 8000);
    EXPECT_TRUE(Module1::FirstResizeDone);
    EXPECT_DOUBLE_EQ(toolbar->font().pointSizeF(), 8);

    main.handleResize(20000, 8000); // ratios 2 and 1
    // 8 x (2+1)/2 = 12, while the position is untouched.
    EXPECT_DOUBLE_EQ(toolbar->font().pointSizeF(), 12);
    EXPECT_EQ(toolbar->geometry(), docked); // a docked bar keeps its place
    main.handleResize(20000, 8000);         // the new size is the new baseline
    EXPECT_DOUBLE_EQ(toolbar->font().pointSizeF(), 12);
}

TEST_F(MainWindowResize, ABaselineOfZeroChangesNothingAndStoresTheNewSize)
{
    MDIBaseForm main;
    QToolBar* toolbar = toolbarAt8Points(main);
    Module1::FirstResizeDone = false;
    // The first call only stores 0 x 0 as the baseline.
    main.handleResize(0, 0);
    // Against the zero baseline nothing is scaled; the font stays at 8 and 10000 x 8000 becomes
    // the stored size.
    main.handleResize(10000, 8000);
    EXPECT_DOUBLE_EQ(toolbar->font().pointSizeF(), 8);
    main.handleResize(5000, 8000); // ratios 0.5 and 1 against the stored size
    // 8 x (0.5+1)/2 = 6.
    EXPECT_DOUBLE_EQ(toolbar->font().pointSizeF(), 6);
}

} // namespace
