#include "records/RecordLayout.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

using testing_support::DbTest;
namespace layout = records::layout;

namespace {

// The layout tables of a database made from the schema script: the tab
// "Personal Information" (TabId 1) with First, Middle and Last Name.
class RecordLayoutTest : public DbTest {
protected:
    void SetUp() override { connection.open(env.databasePath()); }

    qint64 addTab(const QString& caption, int edit = 1)
    {
        return env.insert(QStringLiteral("TabInfo"), {{QStringLiteral("TabNam"), caption},
                                                      {QStringLiteral("TabDescription"), QString()},
                                                      {QStringLiteral("TabEdit"), edit}});
    }

    // A field ordered after every field stored so far.
    void addField(qint64 tab, const QString& name, int edit = 1)
    {
        env.exec(QStringLiteral("INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder, "
                                "fieldLeft, fieldTop, labelLeft, labelTop, fieldWidth, FieldEdit) SELECT %1, %2, '', "
                                "max(FieldDisplayOrder) + 1, '3240', '1540', '240', '1540', '2895', %3 FROM FieldInfo")
                     .arg(tab)
                     .arg(db::quoteText(name))
                     .arg(edit));
    }

    static QStringList captions(const layout::Layout& l)
    {
        QStringList out;
        for (const layout::Tab& tab : l.tabs) out << tab.caption;
        return out;
    }

    // "tab/field" for every field, in field order.
    static QStringList fields(const layout::Layout& l)
    {
        QStringList out;
        for (const layout::FieldSlot& slot : l.fields) out << slot.FldTabName + QLatin1Char('/') + slot.FldName;
        return out;
    }

    db::Connection connection;
};

// What the logging categories were given while this lives.
class LogCapture {
public:
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        lines() << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
    }
    QtMessageHandler m_previous = nullptr;
};

// ---------------------------------------------------------------- reading

TEST_F(RecordLayoutTest, TheRecordViewLeavesOutTabsAndFieldsItCannotHold)
{
    env.exec(QStringLiteral("CREATE TABLE Inventory (ItemId INTEGER PRIMARY KEY, Item TEXT)"));
    addField(1, QStringLiteral("Active"));
    const qint64 medical = addTab(QStringLiteral("Medical History"));
    for (const QString& name : {QStringLiteral("Blood Type"), QStringLiteral("PersonalInformationId"),
                                QStringLiteral("medicalhistoryid"), QStringLiteral("MedicalHistoryDate"),
                                QStringLiteral(u"Note\u200B"), QStringLiteral("rowid"), QStringLiteral("Active")})
        addField(medical, name);
    // Stored by another program: the designer's flags make no difference.
    for (const QString& caption :
         {QStringLiteral("sqlite_notes"), QStringLiteral("SecurityUserName"), QStringLiteral("inventory"),
          QStringLiteral("Conferences/Meetings"), QStringLiteral("tabinfo"), QStringLiteral(u"\uFEFFSecurity")})
        addField(addTab(caption, 0), QStringLiteral("Text"));
    // A second tab of one caption shares its table: it stays.
    addField(addTab(QStringLiteral("Medical History")), QStringLiteral("Diet"));
    env.exec(QStringLiteral("UPDATE FieldInfo SET fieldLeft = NULL WHERE FieldName = 'Diet'"));

    layout::Layout read;
    {
        LogCapture log;
        LogCapture::lines().clear();
        read = layout::readViewLayout(connection);
    }
    EXPECT_EQ(captions(read), (QStringList{QStringLiteral("Personal Information"), QStringLiteral("Medical History"),
                                           QStringLiteral("Medical History")}));
    EXPECT_EQ(fields(read), (QStringList{QStringLiteral("Personal Information/First Name"),
                                         QStringLiteral("Personal Information/Middle Name"),
                                         QStringLiteral("Personal Information/Last Name"),
                                         QStringLiteral("Medical History/Blood Type"),
                                         QStringLiteral("Medical History/Active"), QStringLiteral("Medical History/Diet")}));
    // A missing text is shown as empty.
    EXPECT_EQ(read.fields.back().FldLeft, QString());
    EXPECT_EQ(read.fields.back().FldWidth, QStringLiteral("2895"));
    // Each one left out is logged, under the records category.
    const QStringList logged = LogCapture::lines();
    EXPECT_EQ(logged.size(), 12) << logged.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : logged) EXPECT_TRUE(line.startsWith(QStringLiteral("corvane.records: "))) << line.toStdString();
    for (const char* name : {"sqlite_notes", "SecurityUserName", "inventory", "Conferences/Meetings", "tabinfo",
                             "PersonalInformationId", "medicalhistoryid", "MedicalHistoryDate", "rowid"})
        EXPECT_TRUE(logged.join(QLatin1Char('\n')).contains(QLatin1String(name))) << name;
}

} // namespace
