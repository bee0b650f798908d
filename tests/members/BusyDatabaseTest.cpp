// Another program holding the database while a member window opens: the
// window waits once, says once that the database is busy, and stays usable.

#include "db/Connection.h"
#include "members/DisplayMembers.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <optional>
#include <thread>

using namespace testing_support;

namespace {

class BusyDatabaseTest : public EnvTest {
protected:
    void TearDown() override
    {
        // Waits that ran out keep later ones short for as long again.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        db::setBusyTimeout(10000);
    }
};

TEST_F(BusyDatabaseTest, AMemberWindowOnABusyDatabaseWaitsOnceAndSaysSoOnce)
{
    const qint64 id = env.insert(QStringLiteral("MemberInformation"), {{"FirstName", "Ann"}, {"LastName", "Smith"}});
    env.mainWindow();
    db::setBusyTimeout(400);
    std::optional<ExclusiveLock> otherProgram(std::in_place, env.databasePath());

    QElapsedTimer timer;
    timer.start();
    auto* w = new DisplayMembers;
    w->MemberId = id;
    w->setCaption(QStringLiteral("Corvane Member Information : Ann Smith"));
    w->setMemberIdentification(QString::number(id));
    w->showChild();
    settle();
    const qint64 waited = timer.elapsed();
    otherProgram.reset();

    EXPECT_GE(waited, 350);
    // Once per loader would be eight waits, 3.2 seconds; a busy machine adds
    // to one wait, never that much.
    EXPECT_LT(waited, 1900) << "the window waited once per loader";
    ASSERT_EQ(env.desktop.messages.size(), 1u);
    const QString text = env.desktop.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("busy")) && text.contains(QStringLiteral("try again"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("cannot be read"))) << text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->txtFirstName->isEnabled());
}

} // namespace
