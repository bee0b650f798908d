/*
 * Builds the attachment search window, fills its member and file-type lists when it loads, and
 * turns the chosen options into a query that "Find" runs. Sizes and places are given in twips,
 * relative to each control's frame. In summary mode the query's rows are listed directly. In
 * content mode ClsBinaryFunctions reads the files the query lets through and returns those holding
 * the phrase, along with any it could not read. Member keys are kept in m_memberKeys in the same
 * order as the entries of lstSearchClient, so an index chosen in the list picks its key. Database
 * failures inside the handlers reach the user through inPlainWords.
 */
#include "members/frmFindInfo.h"

#include "common/BusyCursor.h"
#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/ListTabs.h"
#include "common/StoredFiles.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "members/ClsBinaryFunctions.h"
#include "members/Log.h"
#include "members/Statements.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QRadioButton>

using namespace common::controls;

namespace {

// Option `index` of a group, placed in its frame (twips).
QRadioButton* option(QWidget* frame, const char* group, int index, const QString& caption, double left, double top,
                     double width, double height)
{
    auto* o = new QRadioButton(caption, frame);
    // The option's object name is "<group>_<index>", for example "optSearchClient_2", so each
    // option of a group can be found by its index.
    o->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(group)).arg(index));
    platform::placeTwips(o, left, top, width, height);
    return o;
}

// A handler body of this window, as its guard runs it. The database's own
// words for a failure ("no such rowid: 3") tell the user nothing: the log
// keeps them, and the user is told in plain words what could not be read.
std::function<void()> inPlainWords(std::function<void()> body)
{
    // The body is moved into the returned closure, so the wrapper can be handed to
    // platform::guarded in place of the body itself.
    return [body = std::move(body)] {
        try {
            body();
        } catch (const db::Error& e) {
            // An error that does not carry the database's own wording already speaks to the user,
            // so it is rethrown unchanged; `throw;` passes on the original object.
            if (!e.databaseWording()) throw;
            qCInfo(lcMembers).noquote() << "The database reported:" << e.message();
            // The replacement error is what the guard shows; the database's message survives only
            // in the log line above.
            throw db::Error(QStringLiteral("The database could not be read. It may be damaged, or have been changed "
                                           "by another program."));
        }
    };
}

// The message after a search that could not read some of the files it was
// to look into: which ones, at most ten by name, and why the first could not.
QString unreadText(const std::vector<ClsBinaryFunctions::UnreadFile>& files)
{
    constexpr std::size_t kNamed = 10;
    QStringList lines;
    lines << (files.size() == 1 ? QStringLiteral("The search could not read this file, so it cannot say whether it "
                                                 "holds the phrase:")
                                : QStringLiteral("The search could not read these files, so it cannot say whether "
                                                 "they hold the phrase:"));
    // Names at most kNamed files. With 13 unread files, the first 10 get a line each and the line
    // after them reads "and 3 more.".
    for (std::size_t i = 0; i < std::min(files.size(), kNamed); ++i) {
        const ClsBinaryFunctions::UnreadFile& file = files[i];
        const QString name = QStringLiteral("\"%1\"").arg(file.name);
        // A file with no version is shown by its quoted name only; otherwise the version follows,
        // as in "\"a.doc\" (version 2)".
        lines << (file.version.isNull() ? name : QStringLiteral("%1 (version %2)").arg(name, file.version.toString()));
    }
    if (files.size() > kNamed) lines << QStringLiteral("and %1 more.").arg(files.size() - kNamed);
    // Requires at least one file, because the reason is taken from the first. cmdSearch_Click
    // calls this only when the list is not empty.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + files.front().reason;
}

} // namespace

frmFindInfo::frmFindInfo(QWidget* parent) : common::ChildForm(parent)
{
    setObjectName(QStringLiteral("frmFindInfo"));
    setWindowTitle(QStringLiteral("Corvane Search"));
    // The window keeps one size: its outer size is 5775 x 9360 twips.
    setSizeTwips(5775, 9360, Measure::Outside, Sizing::Fixed);

    Frame1 = frame(this, QStringLiteral("Frame1"), QStringLiteral("Search Parameters"));
    platform::placeTwips(Frame1, 120, 0, 5415, 5295);

    frmSearchString = frame(Frame1, QStringLiteral("frmSearchString"), QStringLiteral("Search Phrase"));
    platform::placeTwips(frmSearchString, 240, 240, 4935, 735);
    lblSearchString = label(frmSearchString, QStringLiteral("lblSearchString"), QStringLiteral("Search Phrase"));
    platform::placeTwips(lblSearchString, 120, 300, 1095, 255);
    txtSearchString = textBox(frmSearchString, QStringLiteral("txtSearchString"));
    platform::placeTwips(txtSearchString, 1440, 240, 2895, 375);
    lblSearchString->setBuddy(txtSearchString);

    frmSearchContent = frame(Frame1, QStringLiteral("frmSearchContent"), QStringLiteral("Search Content"));
    platform::placeTwips(frmSearchContent, 240, 1080, 2415, 1095);
    optSearchSummary[0] = option(frmSearchContent, "optSearchSummary", 0, QStringLiteral("Summary"),
                                 240, 360, 1455, 255);
    optSearchSummary[1] = option(frmSearchContent, "optSearchSummary", 1, QStringLiteral("Content"),
                                 240, 720, 1455, 255);
    optSearchSummary[0]->setChecked(true);

    frmSearchMatch = frame(Frame1, QStringLiteral("frmSearchMatch"), QStringLiteral("Search Match Type"));
    platform::placeTwips(frmSearchMatch, 2760, 1080, 2415, 1095);
    optSearchExactPhrase[0] = option(frmSearchMatch, "optSearchExactPhrase", 0, QStringLiteral("Exact Phrase"),
                                     240, 360, 1455, 255);
    optSearchExactPhrase[1] = option(frmSearchMatch, "optSearchExactPhrase", 1, QStringLiteral("Contains"),
                                     240, 720, 1335, 255);
    optSearchExactPhrase[1]->setChecked(true);

    frmSearchClient = frame(Frame1, QStringLiteral("frmSearchClient"), QStringLiteral("Search Client"));
    platform::placeTwips(frmSearchClient, 240, 2280, 2415, 1935);
    optSearchClient[0] = option(frmSearchClient, "optSearchClient", 0, QStringLiteral("Search All Members"),
                                240, 360, 1935, 255);
    optSearchClient[1] = option(frmSearchClient, "optSearchClient", 1, QStringLiteral("Search Current Member"),
                                240, 720, 2115, 255);
    optSearchClient[2] = option(frmSearchClient, "optSearchClient", 2, QStringLiteral("Specify Member"),
                                240, 1080, 2055, 255);
    // "Search Current Member" starts selected; load() switches to "Search All Members" when no
    // MemberId was given.
    optSearchClient[1]->setChecked(true);
    lstSearchClient = oneLineList(frmSearchClient, QStringLiteral("lstSearchClient"), {});
    platform::placeTwips(lstSearchClient, 240, 1440, 2055, 315);
    // The member list stays disabled until "Specify Member" is clicked (optSearchClient_Click with
    // index 2).
    lstSearchClient->setEnabled(false);
    // Long names show whole in the open list.
    lstSearchClient->view()->setTextElideMode(Qt::ElideNone);
    lstSearchClient->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    frmSearchVersion = frame(Frame1, QStringLiteral("frmSearchVersion"), QStringLiteral("Search Version"));
    platform::placeTwips(frmSearchVersion, 2760, 2280, 2415, 1935);
    optSearchVersion[0] = option(frmSearchVersion, "optSearchVersion", 0, QStringLiteral("All Versions"),
                                 240, 360, 1815, 255);
    optSearchVersion[1] = option(frmSearchVersion, "optSearchVersion", 1, QStringLiteral("Specify Version"),
                                 240, 600, 1455, 495);
    optSearchVersion[0]->setChecked(true);
    txtSpecifyVersion = textBox(frmSearchVersion, QStringLiteral("txtSpecifyVersion"));
    platform::placeTwips(txtSpecifyVersion, 240, 1080, 1935, 285);
    // The version box opens only with "Specify Version" (optSearchVersion_Click with index 1).
    txtSpecifyVersion->setEnabled(false);

    frmSearchFileTYpe = frame(Frame1, QStringLiteral("frmSearchFileTYpe"), QStringLiteral("Search File Type"));
    platform::placeTwips(frmSearchFileTYpe, 240, 4320, 2415, 855);
    lstSearchFileType = oneLineList(frmSearchFileTYpe, QStringLiteral("lstSearchFileType"), {});
    platform::placeTwips(lstSearchFileType, 240, 360, 2055, 315);

    frmSearchCategory = frame(Frame1, QStringLiteral("frmSearchCategory"), QStringLiteral("Search Category"));
    platform::placeTwips(frmSearchCategory, 2760, 4320, 2415, 855);
    lstSearchCategory = listBox(frmSearchCategory, QStringLiteral("lstSearchCategory"));
    platform::placeTwips(lstSearchCategory, 240, 360, 2055, 255);

    lstViewResults = reportList(this, QStringLiteral("lstViewResults"));
    platform::placeTwips(lstViewResults, 120, 5400, 5415, 2895);

    cmdSearch = button(this, QStringLiteral("cmdSearch"), QStringLiteral("Find"));
    platform::placeTwips(cmdSearch, 120, 8400, 2655, 375);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    platform::placeTwips(cmdCancel, 2880, 8400, 2655, 375);

    // One-line boxes get the height this desktop's style needs, growing
    // downwards inside their frames.
    for (QWidget* box : std::initializer_list<QWidget*>{txtSearchString, lstSearchClient, txtSpecifyVersion,
                                                        lstSearchFileType}) {
        // A box's height only grows, to the style's size hint; it never becomes shorter than its
        // placed height.
        box->resize(box->width(), std::max(box->height(), box->sizeHint().height()));
    }
    fitCaptions(this);

    // Each lambda captures its index, so one handler per group learns which option was clicked.
    // The match-type options get no handler: searchQuery reads their state directly.
    for (int i = 0; i < int(optSearchSummary.size()); ++i)
        connect(optSearchSummary[i], &QRadioButton::clicked, this, [this, i] { optSearchSummary_Click(i); });
    for (int i = 0; i < int(optSearchClient.size()); ++i)
        connect(optSearchClient[i], &QRadioButton::clicked, this, [this, i] { optSearchClient_Click(i); });
    for (int i = 0; i < int(optSearchVersion.size()); ++i)
        connect(optSearchVersion[i], &QRadioButton::clicked, this, [this, i] { optSearchVersion_Click(i); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmFindInfo::cmdSearch_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFindInfo::closeForm);
    connect(lstViewResults, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { lstViewResults_DblClick(row); });
}

frmFindInfo::~frmFindInfo() = default;

// ---------------------------------------------------------------- load

void frmFindInfo::load()
{
    // setChecked does not emit clicked, so optSearchClient_Click is not called here; the member
    // list stays disabled, which matches the "all members" choice.
    if (MemberId.isEmpty()) {
        optSearchClient[1]->setEnabled(false);
        optSearchClient[0]->setChecked(true);
    }
    // "All" is the first entry and starts selected; searchQuery reads that text as "no file-type
    // filter".
    lstSearchFileType->addItem(QStringLiteral("All"));
    lstSearchFileType->setCurrentIndex(0);
    // Each list loads under its own guard, so a failure in one still lets the other fill.
    platform::guarded(this, lcMembers(), QStringLiteral("The list of members could not be loaded."),
                      [this] { loadMembers(); });
    platform::guarded(this, lcMembers(), QStringLiteral("The list of file types could not be loaded."),
                      [this] { loadFileTypes(); });
}

void frmFindInfo::loadMembers()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::kMemberNames);
    QStringList entries;
    // Each entry gets its key appended in the same pass, so entry i of lstSearchClient has its key
    // at m_memberKeys[i].
    for (; !rs.eof(); rs.moveNext()) {
        entries << rs.text(QStringLiteral("first")) + QStringLiteral("  ") + rs.text(QStringLiteral("Middle"))
                       + QStringLiteral("  ") + rs.text(QStringLiteral("last"));
        m_memberKeys << rs.text(QStringLiteral("id"));
    }
    lstSearchClient->addItems(entries);
    // No member starts chosen. With "Specify Member" and nothing picked, searchQuery gives nothing
    // and the search asks for a client.
    lstSearchClient->setCurrentIndex(-1);
    rs.close();
    data.DbClose();
}

void frmFindInfo::loadFileTypes()
{
    CLsDataBaseConnection data;
    db::Recordset rs = data.CreateRecordset(members::statements::kAttachmentTypes);
    // Rows whose extension is null add no entry.
    for (; !rs.eof(); rs.moveNext())
        if (!rs.isNull(QStringLiteral("AttachmentExtension")))
            lstSearchFileType->addItem(rs.text(QStringLiteral("AttachmentExtension")));
    rs.close();
    data.DbClose();
}

// ---------------------------------------------------------------- options

void frmFindInfo::optSearchClient_Click(int index) { lstSearchClient->setEnabled(index == 2); }

void frmFindInfo::optSearchSummary_Click(int index)
{
    // The content scan finds the phrase anywhere: no exact match there.
    if (index == 1) {
        optSearchExactPhrase[0]->setEnabled(false);
        optSearchExactPhrase[1]->setChecked(true);
    } else {
        optSearchExactPhrase[0]->setEnabled(true);
    }
}

void frmFindInfo::optSearchVersion_Click(int index) { txtSpecifyVersion->setEnabled(index == 1); }

bool frmFindInfo::contentMode() const { return optSearchSummary[1]->isChecked(); }

// ---------------------------------------------------------------- find

std::optional<db::JetSql> frmFindInfo::searchQuery() const
{
    using Search = members::statements::AttachmentSearch;
    Search search;
    // Content mode maps to Summary::Any whatever match type is shown; otherwise "Exact Phrase"
    // gives Is and "Contains" gives Holds.
    search.summary = contentMode()                         ? Search::Summary::Any
                     : optSearchExactPhrase[0]->isChecked() ? Search::Summary::Is
                                                            : Search::Summary::Holds;
    search.phrase = txtSearchString->text();
    if (optSearchClient[1]->isChecked()) {
        // The key text goes through db::wholeNumber before conversion. A refusal there leaves
        // searchQuery as an exception, which cmdSearch_Click catches to clear the results.
        search.member = db::wholeNumber(MemberId, QStringLiteral("The member key")).toLongLong();
    } else if (optSearchClient[2]->isChecked()) {
        const int chosen = lstSearchClient->currentIndex();
        // An index of -1 (nothing chosen) or one past the keys gives no query, which the caller
        // reports as "Please select a client".
        if (chosen < 0 || chosen >= m_memberKeys.size()) return std::nullopt;
        search.member = db::wholeNumber(m_memberKeys[chosen], QStringLiteral("The member key")).toLongLong();
    }
    // Any entry other than "All" filters by that extension; "All Versions" leaves the version
    // empty, so every version passes.
    if (lstSearchFileType->currentText() != QLatin1String("All")) search.fileType = lstSearchFileType->currentText();
    if (optSearchVersion[1]->isChecked())
        search.version = db::wholeNumber(txtSpecifyVersion->text(), QStringLiteral("The version")).toLongLong();
    return members::statements::attachmentSearch(search);
}

void frmFindInfo::cmdSearch_Click()
{
    // Declared outside the guarded body so that the warning about unread files can be shown after
    // the guard has finished. It is filled only when a content search completes.
    std::vector<ClsBinaryFunctions::UnreadFile> unread;
    platform::guarded(this, lcMembers(), QStringLiteral("The search could not be completed."), inPlainWords([&] {
        const bool content = contentMode();
        // What was typed and chosen is checked before anything is asked; a
        // search it refuses leaves no earlier answer listed as if it were
        // this one's.
        std::optional<db::JetSql> sql;
        try {
            sql = searchQuery();
        } catch (...) {
            prepareResults();
            throw;
        }
        if (!sql) {
            prepareResults();
            platform::message(this, QStringLiteral("Please select a client"), QStringLiteral("Error"),
                              platform::Buttons::Ok, platform::Icon::Critical);
            return;
        }
        // Answering anything but Yes returns before prepareResults, so the earlier results stay
        // listed.
        if (content
            && platform::message(this,
                                 QStringLiteral("Warning this operation could take some time to complete.\r\n"
                                                "Do you want to continue"),
                                 QStringLiteral("Tessary Content Search Warning"), platform::Buttons::YesNo,
                                 platform::Icon::None)
                   != platform::Answer::Yes)
            return;
        // From here the earlier results are gone: a search that fails
        // leaves the list empty rather than looking current.
        prepareResults();
        if (content) {
            ClsBinaryFunctions search;
            db::Recordset found;
            {
                // The busy cursor lasts only for the file scan; it is restored before the rows are
                // listed.
                common::BusyCursor busy;
                found = search.cmdOpendb(txtSearchString->text(), *sql);
            }
            // The scan's recordset names its columns DocumentId, DocumentName and Version, while
            // the summary query uses the Attachments column names.
            showResults(found, QStringLiteral("DocumentId"), QStringLiteral("DocumentName"), QStringLiteral("Version"));
            // The files the scan could not read are collected only after the rows it found are
            // listed.
            unread = search.unreadFiles();
        } else {
            CLsDataBaseConnection data;
            db::Recordset rs = data.CreateRecordset(*sql);
            showResults(rs, QStringLiteral("AttachmentsId"), QStringLiteral("AttachmentsName"),
                        QStringLiteral("AttachmentVersion"));
            rs.close();
            data.DbClose();
        }
    }));
    // Every other file found is listed; those the search could not read are
    // named once it is done.
    if (!unread.empty()) platform::warn(this, unreadText(unread));
}

void frmFindInfo::prepareResults()
{
    lstViewResults->clear();
    setColumns(lstViewResults, {QStringLiteral("File Id"), QStringLiteral("File Name"), QStringLiteral("File Version")});
}

void frmFindInfo::showResults(db::Recordset& rows, const QString& id, const QString& name, const QString& version)
{
    // Starts from the first row wherever the recordset was handed over; an empty one is left
    // alone, and the loop adds nothing.
    if (rows.recordCount() > 0) rows.moveFirst();
    for (; !rows.eof(); rows.moveNext()) {
        QTreeWidgetItem* row = addRow(lstViewResults, {});
        // A null field leaves its cell empty rather than writing any text.
        if (!rows.isNull(id)) row->setText(0, rows.text(id));
        if (!rows.isNull(name)) row->setText(1, rows.text(name));
        if (!rows.isNull(version)) row->setText(2, rows.text(version));
    }
    common::tabs::fitColumns(lstViewResults);
}

void frmFindInfo::lstViewResults_DblClick(QTreeWidgetItem* row)
{
    bool gone = false;
    platform::guarded(this, lcMembers(), QStringLiteral("The file could not be opened."), inPlainWords([&] {
        // The key is read from the row's first column. An empty cell, from a null id, is refused
        // by db::wholeNumber and reported by the guard, and the row stays.
        const qint64 file = db::wholeNumber(row->text(0), QStringLiteral("The file id")).toLongLong();
        // viewQueried returns false when the query no longer yields the file; only then is the row
        // treated as gone. If the guard catches an error, `gone` stays false.
        gone = !storedfiles::viewQueried(this, members::statements::attachment(file), QStringLiteral("Attachments"),
                                         QStringLiteral("AttachmentsName"));
    }));
    if (!gone) return;
    // The answer no longer holds that file: it leaves the list, which
    // otherwise stays as the search found it.
    delete row;
    platform::warn(this, common::tabs::rowsGoneText(1, QStringLiteral("file"), QString(), false)
                             + QStringLiteral(" It has been taken off the list."));
}
