#pragma once

#include "members/DisplayMembers.h"
#include "tests/support/TestEnv.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

namespace testing_support {

// A member record window open on a fresh member, with the helpers that the
// list-tab tests click through.
class ListTabTest : public EnvTest {
protected:
    void SetUp() override
    {
        env.mainWindow();
        memberId = env.insert(QStringLiteral("MemberInformation"),
                              {{QStringLiteral("FirstName"), QStringLiteral("Ann")},
                               {QStringLiteral("LastName"), QStringLiteral("Lee")}});
    }

    // Opens the record window of `member` as the member explorer does, on
    // the tab with this caption.
    DisplayMembers* openWindow(qint64 member, const QString& tab)
    {
        auto* w = new DisplayMembers;
        w->MemberId = member;
        w->setCaption(QStringLiteral("Corvane Member Information : Ann Lee"));
        w->setMemberIdentification(QString::number(member));
        w->showChild();
        for (int i = 0; i < w->SSTab1->count(); ++i)
            if (w->SSTab1->tabText(i) == tab) w->SSTab1->setCurrentIndex(i);
        settle();
        return w;
    }

    void click(QWidget* window, const char* buttonName)
    {
        auto* b = find<QPushButton>(window, QLatin1String(buttonName));
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible()) << buttonName << " is hidden";
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // Right-clicks the row, as a user opens the pop-up menu over it.
    QMenu* rightClick(QTreeWidget* list, int row, QMenu* menu)
    {
        list->scrollToItem(list->topLevelItem(row));
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
        settle();
        return menu;
    }

    // Right-clicks the row and chooses the pop-up menu's entry by clicking it.
    void choose(QTreeWidget* list, int row, QMenu* menu, const char* entry)
    {
        rightClick(list, row, menu);
        ASSERT_TRUE(menu->isVisible()) << "the pop-up menu did not open";
        QAction* action = find<QAction>(menu, QLatin1String(entry));
        ASSERT_TRUE(action);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settle();
    }

    // Drags the data over the attachment list and drops it, as a file manager does.
    void drop(DisplayMembers* w, QMimeData* data)
    {
        QWidget* viewport = w->lstAttachement->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        delete data;
        settle();
    }

    void dropFiles(DisplayMembers* w, const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        drop(w, data);
    }

    QStringList rowTexts(const QTreeWidget* list, int row) const
    {
        QStringList cells;
        const QTreeWidgetItem* item = list->topLevelItem(row);
        for (int c = 0; item && c < list->columnCount(); ++c) cells << item->text(c);
        return cells;
    }

    // The one message shown refused the input: OK button, critical icon,
    // the product name.
    void expectRefusal(const QString& text)
    {
        ASSERT_EQ(env.desktop.messages.size(), 1u);
        EXPECT_EQ(env.desktop.lastMessage().text, text);
        EXPECT_EQ(env.desktop.lastMessage().title, QStringLiteral("Corvane"));
        EXPECT_EQ(env.desktop.lastMessage().buttons, platform::Buttons::Ok);
        EXPECT_EQ(env.desktop.lastMessage().icon, platform::Icon::Critical);
    }

    qint64 count(const QString& sql) { return env.scalar(sql).toLongLong(); }

    qint64 memberId = 0;
};

} // namespace testing_support
