#pragma once

#include "common/ChildForm.h"

#include "db/Sql.h"

#include <QStringList>
#include <array>
#include <optional>

class QComboBox;
class QListWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Recordset;
}

// The attachment search. "Content" reads every stored file that the filters
// (member, file type, version) let through and lists those that hold the
// phrase; "Summary" lists the attachments whose summary is, or holds, the
// phrase. A double-click opens a listed file with its program.
//
// The option groups are arrays: the option of index i is named
// "<group>_<i>" (optSearchClient_2 is "Specify Member").
class frmFindInfo : public common::ChildForm {
    Q_OBJECT
public:
    explicit frmFindInfo(QWidget* parent = nullptr);
    ~frmFindInfo() override;

    // The member "Search Current Member" stands for; empty for none, which
    // leaves that choice disabled. Set by the opener before the window shows.
    QString MemberId;

    // The query that "Find" runs with the filters as they stand, in the
    // chosen mode. Nothing when "Specify Member" has no member chosen; a
    // typed version that is not a whole number is refused (InputError).
    std::optional<db::JetSql> searchQuery() const;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* frmSearchString = nullptr;
    QLabel* lblSearchString = nullptr;
    QLineEdit* txtSearchString = nullptr;
    QGroupBox* frmSearchContent = nullptr;
    std::array<QRadioButton*, 2> optSearchSummary{};     // "Summary", "Content"
    QGroupBox* frmSearchMatch = nullptr;
    std::array<QRadioButton*, 2> optSearchExactPhrase{}; // "Exact Phrase", "Contains"
    QGroupBox* frmSearchClient = nullptr;
    std::array<QRadioButton*, 3> optSearchClient{};      // all, current, specified member
    QComboBox* lstSearchClient = nullptr;
    QGroupBox* frmSearchVersion = nullptr;
    std::array<QRadioButton*, 2> optSearchVersion{};     // "All Versions", "Specify Version"
    QLineEdit* txtSpecifyVersion = nullptr;
    QGroupBox* frmSearchFileTYpe = nullptr;
    QComboBox* lstSearchFileType = nullptr;
    QGroupBox* frmSearchCategory = nullptr;
    QListWidget* lstSearchCategory = nullptr;
    QTreeWidget* lstViewResults = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void load() override;

private:
    void loadMembers();
    void loadFileTypes();
    void optSearchClient_Click(int index);
    void optSearchSummary_Click(int index);
    void optSearchVersion_Click(int index);
    void cmdSearch_Click();
    void lstViewResults_DblClick(QTreeWidgetItem* row);

    bool contentMode() const;
    // Empties the result list and puts up its three headers.
    void prepareResults();
    // One list row per row of the result, from the given columns.
    void showResults(db::Recordset& rows, const QString& id, const QString& name, const QString& version);

    // MemberId of each entry of lstSearchClient, by index.
    QStringList m_memberKeys;
};
