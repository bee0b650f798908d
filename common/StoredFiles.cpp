#include "common/StoredFiles.h"

#include "common/BusyCursor.h"
#include "common/Database.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTextBoundaryFinder>

#include <optional>

#if defined(Q_OS_UNIX)
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace storedfiles {

namespace {

// The longest file name that every file system we run on takes: 255 bytes
// where names are kept in bytes (Linux, macOS), 255 UTF-16 units on Windows.
constexpr qsizetype kMaxNameBytes = 255;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString folderUnderProgram(const QString& relative)
{
    const QString path = platform::programPath(relative);
    if (!QDir().mkpath(path))
        throw db::Error(QStringLiteral("The folder \"%1\" could not be created.").arg(shown(path)));
    return path;
}

// How long a name is for the file system: the bytes of the encoding that
// names are handed to it in (UTF-8, decomposed on macOS), and never less
// than UTF-8 counts, which is more than the UTF-16 units Windows counts.
qsizetype nameLength(const QString& name)
{
    return std::max(name.toUtf8().size(), QFile::encodeName(name).size());
}

// A name as its stem and its extension ("report" and ".pdf"). A name that
// begins with its only dot (".profile") has none, and neither has one whose
// last dot is followed by more than a short word: that is no extension a
// program is chosen by.
std::pair<QString, QString> stemAndExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot > 16) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

// The name `stem` + `marker` + `extension`, the stem shortened as far as
// the whole must be to fit the file system's limit. The stem loses whole
// characters from its end, never part of one (an accented letter, an emoji).
QString fitted(QString stem, const QString& marker, const QString& extension)
{
    if (nameLength(stem + marker + extension) <= kMaxNameBytes) return stem + marker + extension;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, stem);
    characters.toEnd();
    while (characters.toPreviousBoundary() > 0) {
        stem.truncate(characters.position());
        if (nameLength(stem + marker + extension) <= kMaxNameBytes) return stem + marker + extension;
    }
    return marker + extension;
}

// Shortens a name to the longest any file system takes, keeping its
// extension.
QString shortened(const QString& name)
{
    const auto [stem, extension] = stemAndExtension(name);
    return fitted(stem, QString(), extension);
}

} // namespace

QString tempFolder() { return folderUnderProgram(QStringLiteral("temp")); }

QString searchFolder() { return folderUnderProgram(QStringLiteral("temp/Search")); }

QString storedName(const QString& filePath) { return QFileInfo(filePath).fileName(); }

QString plainFileName(const QString& storedName)
{
    // Only what follows the last separator of either kind is a file name.
    const qsizetype cut = std::max(storedName.lastIndexOf(QLatin1Char('/')), storedName.lastIndexOf(QLatin1Char('\\')));
    QString name = storedName.mid(cut + 1);

    // Characters that Windows refuses in a name, and control characters.
    static const QString refused = QStringLiteral("<>:\"|?*");
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c)) c = QLatin1Char('_');
    }
    // Windows drops trailing dots and blanks; "." and ".." vanish with them.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
    // Names of devices, which Windows never opens as files.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch()) name.prepend(QLatin1Char('_'));

    name = shortened(name);
    if (name.trimmed().isEmpty()) name = QStringLiteral("attachment");
    return name;
}

QString copyPath(const QString& folder, const QString& storedName)
{
    return QDir(folder).filePath(plainFileName(storedName));
}

namespace {

// Whether anything stands at `path`: a file, a folder, a link (one that
// leads nowhere too) or a Windows shortcut (one that leads nowhere too).
bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymbolicLink() || info.isShortcut();
}

// Whether what stands at `path` is an earlier copy that a new copy of the
// same name may take the place of: a plain file. A link would have the copy
// written where it leads, and so would a Windows shortcut, which Qt's
// writers follow like a link.
bool earlierCopy(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymbolicLink() && !info.isShortcut() && !info.isJunction();
}

// The copy path of a stored name in `folder` when `usable`, otherwise the
// first usable of "name (2).ext", "name (3).ext", ...: the copy steps aside.
// A name that steps aside keeps its extension and is shortened to fit.
QString firstUsable(const QString& folder, const QString& storedName, const std::function<bool(const QString&)>& usable)
{
    const QString path = copyPath(folder, storedName);
    if (usable(path)) return path;
    const auto [stem, extension] = stemAndExtension(QFileInfo(path).fileName());
    for (int n = 2;; ++n) {
        const QString other = QDir(folder).filePath(fitted(stem, QStringLiteral(" (%1)").arg(n), extension));
        if (usable(other)) return other;
    }
}

} // namespace

QString freeCopyPath(const QString& folder, const QString& storedName)
{
    return firstUsable(folder, storedName, [](const QString& path) { return !taken(path); });
}

void upload(db::Recordset& recordset, const QString& column, const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        throw db::Error(QStringLiteral("The file \"%1\" was not found: it may have been moved, renamed or deleted.")
                            .arg(shown(filePath)));
    if (info.isDir())
        throw db::Error(QStringLiteral("\"%1\" is a folder. Only files can be stored.").arg(shown(filePath)));
    if (!info.isFile())
        throw db::Error(QStringLiteral("\"%1\" is not an ordinary file and cannot be stored.").arg(shown(filePath)));
    QFile probe(filePath);
    if (!probe.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("The file \"%1\" cannot be read: %2").arg(shown(filePath), probe.errorString()));
    probe.close();
    recordset.setBlobFromFile(column, filePath);
}

HighestVersion highestAttachmentVersion(const QString& name)
{
    // Read from the name index alone, without visiting the stored files' rows.
    return {QStringLiteral("SELECT max(AttachmentVersion) FROM Attachments WHERE folded(AttachmentsName) = folded(?)"),
            {name}};
}

void storeVersion(db::Connection& connection, db::Recordset& table, const QString& column, const QString& filePath,
                  const HighestVersion& highest, const QString& versionColumn,
                  const std::function<void(db::Recordset&)>& fill)
{
    db::Transaction transaction(connection);
    table.addNew();
    try {
        db::Recordset versions = connection.query(highest.sql, highest.values);
        const QVariant stored = versions.eof() ? QVariant() : versions.value(0);
        upload(table, column, filePath);
        fill(table);
        table.setValue(versionColumn, stored.isNull() ? 1 : stored.toLongLong() + 1);
        common::BusyCursor busy;
        table.update();
    } catch (...) {
        // The pending row is dropped, never written by a later addNew().
        table.cancelUpdate();
        throw;
    }
    transaction.commit();
}

namespace {

using Failure = std::function<db::Error(const QString& why)>;

// What a file or folder is on disk, whatever path leads to it (links
// followed, any spelling); none when the path names nothing.
#if defined(Q_OS_UNIX)
using FileId = std::pair<dev_t, ino_t>; // hard links share it too

std::optional<FileId> fileId(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return FileId(status.st_dev, status.st_ino);
}
#else
using FileId = QString;

std::optional<FileId> fileId(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return std::nullopt;
    return canonical.toCaseFolded();
}
#endif

// As many links as the system follows one after the other before it gives
// up on a path.
constexpr int kMaxLinks = 40;

// What a link holds, as it was written: a relative target is read from the
// link's own folder. Empty when it cannot be read.
QString linkTarget(const QString& link)
{
#if defined(Q_OS_UNIX)
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size()) return QString();
    target.truncate(n);
    return QFile::decodeName(target);
#else
    return QFileInfo(link).symLinkTarget();
#endif
}

// The folder of a path whose last "/" is at `cut`: a root keeps its "/"
// ("/name" is in "/", "C:/name" in "C:/", whereas "C:" alone is the
// folder that is current on that drive), and a path without a folder is in
// the current one.
QString folderPart(const QString& path, qsizetype cut)
{
    if (cut < 0) return QStringLiteral(".");
    const QString folder = path.left(cut);
    return folder.isEmpty() || folder.endsWith(QLatin1Char(':')) ? path.left(cut + 1) : folder;
}

// Where a file written at `path` lands: each link at its end followed in
// turn, whether what it leads to exists or not, and the folder found as the
// system finds it, every link and ".." on the way resolved. Both kinds of
// copy are written to this path, so the file checked is the file written
// (the two writers would otherwise resolve ".." after a link each its own
// way). Throws `failed` when no file can be written there.
QString landing(const QString& path, const Failure& failed)
{
    QString current = QDir::fromNativeSeparators(path);
    // Only a symbolic link is followed: the file system opens a Windows
    // shortcut (.lnk) as the file it is.
    for (int links = 0; QFileInfo(current).isSymbolicLink(); ++links) {
        const QString target = QDir::fromNativeSeparators(linkTarget(current));
        if (links == kMaxLinks || target.isEmpty())
            throw failed(QStringLiteral("it is a link that leads round in a circle, or through too many others."));
        if (QDir::isAbsolutePath(target)) {
            current = target;
        } else {
            const qsizetype cut = current.lastIndexOf(QLatin1Char('/'));
            current = cut < 0 ? target : current.left(cut + 1) + target;
        }
    }
    const qsizetype cut = current.lastIndexOf(QLatin1Char('/'));
    const QString name = current.mid(cut + 1);
    // A folder: nothing is written there, whatever leads to it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return current;
    const QString folder = QFileInfo(folderPart(current, cut)).canonicalFilePath();
    if (folder.isEmpty()) throw failed(QStringLiteral("the folder it would be in was not found."));
    return QDir(folder).filePath(name);
}

// Refuses a target that is the program's database, or one of the journals
// SQLite keeps beside it while the database is in use: a copy written there
// would take the place of every stored member, record and file. `landed` is
// where the copy would land (see landing()). A journal that is not there at
// the moment is refused by its name in the database's folder, compared as
// that folder's file system compares names; SQLite keeps it beside the
// database's own file, where the database's name may be a link to.
void refuseDatabaseFiles(const QString& landed, const QString& targetPath)
{
    const QString databasePath = common::databasePath();
    const QFileInfo database(landing(databasePath, [&](const QString& why) {
        return db::Error(
            QStringLiteral("The program's database \"%1\" cannot be reached: %2").arg(shown(databasePath), why));
    }));
    const QDir folder = database.absoluteDir();
    const QStringList names = {database.fileName(), database.fileName() + QStringLiteral("-journal"),
                               database.fileName() + QStringLiteral("-wal"),
                               database.fileName() + QStringLiteral("-shm")};
    const auto refuse = [&] {
        throw db::Error(QStringLiteral("\"%1\" belongs to the program's own database, which a stored file never "
                                       "replaces.\r\nChoose another name or folder.")
                            .arg(shown(targetPath)));
    };
    // A file that is there: one of the database's own by its identity.
    if (const std::optional<FileId> targetId = fileId(landed)) {
        for (const QString& name : names)
            if (targetId == fileId(folder.filePath(name))) refuse();
        return;
    }
    // A file that is not there yet can be a journal still to come only in
    // the database's own folder: it is told by its name there.
    const QFileInfo target(landed);
    const std::optional<FileId> targetFolder = fileId(target.absolutePath());
    if (!targetFolder || targetFolder != fileId(folder.absolutePath())) return;
    const std::optional<FileId> databaseId = fileId(database.absoluteFilePath());
    const Qt::CaseSensitivity sensitivity =
        databaseId && fileId(folder.filePath(database.fileName().toUpper())) == databaseId ? Qt::CaseInsensitive
                                                                                           : Qt::CaseSensitive;
    for (const QString& name : names)
        if (target.fileName().compare(name, sensitivity) == 0) refuse();
}

// Why writing `what` into the file failed: a full disk is said as such,
// naming its folder; `still` is the number of bytes that were still to go.
db::Error writeFailure(const QFileDevice& out, const QString& what, qint64 still, const Failure& failed)
{
    const QString folder = QFileInfo(out.fileName()).absolutePath();
    const QStorageInfo disk(folder);
    if (out.error() == QFileDevice::ResourceError || (disk.isValid() && still > 0 && disk.bytesAvailable() < still))
        return db::Error(QStringLiteral("The disk that holds the folder \"%1\" is full: %2 could not be written "
                                        "there.\r\nMake room on that disk, then try again.")
                             .arg(shown(folder), what));
    return failed(out.errorString());
}

// Where every copy of a stored file is written: the place it lands, the
// database's own files refused there before anything is opened.
QString copyTarget(const QString& targetPath, const Failure& failed)
{
    const QString landed = landing(targetPath, failed);
    refuseDatabaseFiles(landed, targetPath);
    return landed;
}

// Every copy of a stored file is opened here, on the path copyTarget()
// gave. The copy is unbuffered, so that every write reaches the file at once
// and says whether it did. A buffered one would keep a small file in memory
// until the file is closed, and the close would not tell that the disk had
// no room for it.
void openCopy(QFileDevice& out, QIODevice::OpenMode mode, const Failure& failed)
{
    if (!out.open(mode | QIODevice::WriteOnly | QIODevice::Unbuffered)) throw failed(out.errorString());
}

// Writes the value into the copy, each piece whole, and hands every piece
// on once it is in the file. A disk that fills up takes part of a piece
// without a word; only writing the rest tells why it stopped.
void writeCopy(QFileDevice& out, const db::Recordset& recordset, const QString& column, const QString& what,
               const Failure& failed, const std::function<void(QByteArrayView)>& written)
{
    recordset.readBlob(column, [&](QByteArrayView piece) {
        for (qsizetype done = 0; done < piece.size();) {
            const qint64 n = out.write(piece.data() + done, piece.size() - done);
            if (n <= 0) throw writeFailure(out, what, piece.size() - done, failed);
            done += n;
        }
        if (written) written(piece);
    });
}

// A scratch folder and, for "Search", the "temp" it is in.
QStringList scratchFolders(Scratch which)
{
    const QString temp = platform::programPath(QStringLiteral("temp"));
    return which == Scratch::Search ? QStringList{temp, QDir(temp).filePath(QStringLiteral("Search"))}
                                    : QStringList{temp};
}

// The first of these folders that is a link: it leads out of the program's
// folder, to files that are not copies of ours. Empty when none is.
QString linkAmong(const QStringList& folders)
{
    for (const QString& path : folders) {
        const QFileInfo folder(path);
        if (folder.isSymbolicLink() || folder.isJunction()) return path;
    }
    return {};
}

// Refuses a recordset that stands on no row: the stored file is gone.
void requireStoredFile(const db::Recordset& recordset)
{
    if (recordset.eof() || recordset.bof())
        throw db::Error(QStringLiteral("The stored file is no longer in the database: it may have been deleted in "
                                       "another window."));
}

} // namespace

void download(const db::Recordset& recordset, const QString& column, const QString& targetPath)
{
    requireStoredFile(recordset);
    const bool replacing = QFileInfo::exists(targetPath);
    auto failed = [&](const QString& why) {
        return db::Error(replacing ? QStringLiteral("The file \"%1\" could not be replaced: %2\r\n"
                                                   "It may be open in another program, or read-only.")
                                         .arg(shown(targetPath), why)
                                   : QStringLiteral("The file \"%1\" could not be written: %2").arg(shown(targetPath), why));
    };
    if (QFileInfo(targetPath).isDir()) throw failed(QStringLiteral("a folder of that name is in the way."));

    const QString landed = copyTarget(targetPath, failed);
    // The file system replaces a Windows shortcut (.lnk) as the file it is,
    // but QSaveFile would write where it leads, over a file the user did
    // not choose.
    if (QFileInfo(landed).isShortcut())
        throw failed(QStringLiteral("it is a shortcut, and writing there would change the file it leads to. "
                                    "Delete it or choose another name."));
    // Written beside the target and renamed over it only when complete.
    QSaveFile out(landed);
    openCopy(out, {}, failed);
    const QString what = QStringLiteral("\"%1\"").arg(QFileInfo(targetPath).fileName());
    writeCopy(out, recordset, column, what, failed, {});
    if (!out.commit()) throw writeFailure(out, what, 0, failed);
}

void downloadScratch(const db::Recordset& recordset, const QString& column, const QString& targetPath,
                     const std::function<void(QByteArrayView)>& written)
{
    requireStoredFile(recordset);
    auto failed = [&](const QString& why) {
        return db::Error(QStringLiteral("The file \"%1\" could not be written: %2").arg(shown(targetPath), why));
    };
    // Made new: what stands there already is not the search's to replace.
    QFile out(copyTarget(targetPath, failed));
    openCopy(out, QIODevice::NewOnly, failed);
    try {
        writeCopy(out, recordset, column, QStringLiteral("the copy of \"%1\"").arg(QFileInfo(targetPath).fileName()),
                  failed, written);
    } catch (...) {
        out.remove();
        throw;
    }
}

QString view(QWidget* parent, const db::Recordset& recordset, const QString& column, const QString& storedName)
{
    // A copy in "temp" takes the place of the earlier copy of that name, and
    // steps aside from anything else standing there: a folder (the search's
    // own "Search" among them), or a link, through which it would write over
    // the file the link leads to. In a "temp" that is a link, even a plain
    // file there may be the user's own: the copy steps aside from all.
    const QString folder = tempFolder();
    const QString path =
        linkAmong(scratchFolders(Scratch::Temp)).isEmpty()
            ? firstUsable(folder, storedName, [](const QString& p) { return !taken(p) || earlierCopy(p); })
            : freeCopyPath(folder, storedName);
    download(recordset, column, path);
    if (!platform::desktop().shellOpen(parent, path))
        throw db::Error(QStringLiteral("No program on this computer opens files like \"%1\".\r\n"
                                       "The copy is kept here, to be opened with a program of your choice:\r\n%2")
                            .arg(storedName, shown(path)));
    return path;
}

std::optional<QString> viewQueried(QWidget* parent, const db::JetSql& query, const QString& column,
                                   const QString& nameColumn)
{
    db::Connection connection = common::openConnection();
    const db::Recordset rs = connection.openRecordset(query);
    if (rs.eof()) return std::nullopt;
    QString path;
    {
        common::BusyCursor busy;
        path = view(parent, rs, column, rs.text(nameColumn));
    }
    connection.close();
    return path;
}

void emptyScratchFolder(Scratch which, const QLoggingCategory& log)
{
    const QStringList folders = scratchFolders(which);
    if (const QString link = linkAmong(folders); !link.isEmpty()) {
        qCWarning(log).noquote() << QStringLiteral("The folder \"%1\" is a link to \"%2\": it is left as it is, "
                                                   "not emptied.")
                                        .arg(shown(link), shown(QFileInfo(link).symLinkTarget()));
        return;
    }
    for (const QString& path : folders)
        if (!QFileInfo(path).isDir()) return;
    // Only plain files and links are removed, a link as a link, never what
    // it leads to; a Windows shortcut is a plain file, whatever it leads to.
    // "temp" keeps its hidden files; in "Search" a hidden file is a scratch
    // copy like any other.
    const QDir::Filters kinds = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot
                                | (which == Scratch::Search ? QDir::Hidden : QDir::Filters());
    for (const QFileInfo& entry : QDir(folders.back()).entryInfoList(kinds)) {
        // The search's own folder stays in "temp", a link to one as well.
        if (which == Scratch::Temp && entry.fileName() == QLatin1String("Search") && entry.isSymbolicLink()) continue;
        if (entry.isSymbolicLink() || entry.isShortcut() || entry.isFile()) QFile::remove(entry.filePath());
    }
}

} // namespace storedfiles
