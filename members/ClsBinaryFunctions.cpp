#include "members/ClsBinaryFunctions.h"

#include "common/CLsDataBaseConnection.h"
#include "common/Database.h"
#include "common/StoredFiles.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "members/ContentScan.h"
#include "members/Statements.h"
#include "members/Log.h"
#include "platform/Guard.h"

#include <QFile>

namespace {

const QString kStoredFile = QStringLiteral("Attachments");

// Deletes the scratch copy however the scan of it ends.
class ScratchCopy {
public:
    explicit ScratchCopy(const QString& path) : m_path(path) {}
    ~ScratchCopy() { QFile::remove(m_path); }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

private:
    QString m_path;
};

} // namespace

bool ClsBinaryFunctions::UpLoadBinary(const QString& fileName, const QString& path, db::Recordset& recordset,
                                      bool& newVersion, const QString& recordKey, const QString& description)
{
    // The highest stored version, so that a number is never given twice,
    // also after a version has been deleted.
    db::Connection versions = common::openConnection();
    const storedfiles::HighestVersion query = storedfiles::highestAttachmentVersion(fileName);
    const QVariant highest = versions.query(query.sql, query.values).value(0);
    versions.close();
    const bool stored = !highest.isNull();
    const qint64 version = stored ? highest.toLongLong() + 1 : 1;

    recordset.addNew();
    try {
        recordset.setValue(QStringLiteral("PersonalInformationId"),
                           db::wholeNumber(recordKey, QStringLiteral("The record key")).toLongLong());
        recordset.setValue(QStringLiteral("AttachmentsName"), fileName);
        storedfiles::upload(recordset, kStoredFile, path);
        recordset.setValue(QStringLiteral("AttachmentVersion"), version);
        recordset.setValue(QStringLiteral("AttachmentDescription"), description);
        recordset.update();
    } catch (...) {
        recordset.cancelUpdate();
        throw;
    }
    newVersion = stored;
    return true;
}

bool ClsBinaryFunctions::DownLoadDoc(const db::Recordset& recordset, const QString& fileName)
{
    try {
        storedfiles::download(recordset, kStoredFile, fileName);
        return true;
    } catch (...) {
        // The caller learns only that it failed; the log keeps why.
        qCWarning(lcMembers).noquote() << "A stored file was not written:" << platform::describeCurrentException();
        return false;
    }
}

void ClsBinaryFunctions::ViewDocument(const QString& attachmentsId)
{
    db::Connection connection = common::openConnection();
    db::Recordset rs = connection.openRecordset(members::statements::attachment(
        db::wholeNumber(attachmentsId, QStringLiteral("The attachment's key")).toLongLong()));
    storedfiles::view(nullptr, rs, kStoredFile, rs.eof() ? QString() : rs.text(QStringLiteral("AttachmentsName")));
    connection.close();
}

db::Recordset ClsBinaryFunctions::cmdOpendb(const QString& phrase, const db::JetSql& sql)
{
    db::Recordset found = db::Recordset::inMemory();
    found.appendField(QStringLiteral("DocumentId"), db::FieldType::Integer);
    found.appendField(QStringLiteral("DocumentName"), db::FieldType::Text);
    found.appendField(QStringLiteral("Version"), db::FieldType::Integer);
    m_unread.clear();

    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(sql);
    Text2Text = phrase;
    Check1Value = 0;
    const QString folder = storedfiles::searchFolder();
    storedfiles::emptyScratchFolder(storedfiles::Scratch::Search, lcMembers());
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant id = rs.value(QStringLiteral("AttachmentsId"));
        const QString name = rs.text(QStringLiteral("AttachmentsName"));
        // One scratch copy at a time, made new: under the stored name made
        // plain while nothing stands there, beside it otherwise, never in
        // the place of a file, folder or link the search did not make.
        m_path = storedfiles::freeCopyPath(folder, name);
        if (beforeReading) beforeReading(id);
        bool hit = false;
        try {
            hit = SearchFile(rs);
        } catch (const db::BusyError&) {
            // Every file after it would wait as long again: the search stops.
            throw;
        } catch (const db::Error& e) {
            // The query's rows are a snapshot: the file may have been deleted
            // since. Such a file is not the answer's; any other is named.
            qCInfo(lcMembers).noquote()
                << QStringLiteral("The search could not read the stored file %1: %2").arg(id.toString(), e.message());
            if (!stillStored(id)) continue;
            m_unread.push_back({id, name, rs.value(QStringLiteral("AttachmentVersion")),
                                e.databaseWording() ? QStringLiteral("The database could not give the stored file.")
                                                    : e.message()});
            continue;
        }
        if (hit) {
            found.addNew();
            found.setValue(QStringLiteral("DocumentId"), id);
            found.setValue(QStringLiteral("DocumentName"), rs.value(QStringLiteral("AttachmentsName")));
            found.setValue(QStringLiteral("Version"), rs.value(QStringLiteral("AttachmentVersion")));
            found.update();
        }
    }
    return found;
}

bool ClsBinaryFunctions::stillStored(const QVariant& attachmentsId) const
{
    try {
        db::Connection connection = common::openConnection();
        const bool stored =
            connection.countRows(members::statements::attachment(attachmentsId.toLongLong())) > 0;
        connection.close();
        return stored;
    } catch (...) {
        // Not known to be gone: it counts as a file that could not be read.
        qCInfo(lcMembers).noquote() << QStringLiteral("Whether the stored file %1 is still there could not be read: %2")
                                           .arg(attachmentsId.toString(), platform::describeCurrentException());
        return true;
    }
}

bool ClsBinaryFunctions::SearchFile(const db::Recordset& row)
{
    PrepareSearchText();
    members::contentscan::Scanner scanner(m_prepared, Check1Value != 1);
    storedfiles::downloadScratch(row, kStoredFile, m_path, [&scanner](QByteArrayView piece) { scanner.feed(piece); });
    // The copy is the search's own once written: it goes once read.
    const ScratchCopy scratch(m_path);
    m_hit = scanner.found();
    return m_hit;
}

void ClsBinaryFunctions::PrepareSearchText()
{
    qsizetype first = 0;
    qsizetype last = Text2Text.size();
    while (first < last && Text2Text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && Text2Text.at(last - 1) == QLatin1Char(' ')) --last;
    QString prepared = Text2Text.mid(first, last - first);
    if (prepared.size() > 2 && prepared.startsWith(QLatin1Char('"')) && prepared.endsWith(QLatin1Char('"')))
        prepared = prepared.mid(1, prepared.size() - 2);
    // The scan looks for it in every encoding a file may hold it in.
    m_prepared = prepared;
}
