/*
 * Tests the tip-of-the-day dialog as the main window opens it, against a test desktop with a
 * settings store, a settable clock and a folder where the tips file is written. The fixture's
 * open() asks the main window for the dialog and returns it only if it ended up visible, so a null
 * result means the stored setting kept it away. The tests cover how the setting is read and
 * written back, that each line of the file is one tip, that tip text is not read as markup, that
 * the clock seeds the first tip, and the fallback text when no tips load.
 */
#include "core/MDIBaseForm.h"
#include "core/frmTip.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace testing_support;

namespace {

// The exact text the tip label shows when no tips are loaded, spaces and line breaks included.
const QString kMissingText = QStringLiteral(
    "That the TIPOFDAY.TXT file was not found? \n\nCreate a text file named TIPOFDAY.TXT using NotePad with 1 tip per "
    "line. Then place it in the same directory as the application. ");

class TipTest : public EnvTest {
protected:
    // The key under which the dialog's start-up setting is stored in env.desktop.settings.
    QString settingKey() const
    {
        return QStringLiteral("corvane/Options/Show Tips at Startup");
    }

    void writeTips(const QByteArray& contents) { writeFile(env.path(QStringLiteral("TIPOFDAY.TXT")), contents); }

    // The dialog as the main window opens it; nullptr when it stayed away.
    frmTip* open()
    {
        env.mainWindow()->openTipOfTheDay();
        settle();
        frmTip* tip = frmTip::existingInstance();
        // A dialog that exists but is hidden counts as not opened.
        return tip && tip->isVisible() ? tip : nullptr;
    }

    // The texts that "Next Tip" shows over many presses.
    static QSet<QString> shownOver(frmTip* tip, int presses)
    {
        // The set starts with the tip shown on opening, so a one-tip file yields a single element
        // however many presses follow.
        QSet<QString> shown{tip->lblTipText->text()};
        for (int i = 0; i < presses; ++i) {
            QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
            shown.insert(tip->lblTipText->text());
        }
        return shown;
    }
};

TEST_F(TipTest, TheSettingDecidesWhetherTheDialogShows)
{
    writeTips("One tip\n");
    // Only a stored 0 or "0" keeps the dialog away. A missing value or any other text, such as
    // "yes please", opens it.
    const struct {
        QVariant stored; // invalid: none stored
        bool shows;
    } cases[] = {
        {QVariant(), true},
        {QVariant(1), true},
        {QVariant(QStringLiteral("1")), true},
        {QVariant(0), false},
        {QVariant(QStringLiteral("0")), false},
        {QVariant(QStringLiteral("yes please")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // The store is emptied first, so each case sees only its own stored value.
        env.desktop.settings.clear();
        if (c.stored.isValid()) env.desktop.settings.insert(settingKey(), c.stored);
        frmTip* tip = open();
        EXPECT_EQ(tip != nullptr, c.shows);
        if (c.shows) {
            EXPECT_EQ(tip->windowTitle(), QStringLiteral("Corvane Tip of the Day"));
            EXPECT_TRUE(tip->chkLoadTipsAtStartup->isChecked());
            // Opening writes 1 back at once, so a missing or odd value becomes 1.
            EXPECT_EQ(env.desktop.settings.value(settingKey()), QVariant(1)); // written back at once
            EXPECT_EQ(tip->lblTipText->text(), QStringLiteral("One tip"));
            QTest::mouseClick(tip->cmdOK, Qt::LeftButton);
            settle();
            EXPECT_EQ(frmTip::existingInstance(), nullptr);
        } else {
            // When the dialog stays away, the stored value is left exactly as it was.
            EXPECT_EQ(env.desktop.settings.value(settingKey()), c.stored); // left as it was
        }
    }
}

TEST_F(TipTest, ClearingTheBoxWritesZeroAtOnceAndTickingItWritesOne)
{
    writeTips("One tip\n");
    frmTip* tip = open();
    ASSERT_NE(tip, nullptr);
    // Each click toggles the box and writes the setting immediately, not when the dialog closes.
    QTest::mouseClick(tip->chkLoadTipsAtStartup, Qt::LeftButton);
    EXPECT_EQ(env.desktop.settings.value(settingKey()), QVariant(0));
    QTest::mouseClick(tip->chkLoadTipsAtStartup, Qt::LeftButton);
    EXPECT_EQ(env.desktop.settings.value(settingKey()), QVariant(1));
    // The third click leaves the box cleared, so 0 stays stored after Escape closes the dialog.
    QTest::mouseClick(tip->chkLoadTipsAtStartup, Qt::LeftButton);
    QTest::keyClick(tip, Qt::Key_Escape); // OK is the cancel button
    settle();
    EXPECT_EQ(frmTip::existingInstance(), nullptr);
    EXPECT_EQ(open(), nullptr); // switched off for the next start
}

TEST_F(TipTest, EveryLineIsATipBlankLinesIncluded)
{
    const struct {
        const char* contents;
        QSet<QString> tips;
    } cases[] = {
        {"Only tip\n", {QStringLiteral("Only tip")}},
        {"Only tip without an end of line", {QStringLiteral("Only tip without an end of line")}},
        {"First\n\nThird\r\n", {QStringLiteral("First"), QString(), QStringLiteral("Third")}},
        {"\n", {QString()}},
    };
    // Line endings are stripped, \r\n included. An empty line is a tip with empty text, and a last
    // line without a newline still counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        writeTips(c.contents);
        frmTip* tip = open();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(shownOver(tip, 60), c.tips);
        // Closing and settling lets the next case open a fresh dialog.
        tip->close();
        settle();
    }
}

TEST_F(TipTest, ATipThatLooksLikeMarkupIsShownAsWritten)
{
    const QString line = QStringLiteral("Press <b>Ctrl+S</b> &amp; <i>save</i> <a href=\"x\">here</a>");
    writeTips(line.toUtf8() + "\n");
    frmTip* tip = open();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->lblTipText->text(), line);
    // What the label paints is what a plain-text label beside it paints.
    QLabel plain(line, tip->Picture1);
    plain.setTextFormat(Qt::PlainText);
    plain.setAutoFillBackground(true);
    plain.setWordWrap(true);
    plain.setAlignment(tip->lblTipText->alignment());
    plain.setGeometry(tip->lblTipText->geometry());
    EXPECT_EQ(tip->lblTipText->grab().toImage(), plain.grab().toImage());
}

TEST_F(TipTest, TheClockSeedsWhichTipComesFirst)
{
    QByteArray contents;
    for (int i = 1; i <= 50; ++i) contents += "Tip " + QByteArray::number(i) + "\n";
    writeTips(contents);
    // Two of the clocks differ by a single millisecond.
    const QDateTime clocks[] = {
        QDateTime(QDate(2026, 12, 14), QTime(9, 5, 0)),
        QDateTime(QDate(2026, 12, 14), QTime(9, 5, 0, 1)),
        QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)),
        QDateTime(QDate(2030, 6, 30), QTime(23, 59, 59, 999)),
    };
    QSet<QString> firsts;
    for (const QDateTime& clock : clocks) {
        SCOPED_TRACE(clock.toString(Qt::ISODateWithMs).toStdString());
        env.desktop.clock = clock;
        QString shown[2];
        for (QString& text : shown) {
            frmTip* tip = open();
            ASSERT_NE(tip, nullptr);
            text = tip->lblTipText->text();
            tip->close();
            settle();
        }
        EXPECT_EQ(shown[0], shown[1]); // the same clock draws the same tip
        // The expected first tip is "Tip n", where n comes from upTo(50) of a Randomizer seeded
        // with the clock's milliseconds since the epoch.
        core::Randomizer expected(quint64(clock.toMSecsSinceEpoch()));
        EXPECT_EQ(shown[0], QStringLiteral("Tip %1").arg(expected.upTo(50)));
        firsts.insert(shown[0]);
    }
    // More than one distinct first tip across the clocks shows that the seed really varies the
    // draw.
    EXPECT_GT(firsts.size(), 1);
}

TEST_F(TipTest, AMissingOrEmptyTipsFileStillOpensTheDialog)
{
    // No tips file has been written, so the dialog opens showing kMissingText, and Next Tip keeps
    // it.
    frmTip* tip = open();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->lblTipText->text(), kMissingText);
    QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    EXPECT_EQ(tip->lblTipText->text(), kMissingText);

    // LoadTips returns false for an empty path, a missing file and a folder, and leaves the label
    // alone.
    EXPECT_FALSE(tip->LoadTips(QString()));
    EXPECT_FALSE(tip->LoadTips(env.path(QStringLiteral("nothing here.txt"))));
    EXPECT_FALSE(tip->LoadTips(env.path(QStringLiteral("temp")))); // a folder is no file
    EXPECT_EQ(tip->lblTipText->text(), kMissingText);

    writeFile(env.path(QStringLiteral("empty.txt")), "");
    // An empty file loads, so LoadTips returns true, but it adds no tips, and DisplayCurrentTip
    // then keeps the old text.
    EXPECT_TRUE(tip->LoadTips(env.path(QStringLiteral("empty.txt"))));
    tip->DisplayCurrentTip();
    EXPECT_EQ(tip->lblTipText->text(), kMissingText); // nothing to show: unchanged

    // Tips add up over the calls.
    writeFile(env.path(QStringLiteral("more.txt")), "Added\n");
    // A later successful load shows its tip straight away.
    EXPECT_TRUE(tip->LoadTips(env.path(QStringLiteral("more.txt"))));
    EXPECT_EQ(tip->lblTipText->text(), QStringLiteral("Added"));
    // None of these failed loads raised a message box.
    EXPECT_TRUE(env.desktop.messages.empty());
}

} // namespace
