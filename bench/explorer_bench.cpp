// How fast the member explorer builds its letter tree and lists a letter on a
// database of 100,000 members, next to the plain count queries it stands for.
//
// Run with QT_QPA_PLATFORM=offscreen (the default when it is unset). The
// program exits with 1 when the tree's counts differ from a GROUP BY count or
// the count query does not use the last-name index.

#include "common/Database.h"
#include "common/Explorer.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "members/FrmDataBaseExplorer.h"
#include "members/Statements.h"
#include "platform/ScriptedDesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The number of rows fillMembers inserts.
constexpr int kMembers = 100000;
// An odd count, so medianMs returns the middle of nine sorted times (index 4) as the median.
constexpr int kRuns = 9;

// Rough shares of last-name initials, so that letters differ in size as
// they do in a real membership (S and M large, Q and X tiny).
const std::pair<char, double> kInitials[] = {
    {'A', 3.5}, {'B', 9.0}, {'C', 7.5}, {'D', 4.5}, {'E', 1.9}, {'F', 3.5}, {'G', 5.0}, {'H', 7.5}, {'I', 0.4},
    {'J', 2.5}, {'K', 4.0}, {'L', 5.0}, {'M', 9.5}, {'N', 1.8}, {'O', 1.4}, {'P', 5.0}, {'Q', 0.2}, {'R', 5.5},
    {'S', 9.8}, {'T', 3.8}, {'U', 0.3}, {'V', 1.5}, {'W', 6.0}, {'X', 0.05}, {'Y', 0.6}, {'Z', 0.5}};

// Lower-case letters a to z, with the length drawn evenly from minLength to maxLength inclusive;
// for 3 and 8, bounded(6) gives 0 to 5 and so a length of 3 to 8.
QString randomWord(QRandomGenerator& random, int minLength, int maxLength)
{
    const int length = minLength + int(random.bounded(maxLength - minLength + 1));
    QString word;
    for (int i = 0; i < length; ++i) word += QChar(u'a' + random.bounded(26));
    return word;
}

// All rows go in under one transaction with a single commit at the end. The fixed seed builds the
// same members on every run.
void fillMembers(const QString& databasePath)
{
    db::Connection connection;
    connection.open(databasePath);
    db::Transaction transaction(connection);
    const QString insert = QStringLiteral(
        "INSERT INTO MemberInformation (FirstName, MiddleName, LastName, AddressOne, City, State, Zip, HomePhone, "
        "CellPhone, MemberTypeId, Active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    double totalWeight = 0;
    for (const auto& [letter, weight] : kInitials) totalWeight += weight;
    QRandomGenerator random(20261214);
    for (int i = 0; i < kMembers; ++i) {
        // pick falls evenly in [0, total weight), and each letter's weight is subtracted until
        // pick is under one. For pick 10.0, A leaves 6.5 and B (9.0) takes it. The 'Z' default
        // covers rounding that leaves pick above every weight.
        double pick = random.generateDouble() * totalWeight;
        char initial = 'Z';
        for (const auto& [letter, weight] : kInitials) {
            if (pick < weight) {
                initial = letter;
                break;
            }
            pick -= weight;
        }
        const QString first = randomWord(random, 3, 8);
        const QString middle(QChar(u'A' + random.bounded(26)));
        // Only the initial is upper case; the rest comes from randomWord in lower case.
        const QString last = QString(QLatin1Char(initial)) + randomWord(random, 3, 9);
        const QString address = QString::number(random.bounded(1, 9999)) + QStringLiteral(" ") + randomWord(random, 4, 10)
                                + QStringLiteral(" St");
        const QString city = randomWord(random, 4, 10);
        const QString zip = QString::number(random.bounded(10000, 99999));
        const QString home = QStringLiteral("555-%1").arg(random.bounded(1000, 9999));
        const QString cell = QStringLiteral("555-%1").arg(random.bounded(1000, 9999));
        const int type = 1 + int(random.bounded(5));
        // About 15% of members are inactive. The counts below take only Active = 1, as the
        // explorer's tree is expected to.
        const int active = random.generateDouble() < 0.15 ? 0 : 1;
        // The first name gets a capital first letter. The state is the same for every row.
        connection.run(insert, {first.left(1).toUpper() + first.mid(1), middle, last, address, city, QStringLiteral("Ohio"),
                                zip, home, cell, type, active});
    }
    transaction.commit();
    connection.close();
}

// Runs the body kRuns times and returns the middle sorted time in milliseconds.
double medianMs(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// sendEvent delivers synchronously, so the widget's press and release handlers have run when click
// returns, with no event loop needed. at is in the widget's own coordinates and is mapped for the
// global position.
void click(QWidget* widget, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace

int main(int argc, char** argv)
{
    // Must happen before QApplication is constructed, since the platform plugin is chosen there. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Messages are collected in desktop.messages and make the run fail at the end.
    platform::ScriptedDesktop desktop; // a failure is recorded, never waits on a box

    QTemporaryDir folder;
    qputenv("CORVANE_HOME", folder.path().toLocal8Bit());
    QDir(folder.path()).mkpath(QStringLiteral("temp/Search"));
    const QString databasePath = common::databasePath();
    common::createShippedDatabase(databasePath);

    QElapsedTimer fillTimer;
    fillTimer.start();
    fillMembers(databasePath);
    std::printf("Filled %d members in %.0f ms (%s)\n\n", kMembers, double(fillTimer.elapsed()),
                qPrintable(databasePath));
    bool ok = true;

    // The explorer's count query as the database layer runs it for one letter.
    db::Connection connection;
    connection.open(databasePath);
    // Wraps the explorer's statement for the letter S, after db::translateJet, in a count(*).
    const QString countSql = QStringLiteral("SELECT count(*) FROM (%1)")
                                 .arg(db::translateJet(members::statements::membersUnder(QStringLiteral("S")).text()));
    db::Recordset plan = connection.openRecordset(db::JetSql(QStringLiteral("EXPLAIN QUERY PLAN ") + countSql));
    QString planText;
    // Each plan row carries one step in its detail column. The steps are joined with "; " into one
    // line for the check below.
    for (; !plan.eof(); plan.moveNext()) planText += plan.text(QStringLiteral("detail")) + QStringLiteral("; ");
    std::printf("Letter count plan: %s\n", qPrintable(planText));
    // A missing index only marks the run as failed; the measurements still go on.
    if (!planText.contains(QStringLiteral("COVERING INDEX MemberInformationLastName"))) {
        std::printf("  the count does not use the last-name index\n");
        ok = false;
    }

    // Counts on one connection: 26 plain queries, and one GROUP BY.
    QMap<QString, qint64> grouped;
    // rs.value(0) reads each count, so every query is actually run. The LIKE takes the letter as a
    // prefix, as in 'A%'.
    const double plainMs = medianMs([&] {
        for (char c = 'A'; c <= 'Z'; ++c) {
            db::Recordset rs = connection.openRecordset(db::JetSql(
                QStringLiteral("select count(*) from MemberInformation where LastName like '%1%' and Active = 1")
                    .arg(QLatin1Char(c))));
            rs.value(0);
        }
    });
    const double groupMs = medianMs([&] {
        // Cleared on every run, so grouped holds the counts of the last run only. The keys are the
        // upper-cased first character of LastName.
        grouped.clear();
        db::Recordset rs = connection.openRecordset(db::JetSql(
            QStringLiteral("select upper(substr(LastName, 1, 1)) as Initial, count(*) as Members "
                           "from MemberInformation where Active = 1 group by Initial")));
        for (; !rs.eof(); rs.moveNext())
            grouped.insert(rs.text(QStringLiteral("Initial")), rs.value(QStringLiteral("Members")).toLongLong());
    });
    // Closed before the explorer opens its own connections.
    connection.close();

    // The explorer: its first load, then the refresh that rebuilds the tree.
    auto* explorer = new FrmDataBaseExplorer;
    QElapsedTimer loadTimer;
    loadTimer.start();
    // Timed once, since a first load happens only once.
    explorer->showChild();
    const double firstLoadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    // Lets pending show and layout events run before any click is sent.
    QCoreApplication::processEvents();
    QLabel* refresh = explorer->LblMemberListing;
    // Each click on the label rebuilds the tree, so the nine runs time nine rebuilds.
    const double treeMs = medianMs([&] { click(refresh, refresh->rect().center()); });

    // The tree's counts against the GROUP BY.
    QTreeWidget* tree = explorer->TreClassView;
    qint64 total = 0;
    QString largest;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tree->topLevelItem(i);
        const QString letter = node->data(0, common::explorer::kTagRole).toString();
        const qint64 shown = common::explorer::letterCountText(node).toLongLong();
        total += shown;
        // The tag is upper-cased to match the GROUP BY key. A letter absent from grouped compares
        // against 0, the default of QMap::value.
        if (shown != grouped.value(letter.toUpper())) {
            std::printf("  %s: the tree shows %lld, GROUP BY counts %lld\n", qPrintable(letter), shown,
                        grouped.value(letter.toUpper()));
            ok = false;
        }
        // The first letter seeds largest; later letters replace it only with a strictly higher
        // count.
        if (largest.isEmpty() || grouped.value(letter) > grouped.value(largest)) largest = letter;
    }
    qint64 groupedTotal = 0;
    for (qint64 n : grouped) groupedTotal += n;
    std::printf("Counts: %s (%lld active members in the tree, %lld by GROUP BY; label \"%s\")\n",
                ok && total == groupedTotal ? "exact" : "WRONG", total, groupedTotal, qPrintable(refresh->text()));
    // The totals must also agree. Active rows whose initial has no node in the tree pass every
    // per-letter check but make groupedTotal larger.
    ok = ok && total == groupedTotal;

    // The largest letter's list, clicked in the tree.
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, common::explorer::kTagRole).toString() == largest)
            node = tree->topLevelItem(i);
    // Scrolling the item into view and processing events lets visualItemRect give the on-screen
    // rectangle that the click needs.
    tree->scrollToItem(node);
    QCoreApplication::processEvents();
    const QPoint at = tree->visualItemRect(node).center();
    QTreeWidget* list = explorer->LstStudenInformation;
    // Every click on the same letter refills the list, so each run times a full fill.
    const double listMs = medianMs([&] { click(tree->viewport(), at); });
    const double listPaintMs = medianMs([&] {
        click(tree->viewport(), at);
        // repaint() paints at once, so the painting falls inside the timed body.
        list->viewport()->repaint();
    });
    // The same list sorted by last name, as a click on its header sorts it,
    // ascending and then descending.
    const int lastNameColumn = 4;
    // The sort stays in place for the clicks timed next, so every refill in that measurement is
    // filled sorted.
    emit list->header()->sectionClicked(lastNameColumn);
    const double sortedMs = medianMs([&] { click(tree->viewport(), at); });
    emit list->header()->sectionClicked(lastNameColumn);
    const double sortedDescMs = medianMs([&] { click(tree->viewport(), at); });
    // Compares the rows left by the last descending fill with the GROUP BY count of that letter.
    if (list->topLevelItemCount() != grouped.value(largest)) {
        std::printf("  the list of %s holds %d rows, GROUP BY counts %lld\n", qPrintable(largest),
                    list->topLevelItemCount(), grouped.value(largest));
        ok = false;
    }

    std::printf("\nMedian of %d runs:\n", kRuns);
    std::printf("  explorer tree build (refresh)             %8.2f ms   target < 100 ms   %s\n", treeMs,
                treeMs < 100 ? "met" : "MISSED");
    std::printf("  explorer first load (columns and tree)    %8.2f ms   (one run)\n", firstLoadMs);
    std::printf("  list of letter %s (%d rows), filled        %8.2f ms   target < 150 ms   %s\n",
                qPrintable(largest), list->topLevelItemCount(), listMs, listMs < 150 ? "met" : "MISSED");
    std::printf("  the same, filled and painted              %8.2f ms\n", listPaintMs);
    std::printf("  the same, sorted by Last Name ascending   %8.2f ms   target < 150 ms   %s\n", sortedMs,
                sortedMs < 150 ? "met" : "MISSED");
    std::printf("  the same, sorted by Last Name descending  %8.2f ms   target < 150 ms   %s\n", sortedDescMs,
                sortedDescMs < 150 ? "met" : "MISSED");
    std::printf("  26 plain count(*) queries, one connection %8.2f ms\n", plainMs);
    std::printf("  one GROUP BY count, one connection        %8.2f ms\n", groupMs);

    // The same with 1,000 last names that a LIKE cannot judge, all under O.
    {
        // A separate connection commits and closes before the refresh, so the explorer sees the
        // new rows. i % 4 gives each of the four starts 250 names, each ending in its loop number.
        // Only LastName is given, so the other columns take their defaults.
        db::Connection writer;
        writer.open(databasePath);
        db::Transaction transaction(writer);
        const QString starts[] = {QStringLiteral("\u00d6z"), QStringLiteral(" ol"), QStringLiteral("\u00f8r"),
                                  QStringLiteral("\u00d3n")};
        for (int i = 0; i < 1000; ++i)
            writer.execute(db::JetSql(QStringLiteral("INSERT INTO MemberInformation (LastName) VALUES ('%1%2')")
                               .arg(starts[i % 4])
                               .arg(i)));
        transaction.commit();
        writer.close();
    }
    // The rebuild now includes the inserted names.
    const double unusualTreeMs = medianMs([&] { click(refresh, refresh->rect().center()); });
    QTreeWidgetItem* o = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, common::explorer::kTagRole).toString() == QLatin1String("O"))
            o = tree->topLevelItem(i);
    const qint64 oShown = o ? common::explorer::letterCountText(o).toLongLong() : -1;
    // grouped was filled before the inserts, so O must show exactly 1000 more. A missing O node
    // gives -1 and so fails the check.
    if (oShown != grouped.value(QStringLiteral("O")) + 1000) {
        std::printf("  O shows %lld, expected %lld\n", oShown, grouped.value(QStringLiteral("O")) + 1000);
        ok = false;
    }
    tree->scrollToItem(o);
    QCoreApplication::processEvents();
    const QPoint atO = tree->visualItemRect(o).center();
    // One untimed click first, so the timed clicks refill a list that already shows O. The
    // descending last-name sort set above still applies.
    click(tree->viewport(), atO);
    const double unusualListMs = medianMs([&] { click(tree->viewport(), atO); });
    // The list after the timed clicks must hold as many rows as the O node counts.
    if (list->topLevelItemCount() != oShown) {
        std::printf("  the list of O holds %d rows, its letter counts %lld\n", list->topLevelItemCount(), oShown);
        ok = false;
    }
    std::printf("With 1,000 more last names under O that begin with an accent or a blank:\n");
    std::printf("  explorer tree build (refresh)             %8.2f ms   target < 100 ms   %s\n", unusualTreeMs,
                unusualTreeMs < 100 ? "met" : "MISSED");
    std::printf("  list of letter O (%lld rows), sorted by Last Name descending, filled  %8.2f ms\n", oShown,
                unusualListMs);
    // Any message box shown during the run counts as a failure.
    for (const auto& shown : desktop.messages) {
        std::printf("Message shown: %s\n", qPrintable(shown.text));
        ok = false;
    }
    explorer->close();
    // Exits with 1 after any failed check, after every measurement has been printed.
    return ok ? 0 : 1;
}
