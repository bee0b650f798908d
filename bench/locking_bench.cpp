// What a reader on another connection sees while a large file is stored:
// the member explorer's refresh (the letters and 26 counts on one
// connection) and a member window opening (eight queries, each on a
// connection of its own), tried again and again during the upload.
//
//   locking_bench [megabytes=300] [runs=3] [delete|wal]... [--busy-timeout=ms]
//
// A shorter busy timeout than the program's (10 s) shows what readers see
// when an upload outlasts the wait, as it does on slower disks.
//
// For each journal mode given (default: both), prints the upload's median
// time, and over all tries made while an upload ran: how many, how long they
// took (median and longest) and how many failed, and which files lie beside
// the database after the last connection closed.

#include "bench/BenchFiles.h"
#include "bench/Measure.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

QString schema()
{
    QFile file(QStringLiteral(CORVANE_SCHEMA));
    if (!file.open(QIODevice::ReadOnly)) qFatal("no schema script at %s", CORVANE_SCHEMA);
    return QString::fromUtf8(file.readAll());
}



// The explorer's refresh: the letters, then one count per letter.
void explorerRefresh(const QString& path)
{
    db::Connection c;
    c.open(path);
    QStringList letters;
    for (db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from NodeInformation Where NodeActive = 1"))); !rs.eof();
         rs.moveNext())
        letters << rs.text(QStringLiteral("NodeName"));
    for (const QString& l : letters)
        c.countRows(db::JetSql(QStringLiteral("select * from [MemberInformation] Where [LastName] like '%1%' and Active = yes")
                        .arg(db::escapeText(l))));
    c.close();
}

// A member window opening: its eight loaders, each on a connection of its own.
void memberWindow(const QString& path)
{
    const char* const loaders[] = {
        "SELECT * FROM MemberInformation WHERE MemberId = 1",
        "select * from Attachments where MemberId=1 ORDER BY Attachments.AttachmentsName, Attachments.AttachmentVersion DESC;",
        "SELECT * FROM EmployerInformation WHERE (MemberId=1)",
        "SELECT * FROM MemberInterest WHERE (MemberId=1)",
        "SELECT MeetingInfo.MeetingId, MeetingInfo.MeetingDate FROM [MemberInformation] INNER JOIN MeetingInfo ON "
        "[MemberInformation].MemberId = MeetingInfo.MemberId WHERE ((([MemberInformation].MemberId)=1));",
        "SELECT * FROM Contributions WHERE (MemberId =1)",
        "SELECT * FROM EventInformation",
        "SELECT * FROM EventMemberInfo WHERE(MemberId=1)",
    };
    for (const char* sql : loaders) {
        db::Connection c;
        c.open(path);
        for (db::Recordset rs = c.openRecordset(db::JetSql(QString::fromUtf8(sql))); !rs.eof(); rs.moveNext()) rs.value(0);
        c.close();
    }
}

struct Tries {
    std::vector<double> ms;
    int failed = 0;
    QString failure;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    for (const QString& a : args.filter(QStringLiteral("--busy-timeout="))) {
        db::setBusyTimeout(a.section(QLatin1Char('='), 1).toInt());
        args.removeAll(a);
    }
    const qint64 megabytes = args.value(0, QStringLiteral("300")).toLongLong();
    const int runs = args.value(1, QStringLiteral("3")).toInt();
    QStringList modes = args.mid(2);
    if (modes.isEmpty()) modes = {QStringLiteral("delete"), QStringLiteral("wal")};

    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    bench::writeSource(source, megabytes * 1024 * 1024);
    std::printf("file: %lld MB, %d uploads per mode\n", megabytes, runs);

    for (const QString& mode : modes) {
        const QString path = folder.filePath(QStringLiteral("Corvane-%1.mdb").arg(mode));
        db::createDatabase(path, schema());
        {
            db::Connection c;
            c.open(path);
            if (mode == QLatin1String("wal")) c.run(QStringLiteral("PRAGMA journal_mode = WAL"));
            db::Transaction t(c);
            for (int i = 0; i < 2000; ++i)
                c.run(QStringLiteral("INSERT INTO MemberInformation (LastName, FirstName) VALUES (?, ?)"),
                      {QStringLiteral("%1name%2").arg(QChar(u'A' + i % 26)).arg(i), QStringLiteral("First")});
            t.commit();
            c.close();
        }
        std::vector<double> uploads;
        Tries refresh, window;
        for (int run = 0; run < runs; ++run) {
            std::atomic<bool> started{false}, done{false};
            double uploadMs = 0;
            std::thread writer([&] {
                db::Connection c;
                c.open(path);
                QElapsedTimer timer;
                timer.start();
                db::Transaction t(c);
                started = true;
                db::Recordset rs = c.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
                rs.addNew();
                rs.setValue(QStringLiteral("AttachmentsName"), QStringLiteral("source.bin"));
                rs.setValue(QStringLiteral("MemberId"), 1);
                rs.setBlobFromFile(QStringLiteral("Attachments"), source);
                rs.update();
                t.commit();
                c.close();
                uploadMs = timer.nsecsElapsed() / 1e6;
                done = true;
            });
            while (!started) std::this_thread::yield();
            for (int i = 0; !done; ++i) {
                Tries& tries = i % 2 ? window : refresh;
                QElapsedTimer timer;
                timer.start();
                try {
                    (i % 2 ? memberWindow : explorerRefresh)(path);
                } catch (const db::Error& e) {
                    ++tries.failed;
                    tries.failure = e.message();
                }
                tries.ms.push_back(timer.nsecsElapsed() / 1e6);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            writer.join();
            uploads.push_back(uploadMs);
        }
        const QStringList beside = QDir(folder.path()).entryList({QStringLiteral("Corvane-%1.mdb*").arg(mode)}, QDir::Files);
        std::printf("\n%s journal\n", qPrintable(mode.toUpper()));
        std::printf("  upload of %lld MB        median %8.1f ms  (%.0f MB/s)\n", megabytes, bench::median(uploads),
                    megabytes / (bench::median(uploads) / 1000));
        for (const auto& [name, tries] : {std::pair<const char*, const Tries&>{"explorer refresh", refresh},
                                          std::pair<const char*, const Tries&>{"member window open", window}}) {
            std::printf("  %-22s %3zu tries during uploads: median %8.1f ms, longest %8.1f ms, %d failed%s%s\n", name,
                        tries.ms.size(), bench::median(tries.ms),
                        tries.ms.empty() ? 0.0 : *std::max_element(tries.ms.begin(), tries.ms.end()), tries.failed,
                        tries.failed ? ": " : "", qPrintable(tries.failure));
        }
        std::printf("  files after the last connection closed: %s\n", qPrintable(beside.join(QStringLiteral(", "))));
    }
    return 0;
}
