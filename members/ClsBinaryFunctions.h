#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace db {
class JetSql;
class Recordset;
}

// The content search over stored attachments: cmdOpendb writes each stored
// file that a query returns to a scratch copy in "temp/Search", looks for a
// phrase in it without regard to case, deletes it, and gives back the files
// that hold the phrase.
//
// The search window makes one instance per search and calls cmdOpendb once.
class ClsBinaryFunctions {
public:
    // A queried file that the search could not copy or read, so that it
    // cannot say whether the file holds the phrase.
    struct UnreadFile {
        QVariant id;      // AttachmentsId
        QString name;     // AttachmentsName
        QVariant version; // AttachmentVersion
        // Why, in words for the user: never the database's own.
        QString reason;
    };

    // The phrase as handed to cmdOpendb.
    QString Text2Text;
    // 1 looks for the phrase with regard to case; cmdOpendb sets it to 0.
    qint16 Check1Value = 0;
    // Not read or written by the program.
    QString PersonalInformationId;

    // Stores the file at `path` as a new row of `recordset` (opened on the
    // whole Attachments table) under `fileName`, for the record `recordKey`,
    // with `description` as its summary. Its version is the highest stored
    // version of the name plus 1 (1 for a new name); `newVersion` tells
    // whether the name was stored before. Returns true once the row is
    // written; a failure is thrown.
    bool UpLoadBinary(const QString& fileName, const QString& path, db::Recordset& recordset, bool& newVersion,
                      const QString& recordKey, const QString& description);

    // Writes the stored file of the recordset's current row to `fileName`;
    // false when that failed.
    bool DownLoadDoc(const db::Recordset& recordset, const QString& fileName);

    // The content search. `sql` selects whole rows of Attachments. Returns a
    // recordset that belongs to no database, with the columns DocumentId
    // (AttachmentsId), DocumentName (AttachmentsName) and Version
    // (AttachmentVersion) and one row per file that holds the phrase, in the
    // query's order, standing on its last row.
    //
    // One file does not stop the search: a file deleted meanwhile (by
    // another window or program) is passed over, and a file that cannot be
    // copied or read is passed over and kept in unreadFiles(); the log says
    // why of each. A failure of the search as a whole (the query, the
    // folder, a busy database) is thrown.
    //
    // "temp/Search" is created when missing; it holds one scratch copy at a
    // time, and none once the search has ended, however it ended.
    db::Recordset cmdOpendb(const QString& phrase, const db::JetSql& sql);

    // The files the last cmdOpendb could not read, in the query's order.
    const std::vector<UnreadFile>& unreadFiles() const { return m_unread; }

    // Called with each queried file's AttachmentsId just before the file is
    // read; the program leaves it empty. It is the moment at which another
    // window or program may delete the file, and tests do so there.
    std::function<void(const QVariant& attachmentsId)> beforeReading;

    // Opens the stored file with this AttachmentsId as a viewed copy in "temp".
    void ViewDocument(const QString& attachmentsId);

private:
    // Writes the row's stored file to the scratch copy at m_path and scans
    // each piece as it goes into the file, so that the copy is never read
    // back; true when it holds the prepared text.
    bool SearchFile(const db::Recordset& row);
    // Text2Text without its enclosing blanks, and without enclosing double
    // quotes when it is longer than two characters.
    void PrepareSearchText();

    // Whether the file with this AttachmentsId is still stored.
    bool stillStored(const QVariant& attachmentsId) const;

    QString m_path;
    QString m_prepared;
    bool m_hit = false;
    std::vector<UnreadFile> m_unread;
};
