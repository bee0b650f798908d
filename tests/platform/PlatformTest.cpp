/*
 * Checks the platform helpers: turning file-dialog filter strings into Qt filters, converting
 * twips to pixels, finding the program folder, and the guards that turn exceptions into messages
 * and log lines. Each guard test creates its own ScriptedDesktop, whose messages list records what
 * would have been shown in a box, and a test then checks its text, title, buttons and icon.
 */
#include "db/Error.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ScriptedDesktop.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

TEST(FileFilter, DialogFiltersBecomeQtFilters)
{
    const struct {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"All files (*.*)|*.*|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf",
         "All files (*);;DOC files (*.doc);;PDF files (*.pdf)"},
        // A pattern with a trailing blank, several patterns in one entry.
        {"BIN files (*.bin)|*.bin |Pictures|*.png;*.jpg", "BIN files (*.bin);;Pictures (*.png *.jpg)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // Descriptions and patterns alternate between bars; each pair becomes "description
        // (patterns)" and the pairs are joined by ";;". "*.*" becomes "*", a trailing blank is
        // dropped, semicolons between patterns turn into spaces, and a description without its
        // patterns in parentheses gets them appended. An empty filter gives an empty one.
        EXPECT_EQ(platform::qtFileFilter(QString::fromUtf8(c.filter)).toStdString(), std::string(c.qt));
    }
}

TEST(Twips, FifteenToAPixel)
{
    // Fifteen twips make one pixel: 1440 twips give 96 pixels and 7380 give 492.
    EXPECT_EQ(platform::twipsToPixels(15), 1);
    EXPECT_EQ(platform::twipsToPixels(1440), 96);
    EXPECT_EQ(platform::twipsToPixels(7380), 492);
    // 22 twips are about 1.47 pixels, which rounds to 1.
    EXPECT_EQ(platform::twipsToPixels(22), 1); // rounds to the nearest pixel
    // Each of position and size is divided by fifteen: 60, 120, 8550 and 7695 become 4, 8, 570 and
    // 513.
    EXPECT_EQ(platform::twipsRect(60, 120, 8550, 7695), QRect(4, 8, 570, 513));
    EXPECT_DOUBLE_EQ(platform::pixelsToTwips(96), 1440.0);
}

TEST(ProgramFolder, EnvironmentOverridesTheExecutablesFolder)
{
    // The variable is set only while this object lives; meanwhile the program folder, and every
    // path built under it, come from it.
    testing_support::EnvironmentVariable home("CORVANE_HOME", "/tmp/corvane-elsewhere");
    EXPECT_EQ(platform::programFolder(), QStringLiteral("/tmp/corvane-elsewhere"));
    EXPECT_EQ(platform::programPath(QStringLiteral("temp/Search")), QStringLiteral("/tmp/corvane-elsewhere/temp/Search"));
    // Once unset, the folder falls back to the executable's directory.
    home.unset();
    EXPECT_EQ(platform::programFolder(), QCoreApplication::applicationDirPath());
}

TEST(Guard, AFailureBecomesAMessageAndNeverLeavesTheHandler)
{
    platform::ScriptedDesktop desk;
    // guarded returns false on a throw and shows the given context, a blank line and the error's
    // text, under the critical icon.
    EXPECT_FALSE(platform::guarded(nullptr, lcPlatform(), QStringLiteral("The member could not be saved."),
                                   [] { throw db::Error(QStringLiteral("disk I/O error")); }));
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("The member could not be saved.\n\ndisk I/O error"));
    EXPECT_EQ(desk.messages[0].title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(desk.messages[0].icon, platform::Icon::Critical);

    // Refused input says only why.
    platform::guarded(nullptr, lcPlatform(), QStringLiteral("ignored"),
                      [] { throw db::InputError(QStringLiteral("The version \"x\" is not a whole number.")); });
    // An InputError shows only its own text; the context passed is dropped.
    EXPECT_EQ(desk.messages.back().text, QStringLiteral("The version \"x\" is not a whole number."));

    // A body that throws nothing returns true and shows no message.
    EXPECT_TRUE(platform::guarded(nullptr, lcPlatform(), QString(), [] {}));
    EXPECT_EQ(desk.messages.size(), 2u);
}

TEST(Guard, WindowOpeningReportsOnlyRunningOutOfMemory)
{
    platform::ScriptedDesktop desk;
    // A general failure while opening windows is swallowed without a message; only std::bad_alloc
    // is reported.
    EXPECT_FALSE(platform::openingWindows(nullptr, lcPlatform(), [] { throw std::runtime_error("no such table"); }));
    EXPECT_TRUE(desk.messages.empty());
    EXPECT_FALSE(platform::openingWindows(nullptr, lcPlatform(), [] { throw std::bad_alloc(); }));
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, QStringLiteral("Out of memory\r\nToo Many windows are currently open"));
    EXPECT_EQ(desk.messages[0].title, QStringLiteral("Corvane Solo"));
    EXPECT_EQ(desk.messages[0].buttons, platform::Buttons::Ok);
    // silently catches even a thrown int and returns false.
    EXPECT_FALSE(platform::silently(lcPlatform(), [] { throw 42; }));
}

// What a guard keeps from the user, and what it shows, is logged with its
// reason under the category of the layer that called it; refused input,
// which the user was told how to mend, is not.
Q_LOGGING_CATEGORY(lcCaller, "corvane.caller")

TEST(Guard, FailuresAreLoggedUnderTheCallersCategory)
{
    platform::ScriptedDesktop desk;
    QStringList logged;
    {
        // Info lines of the caller's category are captured only inside this block.
        testing_support::LogCapture log(QStringLiteral("corvane.caller.info=true"));
        platform::silently(lcCaller(), [] { throw db::Error(QStringLiteral("no such table: Notes")); });
        platform::openingWindows(nullptr, lcCaller(), [] { throw std::runtime_error("the window's load failed"); });
        platform::guarded(nullptr, lcCaller(), QStringLiteral("The member could not be saved."),
                          [] { throw db::Error(QStringLiteral("disk I/O error")); });
        platform::guarded(nullptr, lcCaller(), QStringLiteral("ignored"),
                          [] { throw db::InputError(QStringLiteral("The version is not a whole number.")); });
        logged = log.lines();
    }
    // Each line carries the caller's category and a prefix telling what the user saw; the blank
    // line of the shown message becomes one space, and the InputError leaves no line.
    EXPECT_EQ(logged, (QStringList{"corvane.caller: Left silent: no such table: Notes",
                                   "corvane.caller: A window could not be opened: the window's load failed",
                                   "corvane.caller: Shown: The member could not be saved. disk I/O error"}));
    // Only the two guarded calls showed messages; silently and the non-memory window failure
    // showed none.
    EXPECT_EQ(desk.messages.size(), 2u);
}

} // namespace
