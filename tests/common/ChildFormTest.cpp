#include "common/ChildForm.h"
#include "core/MDIBaseForm.h"
#include "db/Error.h"
#include "tests/support/TestEnv.h"

#include <QMdiArea>

using namespace testing_support;

namespace {

// A window whose load fails, as one does on a database it cannot read.
class FailingForm : public common::ChildForm {
public:
    explicit FailingForm(bool* gone) : m_gone(gone) {}
    ~FailingForm() override { *m_gone = true; }

protected:
    void load() override { throw db::Error(QStringLiteral("no such table: TabInfo")); }

private:
    bool* m_gone;
};

class ChildFormTest : public EnvTest {};

// An opener holds the window it made until it shows: one whose load fails is
// not left behind, neither in memory nor in the workspace.
TEST_F(ChildFormTest, AWindowWhoseLoadFailsIsNotLeftBehind)
{
    MDIBaseForm* main = env.mainWindow();
    const qsizetype before = main->mdiArea()->subWindowList().size();
    bool gone = false;
    EXPECT_THROW(common::showNew(std::make_unique<FailingForm>(&gone)), db::Error);
    EXPECT_TRUE(gone);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), before);
}

} // namespace
