// How fast a large file goes into the database and back out through the
// stored-files code, against copying the same bytes durably with cp and
// sync, and how much memory the process needs for it.
//
//   attachments_bench [megabytes=200] [runs=5]
//
// Works in a fresh program folder under the system's temporary folder, with
// a database made from the shipped schema. Prints the median of each
// measurement and the process's peak resident memory (VmHWM) per operation.

#include "bench/BenchFiles.h"
#include "common/Database.h"
#include "common/StoredFiles.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "Measure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;
using bench::resetPeakMemory;

// Runs a program to the end and counts success only when it exits with status 0, so a program that
// cannot start (-2) or crashes (-1) is a failure.
bool run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// Timings of one operation over all runs, with the highest peak resident memory seen after any of
// them; when memory() returns -1, std::max keeps the peak at 0 and the report leaves the memory
// column out.
struct Measure {
    std::vector<double> seconds;
    qint64 peak = 0;
};

template <class F>
void measure(Measure& m, F&& body)
{
    // The peak is reset before the clock starts, so VmHWM read afterwards covers only this body,
    // counted from the resident size at that moment. Without the reset it would carry over the
    // peak of writing the source or of an earlier operation.
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    body();
    m.seconds.push_back(timer.nsecsElapsed() / 1e9);
    m.peak = std::max(m.peak, bench::memory());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A non-numeric argument parses as 0. The default of 200 MB becomes 209,715,200 bytes below.
    const qint64 megabytes = args.size() > 1 ? args[1].toLongLong() : 200;
    const int runs = args.size() > 2 ? args[2].toInt() : 5;
    const qint64 size = megabytes * 1024 * 1024;

    QTemporaryDir folder;
    if (!folder.isValid()) qFatal("no temporary folder");
    // Set before common::databasePath() and every common::openConnection() below, so all of them
    // use the fresh folder.
    qputenv("CORVANE_HOME", folder.path().toLocal8Bit());
    common::createShippedDatabase(common::databasePath());

    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString copy = folder.filePath(QStringLiteral("copy.bin"));
    const QString saved = folder.filePath(QStringLiteral("saved.bin"));
    bench::writeSource(source, size);
    // Flushes the freshly written source to disk, so the first timed sync flushes only its copy.
    run(QStringLiteral("sync"), {source});
    std::printf("file: %lld MB, %d runs, folder %s\n", megabytes, runs, qPrintable(folder.path()));

    Measure durableCopy, upload, download;
    for (int i = 0; i < runs; ++i) {
        measure(durableCopy, [&] {
            // Both cp and sync are inside the timed body, so the baseline is a copy that has
            // reached the disk.
            if (!run(QStringLiteral("cp"), {source, copy}) || !run(QStringLiteral("sync"), {copy}))
                qFatal("cp or sync failed");
        });
        // Removed so that each run's cp writes a new file.
        QFile::remove(copy);

        // Set by the upload body and read by the download body of the same run.
        qint64 id = 0;
        measure(upload, [&] {
            db::Connection connection = common::openConnection();
            db::Recordset attachments = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
            attachments.addNew();
            // upload() fills the "Attachments" column of the new row from the file. Name and
            // version are set next, and the version i + 1 differs on every run. The id is read
            // after update(), once the row is written.
            storedfiles::upload(attachments, QStringLiteral("Attachments"), source);
            attachments.setValue(QStringLiteral("AttachmentsName"), QStringLiteral("source.bin"));
            attachments.setValue(QStringLiteral("AttachmentVersion"), i + 1);
            attachments.update();
            id = attachments.value(QStringLiteral("AttachmentsId")).toLongLong();
            // Each body opens and closes its own connection, so both steps count in the time.
            connection.close();
        });

        measure(download, [&] {
            db::Connection connection = common::openConnection();
            db::Recordset row = connection.openRecordset(db::JetSql(
                QStringLiteral("select * from Attachments where AttachmentsId = %1").arg(id)));
            storedfiles::download(row, QStringLiteral("Attachments"), saved);
            connection.close();
        });
        // A download of the wrong size aborts the program, so no timing is reported for an
        // incomplete file.
        if (QFileInfo(saved).size() != size) qFatal("the saved file has the wrong size");
        QFile::remove(saved);
    }

    const double base = median(durableCopy.seconds);
    auto report = [&](const char* name, const Measure& m, bool timed) {
        const double t = median(m.seconds);
        // MB/s is megabytes over the median seconds; 200 MB in 0.8 s gives 250 MB/s.
        std::printf("%-14s median %7.3f s  %7.1f MB/s", name, t, megabytes / t);
        if (timed) std::printf("  %.2fx durable copy", t / base);
        // A peak of 300 MB on a 200 MB file prints 300.0 MB (1.50x file). It is the whole
        // process's resident memory, including what was resident before the body ran.
        if (m.peak > 0) std::printf("  peak memory %6.1f MB (%.2fx file)", m.peak / 1048576.0, double(m.peak) / size);
        std::printf("\n");
    };
    // Passed with peak 0 and timed false, so the baseline shows neither a memory column nor a
    // ratio against itself.
    report("durable copy", {durableCopy.seconds, 0}, false);
    report("upload", upload, true);
    report("download", download, true);

    // With a median durable copy of 2.0 s, upload and download may each take up to 3.0 s.
    const bool fast = median(upload.seconds) <= 1.5 * base && median(download.seconds) <= 1.5 * base;
    // For a 200 MB file both peaks must stay under 500 MB.
    const bool small = upload.peak < 2.5 * size && download.peak < 2.5 * size;
    std::printf("target (within 1.5x of the durable copy, peak under 2.5x the file): time %s, memory %s\n",
                fast ? "met" : "MISSED", small ? "met" : "MISSED");
    // Returns 0 even when a target is missed; the verdict is only printed.
    return 0;
}
