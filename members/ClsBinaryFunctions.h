#pragma once

#include <QByteArray>
#include <QString>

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
    // "temp/Search" is created when missing; it holds one scratch copy at a
    // time, and none once the search has ended, however it ended.
    db::Recordset cmdOpendb(const QString& phrase, const db::JetSql& sql);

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

    QString m_path;
    QString m_prepared;
    bool m_hit = false;
};
