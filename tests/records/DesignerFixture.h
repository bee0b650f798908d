/*
 * Fixture for tests of the record layout designer, which is reached through the main window's
 * menu. SetUp stores the main window, and open() runs the menu handler and takes the
 * DatabaseGenerator from the active MDI subwindow, so open() needs SetUp to have run first. The
 * static helpers fill the designer's tab and field boxes and click their Add buttons, or build
 * mouse and focus events and deliver them with QApplication::sendEvent, so the designer's own
 * handlers run at once. storedLayout() reads back what the designer wrote through a separate
 * connection, so a test can compare the window with the stored rows.
 */
#pragma once

#include "core/MDIBaseForm.h"
#include "records/DatabaseGenerator.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace testing_support {

// The record layout designer opened from the main window, with helpers that
// design through its controls.
class DesignerTest : public EnvTest {
protected:
    // Runs before every test; open() and every other helper that goes through the menu depends on
    // main being set here.
    void SetUp() override { main = env.mainWindow(); }

    DatabaseGenerator* open()
    {
        // The menu slot is called directly, and settle() then lets the events it queued run, so
        // the new designer subwindow is active before it is looked up.
        main->mnuDatabaseEditor_Click();
        settle();
        // The designer is whichever subwindow is active after settling; if that widget is of
        // another type, the cast yields null.
        auto* w = qobject_cast<DatabaseGenerator*>(main->mdiArea()->activeSubWindow()->widget());
        // ADD_FAILURE does not stop the test, so callers receive null here and must check it
        // before use.
        if (!w) ADD_FAILURE() << "no designer opened";
        return w;
    }

    // A database whose layout holds no tab and no field.
    void emptyLayout()
    {
        // Fields are deleted before tabs, so no FieldInfo row ever refers to a TabId that is
        // already gone.
        env.exec(QStringLiteral("DELETE * FROM FieldInfo"));
        env.exec(QStringLiteral("DELETE * FROM TabInfo"));
    }

    static void click(QPushButton* b)
    {
        // A real mouse click rather than a call to the slot, so the button's clicked signal and
        // everything connected to it run; settle() then drains whatever that posted.
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    static void addTab(DatabaseGenerator* w, const QString& caption, const QString& description = {})
    {
        // Both boxes are always overwritten, so an omitted description clears any text that an
        // earlier add left behind.
        w->txtTableName->setText(caption);
        w->txtTableDescription->setText(description);
        click(w->cmdTableAdd);
    }

    static void addField(DatabaseGenerator* w, const QString& name, const QString& description = {})
    {
        // As in addTab, the description box is overwritten even when none is given.
        w->txtFieldName->setText(name);
        w->txtFieldDescription->setText(description);
        click(w->cmdFieldAdd);
    }

    static QStringList tabCaptions(const DatabaseGenerator* w)
    {
        QStringList out;
        // Captions are read in tab-bar order, which is the order the designer shows its tabs.
        for (int i = 0; i < w->TabStrip1->count(); ++i) out << w->TabStrip1->tabText(i);
        return out;
    }

    // Every stored designer field: "tab/name/description/order/left,top/labelLeft,labelTop/width".
    QStringList storedLayout()
    {
        QStringList out;
        // A connection of its own on the database file reads what the designer has written, apart
        // from the window's connection.
        db::Connection c;
        c.open(env.databasePath());
        // Only fields with FieldEdit = 1 on tabs with TabEdit = 1 are listed, and the inner join
        // drops fields whose TabId matches no tab. The second sort key, FieldName, keeps the order
        // fixed when two fields share a display order.
        db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral(
            "SELECT FieldInfo.*, TabInfo.TabNam FROM FieldInfo INNER JOIN TabInfo ON FieldInfo.TabId = "
            "TabInfo.TabId WHERE FieldEdit = 1 AND TabEdit = 1 ORDER BY FieldDisplayOrder, FieldName")));
        for (; !rs.eof(); rs.moveNext()) {
            // Example: field Phone on tab Contacts, order 3, at 3240,295 with its label at 240,295
            // and width 2895 gives "Contacts/Phone//3/3240,295/240,295/2895"; an empty description
            // leaves two slashes together.
            out << QStringLiteral("%1/%2/%3/%4/%5,%6/%7,%8/%9")
                       .arg(rs.text(QStringLiteral("TabNam")), rs.text(QStringLiteral("FieldName")),
                            rs.text(QStringLiteral("FieldDescription")), rs.text(QStringLiteral("FieldDisplayOrder")),
                            rs.text(QStringLiteral("fieldLeft")), rs.text(QStringLiteral("fieldTop")),
                            rs.text(QStringLiteral("labelLeft")), rs.text(QStringLiteral("labelTop")),
                            rs.text(QStringLiteral("fieldWidth")));
        }
        return out;
    }

    static QList<int> orders(const DatabaseGenerator* w)
    {
        QList<int> out;
        // One entry per slot in fieldSlots() order, so the list shows both how many slots exist
        // and the display order each one holds.
        for (const auto& s : w->fieldSlots()) out << s.FldDisplayOrder;
        return out;
    }

    // A mouse event sent straight to a control, as the window system would.
    static void mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                      Qt::MouseButtons held, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The global position comes from the target's own mapping, so a handler that reads either
        // local or global coordinates sees the same point.
        QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, keys);
        // sendEvent delivers at once and goes around the window system, so the handler has run by
        // the time this returns and no settle() is needed.
        QApplication::sendEvent(target, &e);
    }

    // Drags a text box: press inside it, one move to `at` (in the box), release.
    static void drag(QWidget* box, const QPoint& at)
    {
        // The press at (1,1) is where the drag starts; during the move the left button is held,
        // and on the release no button is held, as a real drag reports it.
        mouse(box, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
        mouse(box, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        mouse(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    static void shiftPress(DatabaseGenerator* w, int k)
    {
        // Press and release on box k, both at (2,2) and both carrying Shift, with no move in
        // between: a shift-click with no drag.
        mouse(w->Text1[k], QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        mouse(w->Text1[k], QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    }

    static void focus(DatabaseGenerator* w, int k)
    {
        // Only the focus-in event is delivered; keyboard focus is not actually moved, so just the
        // box's own focus handler sees it.
        QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w->Text1[k], &e);
    }

    // The control's rectangle in twips as the designer itself computes it, for comparing with
    // positions stored in FieldInfo.
    static QRect at(const QWidget* control) { return DatabaseGenerator::twips(control); }

    // Set in SetUp from the test environment.
    MDIBaseForm* main = nullptr;
};

} // namespace testing_support
