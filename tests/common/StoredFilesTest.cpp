#include "common/Database.h"
#include "common/StoredFiles.h"
#include "db/Error.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

using namespace testing_support;

namespace {

struct NameCase {
    const char* stored;
    const char* plain;
};

// Stored names as uploads and other programs may have left them, and the
// one plain file name each becomes inside a folder of ours.
const NameCase kNames[] = {
    {"report.doc", "report.doc"},
    {"Größe & Maß (2).pdf", "Größe & Maß (2).pdf"},
    {".profile", ".profile"},
    {"../../escape.doc", "escape.doc"},
    {"..\\..\\escape.doc", "escape.doc"},
    {"letters/2024/june.txt", "june.txt"},
    {"C:\\Users\\ann\\notes.txt", "notes.txt"},
    {"/etc/passwd", "passwd"},
    {"C:notes.txt", "C_notes.txt"},
    {"what? <really> \"now\" | * .doc", "what_ _really_ _now_ _ _ .doc"},
    {"tab\there\nand there.txt", "tab_here_and there.txt"},
    {"trailing dots and blanks. . .", "trailing dots and blanks"},
    {"CON", "_CON"},
    {"lpt1.txt", "_lpt1.txt"},
    {"console.txt", "console.txt"},
    {"..", "attachment"},
    {".", "attachment"},
    {"", "attachment"},
    {"folder/", "attachment"},
    {"../", "attachment"},
    {"   ", "attachment"},
};

TEST(StoredFileNames, AreReducedToOnePlainName)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(storedfiles::plainFileName(QString::fromUtf8(c.stored)).toStdString(), std::string(c.plain));
    }
}

TEST(StoredFileNames, AlwaysLandDirectlyInTheFolder)
{
    const QString folder = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/corvane-names"));
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.stored);
        const QFileInfo copy(storedfiles::copyPath(folder, QString::fromUtf8(c.stored)));
        EXPECT_EQ(QDir::cleanPath(copy.absolutePath()), folder);
        EXPECT_FALSE(copy.fileName().isEmpty());
    }
}

TEST(StoredFileNames, LongNamesAreShortenedKeepingTheExtension)
{
    const QString longName = QString(300, QChar(0x00e9)) + QStringLiteral(".pdf"); // two bytes each in UTF-8
    const QString plain = storedfiles::plainFileName(longName);
    EXPECT_LE(plain.toUtf8().size(), 255);
    EXPECT_TRUE(plain.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(plain.startsWith(QChar(0x00e9)));

    // A character outside the basic plane is never cut in two.
    QString emoji;
    for (int i = 0; i < 200; ++i) emoji += QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString plainEmoji = storedfiles::plainFileName(emoji);
    EXPECT_LE(plainEmoji.toUtf8().size(), 255);
    EXPECT_FALSE(plainEmoji.back().isHighSurrogate());
}

// A copy that must not take the place of what stands under its name steps
// aside to "name (2).ext"; a name that already fills the file system's limit
// is shortened for it, by whole characters, keeping its extension.
TEST(StoredFileNames, ANameThatStepsAsideFitsTheFileSystem)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // four bytes in UTF-8
    const QString accented = QString::fromUtf8("e\xCC\x81");     // "e" and a combining accent, three bytes
    const struct {
        QString stored;
        int taken;            // copies already there: the name, "(2)", "(3)", ...
        const char* extension;
        const char* marker;
    } cases[] = {
        {QString(251, QLatin1Char('a')) + QStringLiteral(".txt"), 1, ".txt", " (2)"},
        {QString(125, QChar(0x00e9)) + QStringLiteral(".pdf"), 1, ".pdf", " (2)"},
        {emoji.repeated(63) + QStringLiteral(".doc"), 1, ".doc", " (2)"},
        {accented.repeated(84) + QStringLiteral(".txt"), 1, ".txt", " (2)"},
        {QString(255, QLatin1Char('x')), 1, "", " (2)"},
        {QString(230, QLatin1Char('r')) + QLatin1Char('.') + QString(24, QLatin1Char('e')), 1, "", " (2)"},
        {QString(251, QLatin1Char('b')) + QStringLiteral(".txt"), 9, ".txt", " (10)"},
        {QStringLiteral("short.txt"), 1, ".txt", " (2)"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QStringList made;
        for (int i = 0; i < c.taken; ++i) {
            const QString path = storedfiles::freeCopyPath(folder.path(), c.stored);
            QFile copy(path);
            ASSERT_TRUE(copy.open(QIODevice::NewOnly | QIODevice::WriteOnly)) << copy.errorString().toStdString();
            made << path;
        }
        const QString path = storedfiles::freeCopyPath(folder.path(), c.stored);
        const QString name = QFileInfo(path).fileName();
        EXPECT_LE(QFile::encodeName(name).size(), 255);
        EXPECT_TRUE(name.endsWith(QLatin1String(c.marker) + QLatin1String(c.extension))) << name.toStdString();
        EXPECT_FALSE(made.contains(path));
        // The stem lost whole characters only.
        const QString stem = name.left(name.size() - qsizetype(strlen(c.marker) + strlen(c.extension)));
        EXPECT_TRUE(c.stored.startsWith(stem)) << name.toStdString();
        EXPECT_FALSE(stem.isEmpty());
        if (c.stored.startsWith(accented)) {
            EXPECT_TRUE(stem.endsWith(accented)) << "an accent cut off its letter";
        }
        if (c.stored.startsWith(emoji)) {
            EXPECT_FALSE(stem.back().isHighSurrogate());
        }
        // The file system takes it.
        QFile copy(path);
        EXPECT_TRUE(copy.open(QIODevice::NewOnly | QIODevice::WriteOnly)) << copy.errorString().toStdString();
        copy.remove();
        for (const QString& m : made) QFile::remove(m);
    }
}

class StoredFilesTest : public EnvTest {
protected:
    // Stores bytes as a new Attachments row and returns a recordset standing on it.
    db::Recordset store(const QByteArray& bytes)
    {
        const QString source = writeFile(env.path(QStringLiteral("source.bin")), bytes);
        m_connection = common::openConnection();
        db::Recordset rs = m_connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
        rs.addNew();
        storedfiles::upload(rs, QStringLiteral("Attachments"), source);
        rs.setValue(QStringLiteral("AttachmentsName"), QStringLiteral("stored.bin"));
        rs.update();
        return rs;
    }
    db::Connection m_connection;
};

TEST_F(StoredFilesTest, SavingOverALongerFileLeavesExactlyTheStoredBytes)
{
    const QByteArray bytes("short\0value", 11);
    db::Recordset rs = store(bytes);
    const QString target = writeFile(env.path(QStringLiteral("existing.bin")), QByteArray(100000, 'x'));
    storedfiles::download(rs, QStringLiteral("Attachments"), target);
    EXPECT_EQ(readFile(target), bytes);
}

// A copy for viewing takes the place of the earlier copy of its name in
// "temp"; in a "temp" that is a link to a folder of the user's, what stands
// there is theirs, and the copy goes beside it.
TEST_F(StoredFilesTest, AViewNeverReplacesAFileOfTheUsersInATempThatIsALink)
{
    db::Recordset rs = store(QByteArray("the stored thesis"));
    const QString column = QStringLiteral("Attachments");
    const QString temp = env.path(QStringLiteral("temp"));
    QDir(temp).removeRecursively();
    QDir().mkpath(temp);
    writeFile(QDir(temp).filePath(QStringLiteral("thesis.docx")), "an earlier copy");
    EXPECT_EQ(storedfiles::view(nullptr, rs, column, QStringLiteral("thesis.docx")),
              QDir(temp).filePath(QStringLiteral("thesis.docx")));
    EXPECT_EQ(readFile(QDir(temp).filePath(QStringLiteral("thesis.docx"))), QByteArray("the stored thesis"));

    QTemporaryDir user;
    const QString theirs = writeFile(QDir(user.path()).filePath(QStringLiteral("thesis.docx")), "the user's thesis");
    QDir(temp).removeRecursively();
    ASSERT_TRUE(QFile::link(user.path(), temp));
    env.desktop.opened.clear();
    const QString copy = storedfiles::view(nullptr, rs, column, QStringLiteral("thesis.docx"));
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("thesis (2).docx"));
    EXPECT_EQ(readFile(copy), QByteArray("the stored thesis"));
    EXPECT_EQ(env.desktop.opened, QStringList{copy});
    EXPECT_EQ(readFile(theirs), QByteArray("the user's thesis"));
}

// In a "temp" of the program's own, a copy for viewing takes the place of
// an earlier copy of its name, a plain file, and of nothing else: it steps
// aside from a folder (the search's own "Search" too) and from a link, so
// that it never writes through a link to a file of the user's.
TEST_F(StoredFilesTest, AViewStepsAsideFromAnythingButAnEarlierCopy)
{
    db::Recordset rs = store(QByteArray("the stored file"));
    const QString column = QStringLiteral("Attachments");
    const QDir temp(env.path(QStringLiteral("temp")));
    QTemporaryDir user;
    const QDir theirs(user.path());
    const struct {
        const char* what;
        const char* stored;
        // Puts what stands in "temp" under the name.
        std::function<void()> make;
        const char* copy;
    } cases[] = {
        {"an earlier copy", "report.doc", [&] { writeFile(temp.filePath(QStringLiteral("report.doc")), "old copy"); },
         "report.doc"},
        {"a link to a file of the user's", "thesis.docx",
         [&] {
             QFile::link(writeFile(theirs.filePath(QStringLiteral("thesis.docx")), "the user's thesis"),
                         temp.filePath(QStringLiteral("thesis.docx")));
         },
         "thesis (2).docx"},
        {"a link to where the user has no file yet", "plan.txt",
         [&] { QFile::link(theirs.filePath(QStringLiteral("plan.txt")), temp.filePath(QStringLiteral("plan.txt"))); },
         "plan (2).txt"},
        {"a relative link", "notes.txt",
         [&] {
             writeFile(theirs.filePath(QStringLiteral("notes.txt")), "the user's notes");
             const QString relative = temp.relativeFilePath(theirs.filePath(QStringLiteral("notes.txt")));
             ::symlink(QFile::encodeName(relative).constData(),
                       QFile::encodeName(temp.filePath(QStringLiteral("notes.txt"))).constData());
         },
         "notes (2).txt"},
        {"the search's folder", "Search", [] {}, "Search (2)"},
        {"a folder", "minutes.pdf", [&] { temp.mkpath(QStringLiteral("minutes.pdf/inside")); }, "minutes (2).pdf"},
        {"a link to a folder of the user's", "letters",
         [&] { QFile::link(user.path(), temp.filePath(QStringLiteral("letters"))); }, "letters (2)"},
        {"links under the name and beside it", "budget.xls",
         [&] {
             writeFile(theirs.filePath(QStringLiteral("budget.xls")), "the user's budget");
             QFile::link(theirs.filePath(QStringLiteral("budget.xls")), temp.filePath(QStringLiteral("budget.xls")));
             QFile::link(theirs.filePath(QStringLiteral("budget.xls")),
                         temp.filePath(QStringLiteral("budget (2).xls")));
         },
         "budget (3).xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QStringList usersBefore = theirs.entryList(QDir::Files | QDir::Hidden);
        QStringList contents;
        for (const QString& f : usersBefore) contents << QString::fromUtf8(readFile(theirs.filePath(f)));
        env.desktop.opened.clear();

        const QString copy = storedfiles::view(nullptr, rs, column, QString::fromLatin1(c.stored));
        EXPECT_EQ(copy, temp.filePath(QString::fromLatin1(c.copy)));
        EXPECT_EQ(readFile(copy), QByteArray("the stored file"));
        EXPECT_FALSE(QFileInfo(copy).isSymLink());
        EXPECT_EQ(env.desktop.opened, QStringList{copy});
        // The user's files are as they were, and none was added.
        EXPECT_EQ(theirs.entryList(QDir::Files | QDir::Hidden), usersBefore);
        QStringList after;
        for (const QString& f : usersBefore) after << QString::fromUtf8(readFile(theirs.filePath(f)));
        EXPECT_EQ(after, contents);
    }
    EXPECT_TRUE(QFileInfo(temp.filePath(QStringLiteral("Search"))).isDir());
    EXPECT_TRUE(QFileInfo(temp.filePath(QStringLiteral("minutes.pdf/inside"))).isDir());
    EXPECT_TRUE(QFileInfo(temp.filePath(QStringLiteral("thesis.docx"))).isSymLink());
}

TEST_F(StoredFilesTest, UploadRefusesWhatIsNotAReadableFileBeforeWriting)
{
    QDir(env.folder()).mkdir(QStringLiteral("a folder"));
    const QString locked = writeFile(env.path(QStringLiteral("locked.doc")), "secret");
    QFile::setPermissions(locked, {});
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {env.path(QStringLiteral("a folder")), "is a folder"},
        {env.path(QStringLiteral("vanished.doc")), "was not found"},
        {locked, "cannot be read"},
    };
    db::Connection connection = common::openConnection();
    db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from Attachments")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.path == locked && geteuid() == 0) continue; // root reads it anyway
        rs.addNew();
        try {
            storedfiles::upload(rs, QStringLiteral("Attachments"), c.path);
            ADD_FAILURE() << "no failure";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.says))) << e.message().toStdString();
        }
        rs.cancelUpdate();
    }
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Attachments")).toInt(), 0);
}

TEST_F(StoredFilesTest, AFailedSaveLeavesTheExistingFileAsItWas)
{
    db::Recordset rs = store(QByteArray("new bytes"));
    QDir(env.folder()).mkpath(QStringLiteral("in the way"));
    EXPECT_THROW(storedfiles::download(rs, QStringLiteral("Attachments"), env.path(QStringLiteral("in the way"))),
                 db::Error);
    EXPECT_TRUE(QFileInfo(env.path(QStringLiteral("in the way"))).isDir());

    // A row deleted meanwhile: the target keeps its old bytes.
    const QString target = writeFile(env.path(QStringLiteral("kept.txt")), QByteArray("old bytes"));
    rs.deleteCurrent();
    rs.moveNext();
    EXPECT_THROW(storedfiles::download(rs, QStringLiteral("Attachments"), target), db::Error);
    EXPECT_EQ(readFile(target), QByteArray("old bytes"));
    EXPECT_TRUE(QDir(env.folder()).entryList({QStringLiteral("*kept*")}, QDir::Files | QDir::Hidden).size() == 1);
}

#if defined(Q_OS_UNIX)
// A disk that fills up part way through a save takes part of a piece without
// a word: the user still learns why, and no part of a file is left.
TEST_F(StoredFilesTest, ASaveThatRunsOutOfRoomSaysWhyAndLeavesNoPartOfTheFile)
{
    db::Recordset rs = store(QByteArray(300000, 'x'));
    const QString target = env.path(QStringLiteral("saved.bin"));
    QString message;
    {
        FileSizeLimit limit(100000);
        try {
            storedfiles::download(rs, QStringLiteral("Attachments"), target);
        } catch (const db::Error& e) {
            message = e.message();
        }
    }
    EXPECT_TRUE(message.contains(QStringLiteral("saved.bin"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QDir(env.folder()).entryList({QStringLiteral("saved*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// Every kind of copy, however small the file: a disk without room for it
// is said, naming the file, and whatever stood at the target stays as it was
// with nothing beside it. A small file is the one that a write kept in
// memory used to hide until the file was closed.
TEST_F(StoredFilesTest, ACopyWithoutRoomSaysWhyAndLeavesWhatStoodThere)
{
    enum class Copy { SaveAs, View, Scratch };
    const struct {
        Copy copy;
        qsizetype size;
    } cases[] = {
        {Copy::SaveAs, 7},  {Copy::SaveAs, 15000},  {Copy::SaveAs, 3000000},
        {Copy::View, 7},    {Copy::View, 15000},    {Copy::View, 3000000},
        {Copy::Scratch, 7}, {Copy::Scratch, 15000}, {Copy::Scratch, 3000000},
    };
    const QString column = QStringLiteral("Attachments");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "copy " << int(c.copy) << ", " << c.size << " bytes");
        db::Recordset rs = store(QByteArray(c.size, 's'));
        const QString folder = env.path(c.copy == Copy::SaveAs    ? QStringLiteral("mine")
                                        : c.copy == Copy::View    ? QStringLiteral("temp")
                                                                  : QStringLiteral("temp/Search"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString target = QDir(folder).filePath(QStringLiteral("copy.txt"));
        const QByteArray before = c.copy == Copy::Scratch ? QByteArray() : QByteArray("what stood here");
        if (!before.isEmpty()) writeFile(target, before);
        env.desktop.opened.clear();

        QString message;
        {
            FileSizeLimit limit(c.size / 2); // room for half of it
            try {
                switch (c.copy) {
                case Copy::SaveAs: storedfiles::download(rs, column, target); break;
                case Copy::View: storedfiles::view(nullptr, rs, column, QStringLiteral("copy.txt")); break;
                case Copy::Scratch: storedfiles::downloadScratch(rs, column, target, [](QByteArrayView) {}); break;
                }
            } catch (const db::Error& e) {
                message = e.message();
            }
        }
        EXPECT_TRUE(message.contains(QStringLiteral("copy.txt"))) << message.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  before.isEmpty() ? QStringList() : QStringList{QStringLiteral("copy.txt")});
        EXPECT_EQ(QFileInfo::exists(target) ? readFile(target) : QByteArray(), before);
        EXPECT_TRUE(env.desktop.opened.isEmpty());
    }
}

// The program's own database and its journals are never a target, however
// the path to them is spelled; a file of the same name elsewhere is.
TEST_F(StoredFilesTest, TheDatabaseAndItsJournalsAreNeverWrittenOver)
{
    db::Recordset rs = store(QByteArray("an attachment"));
    const QString database = env.databasePath();
    QDir(env.folder()).mkpath(QStringLiteral("elsewhere"));
    QFile::link(database, env.path(QStringLiteral("elsewhere/shortcut.mdb")));
    ASSERT_EQ(::link(QFile::encodeName(database).constData(),
                     QFile::encodeName(env.path(QStringLiteral("elsewhere/hard.mdb"))).constData()),
              0);
    QFile::link(env.folder(), env.path(QStringLiteral("elsewhere/program")));
    const struct {
        QString target;
        bool refused;
    } cases[] = {
        {database, true},
        {env.path(QStringLiteral("temp/../Corvane.mdb")), true},
        {env.path(QStringLiteral("elsewhere/shortcut.mdb")), true},
        {env.path(QStringLiteral("elsewhere/hard.mdb")), true},
        {env.path(QStringLiteral("elsewhere/program/Corvane.mdb")), true},
        {env.path(QStringLiteral("Corvane.mdb-journal")), true},
        {env.path(QStringLiteral("Corvane.mdb-wal")), true},
        {env.path(QStringLiteral("elsewhere/program/Corvane.mdb-shm")), true},
        {env.path(QStringLiteral("elsewhere/Corvane.mdb")), false},
        {env.path(QStringLiteral("elsewhere/Corvane.mdb-journal")), false},
        {env.path(QStringLiteral("Corvane.mdb.txt")), false},
    };
    const QByteArray stored = readFile(database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        for (const bool scratch : {false, true}) {
            try {
                if (scratch)
                    storedfiles::downloadScratch(rs, QStringLiteral("Attachments"), c.target, [](QByteArrayView) {});
                else
                    storedfiles::download(rs, QStringLiteral("Attachments"), c.target);
                EXPECT_FALSE(c.refused) << "written over";
                EXPECT_EQ(readFile(c.target), QByteArray("an attachment"));
                QFile::remove(c.target);
            } catch (const db::Error& e) {
                EXPECT_TRUE(c.refused) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QLatin1String("the program's own database"))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(readFile(database), stored);
    }
    for (const char* journal : {"Corvane.mdb-journal", "Corvane.mdb-wal", "Corvane.mdb-shm"})
        EXPECT_FALSE(QFileInfo::exists(env.path(QString::fromLatin1(journal)))) << journal;
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Attachments")).toInt(), 1);

    // A copy for viewing whose place in "temp" leads to the database: it
    // never writes through the link, but beside it.
    QFile::link(database, env.path(QStringLiteral("temp/Corvane.mdb")));
    const QString copy = storedfiles::view(nullptr, rs, QStringLiteral("Attachments"), QStringLiteral("Corvane.mdb"));
    EXPECT_EQ(copy, env.path(QStringLiteral("temp/Corvane (2).mdb")));
    EXPECT_EQ(readFile(copy), QByteArray("an attachment"));
    EXPECT_EQ(readFile(database), stored);
    EXPECT_TRUE(QFileInfo(env.path(QStringLiteral("temp/Corvane.mdb"))).isSymLink());
}

// A copy is checked where it will land: every link at the end of its path
// followed, however it is written, whether a file is there yet or not. The
// database's files are refused there; anything else is written there, and
// the links stay links. A copy for viewing never writes through a link in
// "temp": it goes beside it, and what the link leads to stays as it was.
TEST_F(StoredFilesTest, ACopyIsCheckedWhereItsLinksLead)
{
    db::Recordset rs = store(QByteArray("an attachment"));
    const QString column = QStringLiteral("Attachments");
    const QString program = env.folder();
    const QDir mine(env.path(QStringLiteral("mine")));
    QDir().mkpath(env.path(QStringLiteral("mine/deeper")));
    QDir().mkpath(env.path(QStringLiteral("elsewhere")));
    QFile::link(program, mine.filePath(QStringLiteral("program")));
    QFile::link(env.path(QStringLiteral("temp")), mine.filePath(QStringLiteral("temp")));
    const QString database = env.databasePath();
    const QByteArray stored = readFile(database);
    // A link at `link` that holds `text` as it is, relative or not.
    const auto linkHolding = [](const QString& link, const QString& text) {
        ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(link).constData());
    };
    // `place` as seen from the folder of `link`.
    const auto from = [](const QString& link, const QString& place) {
        return QDir(QFileInfo(link).path()).relativeFilePath(place);
    };

    // Each kind makes the links from `link` to `place` (which may not be
    // there) and returns every link it made.
    const struct {
        const char* what;
        std::function<QStringList(const QString& link, const QString& place)> make;
    } kinds[] = {
        {"a link", [](const QString& link, const QString& place) {
             QFile::link(place, link);
             return QStringList{link};
         }},
        {"a relative link", [&](const QString& link, const QString& place) {
             linkHolding(link, from(link, place));
             return QStringList{link};
         }},
        {"a chain of links", [&](const QString& link, const QString& place) {
             const QString second = mine.filePath(QStringLiteral("deeper/second"));
             const QString third = mine.filePath(QStringLiteral("third"));
             linkHolding(link, from(link, second));
             linkHolding(second, QStringLiteral("../third"));
             QFile::link(place, third);
             return QStringList{link, second, third};
         }},
        {"a link through a link to a folder", [&](const QString& link, const QString& place) {
             linkHolding(link, from(link, mine.filePath(QStringLiteral("program"))) + QLatin1Char('/')
                                   + QDir(program).relativeFilePath(place));
             return QStringList{link};
         }},
        // "mine/temp/.." is the program's folder, not "mine".
        {"a link whose \"..\" follows a link to a folder", [&](const QString& link, const QString& place) {
             linkHolding(link, from(link, mine.filePath(QStringLiteral("temp"))) + QStringLiteral("/../")
                                   + QDir(program).relativeFilePath(place));
             return QStringList{link};
         }},
    };
    const struct {
        QString place;
        bool refused;
    } places[] = {
        {database, true},
        {env.path(QStringLiteral("Corvane.mdb-journal")), true},
        {env.path(QStringLiteral("Corvane.mdb-wal")), true},
        {env.path(QStringLiteral("Corvane.mdb-shm")), true},
        {writeFile(env.path(QStringLiteral("elsewhere/thesis.docx")), "the user's"), false},
        {env.path(QStringLiteral("elsewhere/new.txt")), false},
        {env.path(QStringLiteral("elsewhere/Corvane.mdb-journal")), false},
        {writeFile(env.path(QStringLiteral("elsewhere/Corvane.mdb")), "another database"), false},
    };
    enum class Copy { SaveAs, View, Scratch };
    for (const auto& kind : kinds) {
        for (const auto& p : places) {
            for (const Copy copy : {Copy::SaveAs, Copy::View, Copy::Scratch}) {
                SCOPED_TRACE(testing::Message() << kind.what << " to " << p.place.toStdString() << ", copy "
                                                << int(copy));
                const bool existed = QFileInfo::exists(p.place);
                const QByteArray before = existed ? readFile(p.place) : QByteArray();
                const QString link = copy == Copy::View ? env.path(QStringLiteral("temp/link.txt"))
                                                        : mine.filePath(QStringLiteral("link.txt"));
                const QStringList links = kind.make(link, p.place);
                env.desktop.opened.clear();
                if (copy == Copy::View) {
                    const QString beside = storedfiles::view(nullptr, rs, column, QStringLiteral("link.txt"));
                    EXPECT_EQ(beside, env.path(QStringLiteral("temp/link (2).txt")));
                    EXPECT_EQ(readFile(beside), QByteArray("an attachment"));
                    EXPECT_EQ(env.desktop.opened, QStringList{beside});
                    EXPECT_EQ(QFileInfo::exists(p.place), existed);
                    EXPECT_EQ(existed ? readFile(p.place) : QByteArray(), before);
                    QFile::remove(beside);
                } else {
                    try {
                        if (copy == Copy::SaveAs)
                            storedfiles::download(rs, column, link);
                        else
                            storedfiles::downloadScratch(rs, column, link, [](QByteArrayView) {});
                        EXPECT_FALSE(p.refused) << "written over";
                        EXPECT_EQ(readFile(p.place), QByteArray("an attachment"));
                        // A scratch copy is made new, never over a file that is there.
                        EXPECT_FALSE(copy == Copy::Scratch && existed) << "a scratch copy written over a file";
                    } catch (const db::Error& e) {
                        EXPECT_TRUE(p.refused || (copy == Copy::Scratch && existed)) << e.message().toStdString();
                        if (p.refused) {
                            EXPECT_TRUE(e.message().contains(QLatin1String("the program's own database")))
                                << e.message().toStdString();
                        }
                        EXPECT_TRUE(env.desktop.opened.isEmpty());
                        EXPECT_EQ(existed ? readFile(p.place) : QByteArray(), before);
                    }
                }
                for (const QString& l : links) {
                    EXPECT_TRUE(QFileInfo(l).isSymLink()) << l.toStdString();
                    QFile::remove(l);
                }
                if (!existed)
                    QFile::remove(p.place);
                else if (readFile(p.place) != before)
                    writeFile(p.place, before);
                EXPECT_EQ(readFile(database), stored);
                for (const char* journal : {"Corvane.mdb-journal", "Corvane.mdb-wal", "Corvane.mdb-shm"})
                    EXPECT_FALSE(QFileInfo::exists(env.path(QString::fromLatin1(journal)))) << journal;
            }
        }
    }
    EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from Attachments")).toInt(), 1);

    // Links that lead round in a circle: said, and nothing written.
    QFile::link(mine.filePath(QStringLiteral("round")), mine.filePath(QStringLiteral("and")));
    QFile::link(mine.filePath(QStringLiteral("and")), mine.filePath(QStringLiteral("round")));
    for (const bool scratch : {false, true}) {
        try {
            const QString target = mine.filePath(QStringLiteral("round"));
            if (scratch)
                storedfiles::downloadScratch(rs, column, target, [](QByteArrayView) {});
            else
                storedfiles::download(rs, column, target);
            ADD_FAILURE() << "no failure";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("round in a circle"))) << e.message().toStdString();
        }
        EXPECT_TRUE(QFileInfo(mine.filePath(QStringLiteral("round"))).isSymLink());
    }
}

// SQLite keeps the journals beside the database's own file, also when the
// program reaches it through a link.
TEST_F(StoredFilesTest, AJournalIsRefusedBesideTheFileADatabaseLinkLeadsTo)
{
    db::Recordset rs = store(QByteArray("an attachment"));
    const QString other = env.path(QStringLiteral("other"));
    QDir().mkpath(other);
    QFile::link(env.databasePath(), QDir(other).filePath(QStringLiteral("Corvane.mdb")));
    // The program reaches the database through the link; the test's own
    // folder is put back however the case ends.
    testing_support::EnvironmentVariable home("CORVANE_HOME", QFile::encodeName(other));
    const struct {
        QString target;
        bool refused;
    } cases[] = {
        {env.path(QStringLiteral("Corvane.mdb-journal")), true},
        {env.path(QStringLiteral("Corvane.mdb-wal")), true},
        {QDir(other).filePath(QStringLiteral("Corvane.mdb")), true},
        {env.path(QStringLiteral("elsewhere.txt")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        try {
            storedfiles::download(rs, QStringLiteral("Attachments"), c.target);
            EXPECT_FALSE(c.refused) << "written over";
        } catch (const db::Error& e) {
            EXPECT_TRUE(c.refused) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Corvane.mdb-journal"))));
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Corvane.mdb-wal"))));
}
#endif

TEST_F(StoredFilesTest, FoldersAreCreatedByWhatWritesIntoThem)
{
    QDir(env.path(QStringLiteral("temp"))).removeRecursively();
    db::Recordset rs = store(QByteArray("abc"));
    const QString copy = storedfiles::view(nullptr, rs, QStringLiteral("Attachments"), QStringLiteral("a.txt"));
    EXPECT_EQ(QDir::cleanPath(copy), QDir::cleanPath(env.path(QStringLiteral("temp/a.txt"))));
    EXPECT_EQ(readFile(copy), QByteArray("abc"));
    EXPECT_EQ(env.desktop.opened, QStringList{copy});

    EXPECT_EQ(QDir::cleanPath(storedfiles::searchFolder()), QDir::cleanPath(env.path(QStringLiteral("temp/Search"))));
    EXPECT_TRUE(QFileInfo(env.path(QStringLiteral("temp/Search"))).isDir());
}

TEST_F(StoredFilesTest, ACopyThatNoProgramOpensIsReported)
{
    db::Recordset rs = store(QByteArray("abc"));
    env.desktop.failShellOpen = true;
    try {
        storedfiles::view(nullptr, rs, QStringLiteral("Attachments"), QStringLiteral("a.txt"));
        ADD_FAILURE() << "a failed open was not reported";
    } catch (const db::Error& e) {
        // The message names the copy, which is there for the user to open by hand.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(env.path(QStringLiteral("temp/a.txt")))));
    }
    EXPECT_EQ(readFile(env.path(QStringLiteral("temp/a.txt"))), QByteArray("abc"));
}

} // namespace
