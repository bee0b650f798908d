#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QLoggingCategory;
class QWidget;

namespace db {
class Connection;
class JetSql;
class Recordset;
}

// Files kept inside the database: each is one long binary value holding the
// file's bytes exactly (no header, no name inside), and its name is kept in
// the row's own name column. Every window that stores, saves or opens such a
// file goes through here.
//
// Files are streamed in and out in pieces, so a stored file is never held
// whole in memory, whatever its size.
//
// Every failure is thrown as db::Error with a plain description for the user.
namespace storedfiles {

// "temp" under the program's folder, where copies are written for viewing,
// and its subfolder "Search", where the content search writes its scratch
// copies. Each is created when it is missing.
QString tempFolder();
QString searchFolder();

// The name a stored file is known by: the file's own name without its
// folder, as the directory lists it, letter case and extension kept.
QString storedName(const QString& filePath);

// A stored name reduced to one plain file name that is safe inside a folder
// of ours: folder parts and ".." are dropped, characters that a file system
// refuses are replaced, and the result is never empty.
QString plainFileName(const QString& storedName);

// Where the copy of a stored name goes inside `folder`.
QString copyPath(const QString& folder, const QString& storedName);

// Where a copy of a stored name goes inside `folder` when it must not take
// the place of anything: its copy path while nothing is there, otherwise
// the first free "name (2).ext", "name (3).ext", ...: the copy steps aside
// from a file, a folder, a link (one that leads nowhere too) or a shortcut.
// A name that steps aside keeps its extension; its stem is shortened as far
// as the whole name must be to fit the file system's limit (255 bytes).
// The search's scratch copies always go so, and so do the copies for
// viewing in a "temp" that is a link: such a folder leads to a folder of
// the user's, and what stands there is not the program's to replace.
QString freeCopyPath(const QString& folder, const QString& storedName);

// Makes the file's bytes the value of `column` in the recordset's pending
// row (begun with addNew()); they are read when the caller's update()
// writes the row. A missing file, a folder or an unreadable file is refused
// at once, before anything is written.
void upload(db::Recordset& recordset, const QString& column, const QString& filePath);

// How the highest stored version of a name is found: a statement of the
// program's own (values bound to its `?` marks) whose one value is that
// version, NULL when the name has none. Names compare as the program
// compares them without regard to case (db::folded), so "Émile.doc" and
// "émile.doc" are one name and count their versions together.
struct HighestVersion {
    QString sql;
    QVariantList values;
};

// The highest version of an attachment's name, over every owner (members
// and client records alike), so that a number is never given twice.
HighestVersion highestAttachmentVersion(const QString& name);

// Stores the file as a new row of `table` (a recordset on the whole table,
// open on `connection`) with the next version of its name: the version that
// `highest` finds, plus one, or 1 when there is none. `fill` sets the row's
// other columns, `versionColumn` is where the version goes. The version is
// read and the row written in one transaction, so that no other upload can
// take the same number in between; a failure writes nothing.
void storeVersion(db::Connection& connection, db::Recordset& table, const QString& column, const QString& filePath,
                  const HighestVersion& highest, const QString& versionColumn,
                  const std::function<void(db::Recordset&)>& fill);

// Writes the value of `column` in the recordset's current row to
// `targetPath`, which then holds exactly those bytes. The file is written
// beside the target and put in its place only when complete: a failure,
// whatever the file's size, says why, leaves an existing file as it was and
// no half-written file behind.
//
// This and downloadScratch() refuse a target that is the program's own
// database or one of its journals, before anything is written. The check
// looks where the write lands, however the path is spelled: every link at
// the end of the path followed in turn (relative ones from the link's own
// folder), and links to folders on the way, whether a file is there yet or
// not. The copy is written there, so a link stays a link and the file it
// leads to is replaced. A Windows shortcut (.lnk) is no link: the file
// system would replace it as a file, but the writer would follow it, so a
// shortcut at the target is refused.
void download(const db::Recordset& recordset, const QString& column, const QString& targetPath);

// Writes the value as download() does, but straight into `targetPath`, for
// a scratch copy that is read once and deleted: the file is made new, never
// written over one that is there (see freeCopyPath()), and nothing is forced
// to disk. Each piece is handed to `written` once it is in the file, so
// that the caller can read the copy while it is made instead of reading it
// back. A failure leaves no file of its own behind.
void downloadScratch(const db::Recordset& recordset, const QString& column, const QString& targetPath,
                     const std::function<void(QByteArrayView)>& written);

// Writes the value into "temp" under the stored name (made plain) and asks
// the desktop to open that copy with its associated program. The copy takes
// the place of an earlier copy there, a plain file; it steps aside
// (freeCopyPath()) from a folder or a link standing there, so that it
// never writes through a link, and, in a "temp" that is a link, from
// whatever stands there. Returns the copy's path. When no program opens it,
// the copy stays and the error says where it is.
QString view(QWidget* parent, const db::Recordset& recordset, const QString& column, const QString& storedName);

// The same for the row that `query` selects, read on a connection of its
// own, under the stored name in its column `nameColumn`. Returns the copy's
// path, or nothing when the query selects no row: the row is gone.
std::optional<QString> viewQueried(QWidget* parent, const db::JetSql& query, const QString& column,
                                   const QString& nameColumn);

// The program's scratch folders: "temp", where the copies for viewing go,
// and "temp/Search", where the content search makes its own.
enum class Scratch { Temp, Search };

// Deletes the copies in a scratch folder: plain files, and links, each
// removed as a link (what it leads to stays as it is). Subfolders stay, and
// so do what is neither file nor link and, in "temp", hidden files; a file
// that cannot be deleted (open in another program) is left without a word.
// A scratch folder that is itself a link (or lies in a "temp" that is one)
// leads out of the program's folder: it is left as it is, and the log says
// so under `log`.
//
// The program empties "temp" when it ends, and "temp/Search" when it starts
// and before each content search: a search ended from outside (the program
// killed) leaves its copy behind.
void emptyScratchFolder(Scratch which, const QLoggingCategory& log);

} // namespace storedfiles
