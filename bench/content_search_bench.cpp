// How fast the content search reads stored attachments for a phrase through
// the real code path (each stored file written to its scratch copy in
// "temp/Search", scanned and deleted), against grep (and ripgrep on one
// thread, when installed) over the same files already written to a folder,
// and how much memory the search needs with one very large attachment among
// the others.
//
//   content_search_bench [files=1000] [megabytes per file=1] [runs=5] [large file megabytes=500] [text|binary]
//                        [phrase]
//
// Works in a fresh program folder under the system's temporary folder, with
// a database made from the shipped schema. The files are text of ordinary
// words (or random bytes); one in ten holds the phrase, in another letter
// case than the one searched for (a phrase given on the command line is
// stored in upper case, in UTF-8). The search and the tools run in turn, and
// the median of each is printed.

#include "common/Database.h"
#include "common/StoredFiles.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "members/ClsBinaryFunctions.h"
#include "Measure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::memory;
using bench::median;
using bench::resetPeakMemory;

QString kPhrase = QStringLiteral("Quarterly Membership Renewal");
QByteArray kStoredPhrase = "quarterly MEMBERSHIP renewal";

QByteArray randomPool(qint64 size)
{
    QRandomGenerator random(20261214);
    QByteArray pool(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(pool.data()), size / 4);
    return pool;
}

// Text of ordinary words, lines of about seventy characters.
QByteArray textPool(qint64 size)
{
    static const char* words[] = {"the", "member", "meeting", "annual", "report", "of", "and", "budget", "for",
                                  "event", "committee", "minutes", "notes", "agenda", "treasurer", "to", "a",
                                  "in", "was", "approved", "motion", "second", "chair", "letter", "payment",
                                  "contribution", "quarter", "membership", "renew", "date", "address", "phone"};
    QRandomGenerator random(20261214);
    QByteArray pool;
    pool.reserve(size + 64);
    int line = 0;
    while (pool.size() < size) {
        const QByteArray word = words[random.bounded(int(std::size(words)))];
        pool += word;
        line += int(word.size()) + 1;
        if (line > 70) {
            pool += '\n';
            line = 0;
        } else {
            pool += ' ';
        }
    }
    pool.truncate(size);
    return pool;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

void store(db::Connection& connection, const QString& path, const QString& name)
{
    db::Recordset attachments = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments where 1 = 0")));
    attachments.addNew();
    storedfiles::upload(attachments, QStringLiteral("Attachments"), path);
    attachments.setValue(QStringLiteral("AttachmentsName"), name);
    attachments.setValue(QStringLiteral("AttachmentVersion"), 1);
    attachments.setValue(QStringLiteral("MemberId"), 1);
    attachments.update();
}

// The number of files the search lists.
qint64 search()
{
    ClsBinaryFunctions scan;
    return scan.cmdOpendb(kPhrase, db::JetSql(QStringLiteral("SELECT * FROM Attachments"))).recordCount();
}

// The number of files a tool lists (one per line).
qint64 tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1)) qFatal("%s did not run", qPrintable(program));
    return process.readAllStandardOutput().count('\n');
}

template <class F>
double timed(F&& body, qint64 expected, const char* what)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 found = body();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (found != expected) qFatal("%s found %lld files, not %lld", what, found, expected);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int files = args.size() > 1 ? args[1].toInt() : 1000;
    const qint64 fileSize = (args.size() > 2 ? args[2].toLongLong() : 1) * 1024 * 1024;
    const int runs = args.size() > 3 ? args[3].toInt() : 5;
    const qint64 largeSize = (args.size() > 4 ? args[4].toLongLong() : 500) * 1024 * 1024;
    const bool binary = args.size() > 5 && args[5] == QLatin1String("binary");
    if (args.size() > 6) {
        kPhrase = args[6];
        kStoredPhrase = kPhrase.toUpper().toUtf8();
    }
    auto pool = [binary](qint64 size) { return binary ? randomPool(size) : textPool(size); };

    QTemporaryDir home;
    if (!home.isValid()) qFatal("no temporary folder");
    qputenv("CORVANE_HOME", home.path().toLocal8Bit());
    common::createShippedDatabase(common::databasePath());
    const QString folder = home.filePath(QStringLiteral("files"));
    QDir().mkpath(folder);

    // The files, each a slice of one pool of text; every tenth holds the phrase.
    qint64 withPhrase = 0;
    {
        const QByteArray source = pool(4 * fileSize);
        QRandomGenerator random(4711);
        db::Connection connection = common::openConnection();
        db::Transaction transaction(connection);
        for (int i = 0; i < files; ++i) {
            QByteArray bytes = source.mid(random.bounded(3 * fileSize), fileSize);
            if (i % 10 == 0) {
                bytes.replace(random.bounded(fileSize - kStoredPhrase.size()), kStoredPhrase.size(), kStoredPhrase);
                ++withPhrase;
            }
            const QString name = QStringLiteral("file%1.txt").arg(i, 4, 10, QLatin1Char('0'));
            writeFile(QDir(folder).filePath(name), bytes);
            store(connection, QDir(folder).filePath(name), name);
        }
        transaction.commit();
    }
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    std::printf("%d stored files of %lld MB of %s, %lld holding the phrase, %d runs, folder %s\n", files,
                fileSize / 1048576, binary ? "random bytes" : "text", withPhrase, runs, qPrintable(home.path()));

    std::vector<double> ours, grep, ripgrep;
    for (int i = 0; i <= runs; ++i) { // the first round warms the caches and is not counted
        const double a = timed([&] { return search(); }, withPhrase, "the search");
        const double b = timed([&] { return tool(QStringLiteral("grep"), {QStringLiteral("-rliF"), kPhrase, folder}); },
                               withPhrase, "grep");
        const double c = rg.isEmpty() ? 0
                                      : timed([&] {
                                            return tool(rg, {QStringLiteral("-j1"), QStringLiteral("-a"), QStringLiteral("-liF"), kPhrase, folder});
                                        },
                                              withPhrase, "ripgrep");
        if (i == 0) continue;
        ours.push_back(a);
        grep.push_back(b);
        ripgrep.push_back(c);
    }
    const double mine = median(ours);
    std::printf("content search  median %6.3f s  %7.0f MB/s\n", mine, files * (fileSize / 1048576.0) / mine);
    std::printf("grep -rliF      median %6.3f s  (search / grep %.2f)\n", median(grep), mine / median(grep));
    if (rg.isEmpty())
        std::printf("ripgrep         not installed\n");
    else
        std::printf("rg -j1 -a -liF  median %6.3f s  (search / ripgrep %.2f)\n", median(ripgrep), mine / median(ripgrep));

    // Memory: one large attachment joins the set, the phrase on its last bytes.
    {
        const QString large = home.filePath(QStringLiteral("large.txt"));
        {
            QFile out(large);
            if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write the large file");
            const QByteArray piece = pool(4 * 1024 * 1024);
            for (qint64 done = 0; done < largeSize - kStoredPhrase.size(); done += piece.size())
                out.write(piece.constData(), std::min<qint64>(piece.size(), largeSize - kStoredPhrase.size() - done));
            out.write(kStoredPhrase);
        }
        db::Connection connection = common::openConnection();
        store(connection, large, QStringLiteral("large.txt"));
        connection.close();
        QFile::remove(large);
    }
    resetPeakMemory();
    const qint64 before = memory("VmRSS:");
    const double seconds = timed([&] { return search(); }, withPhrase + 1, "the search with the large file");
    const qint64 peak = memory("VmHWM:");
    std::printf("with a %lld MB attachment: %.3f s, peak memory of the process during the search %.1f MB "
                "(%.1f MB before it)\n",
                largeSize / 1048576, seconds, peak / 1048576.0, before / 1048576.0);

    const bool fast = mine < median(grep) && (rg.isEmpty() || mine <= 2 * median(ripgrep));
    std::printf("targets: faster than grep%s: %s; peak under 64 MB: %s\n", rg.isEmpty() ? "" : ", within 2x of ripgrep",
                fast ? "met" : "MISSED", peak < 64 * 1024 * 1024 ? "met" : "MISSED");
    return 0;
}
