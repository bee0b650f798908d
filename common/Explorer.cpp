#include "common/Explorer.h"

#include "common/Artwork.h"
#include "common/BusyCursor.h"
#include "common/CLsDataBaseConnection.h"
#include "common/Controls.h"
#include "common/Database.h"
#include "common/Letters.h"
#include "common/ListTabs.h"
#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "platform/Desktop.h"
#include "platform/Guard.h"
#include "platform/Platform.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QResizeEvent>
#include <QSet>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace common::explorer {

namespace {

const QString kNodeKeyPrefix = QStringLiteral("ClientManager");

double toTwips(int pixels) { return platform::pixelsToTwips(pixels); }

// The size a pane was given by the design or the splitter, which
// keepPanesInside() never goes beyond.
constexpr char kGivenSize[] = "corvaneGivenSize";

void rememberSize(QWidget* pane) { pane->setProperty(kGivenSize, pane->size()); }

// ---------------------------------------------------------------- controls

// Builds the controls in their design places, the list allowing several
// selected rows. The toolbar and the status bar are docked: dockBars() keeps
// them along the window's top and bottom.
void buildPanes(Panes& p, QWidget* window, const Table& table)
{
    const QString noun = QString::fromUtf8(table.noun);
    const QString nouns = QString::fromUtf8(table.nouns);
    const QString deleteButton = QStringLiteral("Delete ") + noun;

    p.Toolbar1 = new QToolBar(window);
    p.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    p.Toolbar1->setMovable(false);
    p.Toolbar1->setFloatable(false);
    p.Toolbar1->setIconSize(QSize(16, 16));
    p.Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    platform::placeTwips(p.Toolbar1, 0, 0, table.size.width, 420);
    p.deleteButton = p.Toolbar1->addAction(common::artwork::deleteIcon(), deleteButton);
    p.deleteButton->setObjectName(deleteButton);
    p.deleteButton->setData(deleteButton);
    p.deleteButton->setToolTip(QStringLiteral("Delete the selected ") + nouns.toLower());

    p.LblMemberListing =
        controls::label(window, QStringLiteral("LblMemberListing"), nouns + QStringLiteral(" (Click to Refresh)"));
    platform::placeTwips(p.LblMemberListing, 60, 480, 2475, 375);
    p.LblMemberListing->setCursor(Qt::PointingHandCursor);
    p.LblMemberInformation =
        controls::label(window, QStringLiteral("LblMemberInformation"), noun + QStringLiteral(" Information"));
    platform::placeTwips(p.LblMemberInformation, 2595, 480, table.size.listWidth, 375);
    for (QLabel* caption : {p.LblMemberListing, p.LblMemberInformation}) {
        caption->setFrameShape(QFrame::StyledPanel);
        caption->setFrameShadow(QFrame::Sunken);
        caption->setIndent(4);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setTextFormat(Qt::PlainText);
    }

    p.TreClassView = new QTreeWidget(window);
    p.TreClassView->setObjectName(QStringLiteral("TreClassView"));
    p.TreClassView->setColumnCount(1);
    p.TreClassView->setHeaderHidden(true);
    p.TreClassView->setRootIsDecorated(false);
    p.TreClassView->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::placeTwips(p.TreClassView, 60, 900, 2475, 7215);

    p.Picture1 = new QFrame(window);
    p.Picture1->setObjectName(QStringLiteral("Picture1"));
    p.Picture1->setAutoFillBackground(true);
    p.Picture1->setBackgroundRole(QPalette::Mid);
    p.Picture1->setCursor(Qt::SizeHorCursor);
    platform::placeTwips(p.Picture1, 2580, 480, 30, 7635);

    p.LstStudenInformation = controls::reportList(window, QStringLiteral("LstStudenInformation"), true);
    platform::placeTwips(p.LstStudenInformation, 2595, 900, table.size.listWidth, 7215);
    p.LstStudenInformation->header()->setSectionsClickable(true);

    p.StatusBar1 = new KeyStatusBar(window);
    platform::placeTwips(p.StatusBar1, 0, table.size.height - 375, table.size.width, 375);
    for (QWidget* pane : {static_cast<QWidget*>(p.LblMemberInformation), static_cast<QWidget*>(p.TreClassView),
                          static_cast<QWidget*>(p.Picture1), static_cast<QWidget*>(p.LstStudenInformation)})
        rememberSize(pane);
}

void dockBars(const Panes& panes, QWidget* window)
{
    panes.Toolbar1->setGeometry(0, 0, window->width(), panes.Toolbar1->height());
    panes.StatusBar1->setGeometry(0, window->height() - panes.StatusBar1->height(), window->width(),
                                  panes.StatusBar1->height());
}

// Cuts the tree, the list, the bar between them and the label over the list
// back to the window where it is smaller than the size they were given.
void keepPanesInside(const Panes& panes, QWidget* window)
{
    // As far as the window holds them, the panes keep the size the design or
    // the splitter gave them; a window smaller than that cuts them back to
    // end above the status bar and inside its right edge, so that every row
    // and column stays within reach of their scroll bars.
    const int margin = platform::twipsToPixels(60);
    const int bottom = panes.StatusBar1->y() - margin;
    const int right = window->width() - margin;
    for (QWidget* pane : {static_cast<QWidget*>(panes.LblMemberInformation), static_cast<QWidget*>(panes.TreClassView),
                          static_cast<QWidget*>(panes.Picture1), static_cast<QWidget*>(panes.LstStudenInformation)}) {
        const QSize given = pane->property(kGivenSize).toSize();
        const int width = pane == panes.Picture1 ? given.width() : std::min(given.width(), right - pane->x());
        pane->resize(std::max(width, 1), std::max(std::min(given.height(), bottom - pane->y()), 1));
    }
}

// What an explorer does when the user acts on its controls.
struct Handlers {
    // A click on the label over the tree.
    std::function<void()> refresh;
    // A letter chosen: clicked, or reached with the keyboard (arrows,
    // paging, typing its first letters) or confirmed there with Enter.
    // Holding a key down chooses once, where it stops.
    std::function<void()> letterChosen;
    // The mouse moved over the splitter bar, `xTwips` from its left edge.
    std::function<void(Qt::MouseButtons buttons, double xTwips)> splitterMoved;
    std::function<void(int column)> headerClicked;
    // A key released in the list (not one of a held key's repeats).
    std::function<void(int key)> listKeyUp;
    std::function<void(QTreeWidgetItem* row)> rowDoubleClicked;
    // A toolbar button clicked, by its description.
    std::function<void(const QString& description)> buttonClicked;
};

QTreeWidgetItem* selectedNode(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Turns the mouse and key events of an explorer's controls into its handlers.
class PaneEvents : public QObject {
public:
    PaneEvents(const Panes& panes, Handlers handlers)
        : QObject(panes.TreClassView), m_panes(panes), m_handlers(std::move(handlers))
    {
        for (QObject* watched : std::initializer_list<QObject*>{panes.TreClassView, panes.LblMemberListing,
                                                                panes.Picture1, panes.LstStudenInformation})
            watched->installEventFilter(this);
        connect(panes.TreClassView, &QTreeWidget::itemClicked, this, [this] { chooseLetter(); });
        connect(panes.LstStudenInformation->header(), &QHeaderView::sectionClicked, this,
                [this](int column) { m_handlers.headerClicked(column); });
        connect(panes.LstStudenInformation, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem* row) { m_handlers.rowDoubleClicked(row); });
        QAction* button = panes.deleteButton;
        connect(button, &QAction::triggered, this, [this, button] { m_handlers.buttonClicked(button->data().toString()); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_panes.LblMemberListing && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton
                && m_panes.LblMemberListing->rect().contains(mouse->position().toPoint()))
                m_handlers.refresh();
        } else if (watched == m_panes.Picture1 && event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_handlers.splitterMoved(mouse->buttons(), toTwips(qRound(mouse->position().x())));
        } else if ((watched == m_panes.LstStudenInformation || watched == m_panes.TreClassView)
                   && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) m_pressed = {watched, key->key()};
        } else if (watched == m_panes.LstStudenInformation && event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && pressedHere(watched, key->key())) m_handlers.listKeyUp(key->key());
        } else if (watched == m_panes.TreClassView && event->type() == QEvent::KeyRelease) {
            // A letter reached with the keyboard is chosen once the key comes up.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QTreeWidgetItem* node = selectedNode(m_panes.TreClassView);
            if (!key->isAutoRepeat() && pressedHere(watched, key->key()) && node) {
                const bool confirmed = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
                if (confirmed || QPersistentModelIndex(m_panes.TreClassView->indexFromItem(node)) != m_chosen)
                    chooseLetter();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A key counts where it went down and came up: the release of the Enter
    // that closed a message box is none of the list's, or a message about
    // the list would bring up the next one.
    bool pressedHere(QObject* watched, int key)
    {
        const bool here = m_pressed.first == watched && m_pressed.second == key;
        if (here) m_pressed = {};
        return here;
    }

    void chooseLetter()
    {
        // A rebuild of the tree removes the node and leaves `m_chosen` invalid.
        if (const QTreeWidgetItem* node = selectedNode(m_panes.TreClassView))
            m_chosen = m_panes.TreClassView->indexFromItem(node);
        m_handlers.letterChosen();
    }

    Panes m_panes;
    Handlers m_handlers;
    QPersistentModelIndex m_chosen;
    std::pair<QObject*, int> m_pressed{nullptr, 0};
};

void connectPanes(const Panes& panes, Handlers handlers)
{
    new PaneEvents(panes, std::move(handlers));
}

// ---------------------------------------------------------------- the letter tree

// Adds one letter node per letter, in order, with the number of rows filed
// under it: those that `countQuery` selects (its LIKE on the letter's
// likePattern, answered from the index on `names`), plus the few whose
// names that LIKE cannot judge (letters::Unusual). Bold with the count in
// brackets when there are any, the bare letter in grey when there are none.
// Each node goes into the tree as soon as it is counted, so a failure
// (thrown on) leaves the nodes counted so far. Returns the sum of the counts.
qint64 addLetterCounts(QTreeWidget* tree, const QStringList& nodeNames, const letters::NameColumn& names,
                       db::JetSql (*countQuery)(const QString& nodeName))
{
    const QIcon letterIcon = folderIcon(true);
    const QBrush grey = tree->palette().brush(QPalette::Disabled, QPalette::Text);
    qint64 total = 0;
    // One connection serves the count of every letter. Only the number of
    // rows is asked: the database counts them, and no row is read. The few
    // names that a LIKE cannot judge ("Özdemir", " gala") are read once and
    // counted apart.
    db::Connection counter = openConnection();
    const letters::Unusual unusual(counter, names, nodeNames);
    for (const QString& nodeName : nodeNames) {
        const qint64 count = counter.countRows(countQuery(nodeName)) + unusual.missedUnder(nodeName).size();
        total += count;

        QTreeWidgetItem* node = addLetterNode(tree, nodeName);
        if (count > 0) {
            node->setText(0, nodeName + QStringLiteral("     (") + QString::number(count) + QStringLiteral(")"));
            QFont bold = node->font(0);
            bold.setBold(true);
            node->setFont(0, bold);
        } else {
            node->setForeground(0, grey);
        }
        node->setData(0, kTagRole, nodeName);
        node->setIcon(0, letterIcon);
    }
    return total;
}

// ---------------------------------------------------------------- the list

// Replaces the list's rows and columns by these columns, each header
// keeping its sort field.
void setColumns(QTreeWidget* list, std::span<const Column> columns)
{
    QStringList headers;
    for (const Column& c : columns) headers << QString::fromLatin1(c.header);
    list->clear();
    controls::setColumns(list, headers);
    QTreeWidgetItem* header = list->headerItem();
    for (int i = 0; i < int(columns.size()); ++i)
        header->setData(i, Qt::UserRole, QString::fromLatin1(columns[i].sortField));
}

// The field a click on this column's header sorts by.
QString sortField(const QTreeWidget* list, int column)
{
    return list->headerItem()->data(column, Qt::UserRole).toString();
}

// Replaces the list's rows by the recordset's, one row per record with the
// columns' values as a list shows them (a null leaves its cell empty), the
// first value also in the row's data slot. The list changes only once every
// row is read, and lays itself out once.
void fillList(QTreeWidget* list, db::Recordset& rows, std::span<const Column> columns)
{
    const int count = int(columns.size());
    QList<int> fields(count, -1);
    for (int i = 0; i < count; ++i) {
        for (int f = 0; f < rows.fieldCount(); ++f)
            if (rows.fieldName(f).compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0) fields[i] = f;
        if (fields[i] < 0) throw db::Error(QStringLiteral("The list has no column %1.").arg(columns[i].field));
    }
    // Every row is read (a recordset reads them all when asked for their
    // number) before the rows shown go. They go before the new ones are
    // built, so that the new rows take the memory the old ones leave: built
    // beside them, the list's rows grow further apart in memory with every
    // load, and each load of a long list takes longer than the one before.
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.recordCount()));
    list->clear();
    // The rows are built apart from the list and go in at once, so the list
    // lays itself out once however many rows there are.
    const QLocale locale;
    try {
        for (; !rows.eof(); rows.moveNext()) {
            QStringList cells;
            cells.reserve(count);
            for (int i = 0; i < count; ++i) cells << db::displayText(rows.value(fields[i]), locale);
            auto* row = new QTreeWidgetItem(cells);
            controls::setRowTag(row, cells.first());
            items << row;
        }
    } catch (...) {
        qDeleteAll(items);
        throw;
    }
    list->insertTopLevelItems(0, items);
}

// " : Currently the list is sorted by the field <header> in ascending order"
// (or descending).
QString sortSentence(const QString& headerText, bool ascending)
{
    return QStringLiteral(" : Currently the list is sorted by the field ") + headerText
         + (ascending ? QStringLiteral(" in ascending order") : QStringLiteral(" in descending order"));
}

// The number of rows a list shows, as the label over it tells it: empty
// for an empty list, like the count of a letter without rows.
QString rowCountText(const QTreeWidget* list)
{
    const int rows = list->topLevelItemCount();
    return rows > 0 ? QString::number(rows) : QString();
}

// Asks `question` (Yes and No, titled "Corvane"); on Yes runs the
// statement for the key of each selected row, in list order, on one
// connection. Every key is checked to be a whole number before the first
// statement runs; a key that is not is said, and nothing is deleted.
// An empty list asks nothing; it, and a Yes with no row selected, say that
// no `kind` is selected, and nothing is deleted. Each deleted row leaves the
// list as its statement runs, so the list never shows a row that is gone,
// also where the caller's reload cannot tell which letter the list shows
// (after a refresh, no letter is chosen). A row is deleted only while it is
// one the list would show (stored, and meeting the condition of `names`),
// checked in the delete's transaction; a row that is not was gone already
// (deleted, or made inactive, by another window or program): it is left as
// it is stored, and `gone` counts it. Returns whether the question was
// answered Yes (the caller then reloads).
bool deleteSelectedRows(QWidget* window, QTreeWidget* list, const QString& kind, const QString& question,
                        const letters::NameColumn& names, db::JetSql (*statement)(qint64 key),
                        const QString& keyName, int& gone)
{
    gone = 0;
    if (list->topLevelItemCount() == 0) {
        tabs::anyRowSelected(window, list, kind);
        return false;
    }
    const platform::Answer answer = platform::message(window, question, platform::kProductName,
                                                      platform::Buttons::YesNo, platform::Icon::None);
    if (answer != platform::Answer::Yes) return false;
    if (!tabs::anyRowSelected(window, list, kind)) return true;

    QList<QPair<QTreeWidgetItem*, qint64>> doomed;
    try {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (row->isSelected()) doomed.append({row, db::wholeNumber(row->text(0), keyName).toLongLong()});
        }
    } catch (const db::InputError& e) {
        platform::warn(window, e.message());
        return false;
    }

    db::Connection connection = openConnection();
    for (const auto& [row, key] : doomed) {
        qint64 deleted = 0;
        {
            db::Transaction transaction(connection);
            if (tabs::rowStored(connection, QLatin1String(names.table), QLatin1String(names.key), key,
                                QLatin1String(names.condition))) {
                connection.execute(statement(key), &deleted);
                transaction.commit();
            }
        }
        if (deleted == 0) ++gone;
        delete row;
    }
    connection.close();
    return true;
}

// The selected rows, from the first row to the last; with none selected,
// says that no `kind` is.
QList<const QTreeWidgetItem*> selectedRows(QWidget* window, const QTreeWidget* list, const QString& kind)
{
    QList<const QTreeWidgetItem*> rows;
    if (!tabs::anyRowSelected(window, list, kind)) return rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->isSelected()) rows << row;
    }
    return rows;
}

// ---------------------------------------------------------------- the splitter

// A move of the mouse over the bar between tree and list, at `xTwips` from
// the bar's left edge. Only with the left button alone held, and only while
// the tree stays wider than 55 twips and the list keeps its room in a window
// `outerWidthTwips` wide, the tree takes the new width and the bar, the list
// and the label over it move along.
void dragSplitter(const Panes& p, Qt::MouseButtons buttons, double xTwips, double outerWidthTwips)
{
    if (buttons != Qt::LeftButton) return;
    const double w = toTwips(p.TreClassView->width()) + xTwips;
    if (!(w + 25 > 80 && w + 25 <= outerWidthTwips - 335)) return;
    setLeftWidth(p.TreClassView, toTwips(p.TreClassView->x()), w);
    setLeftWidth(p.Picture1, w + 45, toTwips(p.Picture1->width()));
    const double listLeft = w + 45 + toTwips(p.Picture1->width()) + 25;
    const double listWidth = std::abs(outerWidthTwips - (listLeft + 200));
    setLeftWidth(p.LstStudenInformation, listLeft, listWidth);
    setLeftWidth(p.LblMemberInformation, listLeft, listWidth);
    setLeftWidth(p.LblMemberListing, toTwips(p.LblMemberListing->x()), w);
    controls::fitCaption(p.LblMemberListing);
}

} // namespace

// ---------------------------------------------------------------- the letter tree

QStringList newLetters(const QTreeWidget* tree)
{
    QSet<QString> keys;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) keys.insert(tree->topLevelItem(i)->data(0, kKeyRole).toString());

    db::Connection connection = openConnection();
    const QStringList prefixes = letters::activePrefixes(connection);
    connection.close();
    QStringList letters;
    for (const QString& nodeName : prefixes) {
        if (keys.contains(kNodeKeyPrefix + nodeName)) continue;
        keys.insert(kNodeKeyPrefix + nodeName);
        letters << nodeName;
    }
    return letters;
}

QTreeWidgetItem* addLetterNode(QTreeWidget* tree, const QString& nodeName)
{
    auto* node = new QTreeWidgetItem(tree, QStringList{nodeName});
    node->setData(0, kKeyRole, kNodeKeyPrefix + nodeName);
    return node;
}

QIcon folderIcon(bool openWhenSelected)
{
    const QIcon closed = common::artwork::closedFolderIcon();
    if (!openWhenSelected) return closed;
    QIcon icon;
    icon.addPixmap(closed.pixmap(16), QIcon::Normal);
    icon.addPixmap(common::artwork::openFolderIcon().pixmap(16), QIcon::Selected);
    return icon;
}

QString letterCountText(const QTreeWidgetItem* node)
{
    QString text = node->text(0);
    const QString tag = node->data(0, kTagRole).toString();
    if (!tag.isEmpty()) text.remove(tag);
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char(')'));
    text.remove(QLatin1Char('('));
    return text;
}

// ---------------------------------------------------------------- the list

bool toggleSortClause(QString& sortClause, const QString& field)
{
    QString current = sortClause;
    current.remove(QStringLiteral(" ORDER BY "));
    current.remove(QStringLiteral(" DESC"));
    current.remove(QStringLiteral(" ASC"));
    if (field != current || sortClause.right(4) == QLatin1String("DESC")) {
        sortClause = QStringLiteral(" ORDER BY ") + field + QStringLiteral(" ASC");
        return true;
    }
    sortClause = QStringLiteral(" ORDER BY ") + field + QStringLiteral(" DESC");
    return false;
}

ListOrder::ListOrder(const Panes& panes, QString prefix) : m_panes(panes), m_prefix(std::move(prefix)) {}

void ListOrder::letterChosen(const QTreeWidgetItem* node)
{
    m_sentence.clear();
    showInformation(letterCountText(node));
}

bool ListOrder::headerClicked(int column)
{
    QTreeWidget* list = m_panes.LstStudenInformation;
    const bool ascending = toggleSortClause(m_sortClause, sortField(list, column));
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

    const QTreeWidgetItem* node = selectedNode(m_panes.TreClassView);
    if (!node) return false;
    m_sentence = sortSentence(list->headerItem()->text(column), ascending);
    showInformation(letterCountText(node));
    return true;
}

void ListOrder::rowsDeleted() { showInformation(rowCountText(m_panes.LstStudenInformation)); }

void ListOrder::showInformation(const QString& count)
{
    m_panes.LblMemberInformation->setText(m_prefix + count + m_sentence);
}

// ---------------------------------------------------------------- places

void setLeftWidth(QWidget* control, double leftTwips, double widthTwips)
{
    control->setGeometry(platform::twipsToPixels(leftTwips), control->y(), platform::twipsToPixels(widthTwips),
                         control->height());
    rememberSize(control);
}

void setHeight(QWidget* control, double heightTwips)
{
    control->resize(control->width(), platform::twipsToPixels(heightTwips));
    rememberSize(control);
}

} // namespace common::explorer

namespace common {

using namespace explorer;

ExplorerForm::ExplorerForm(const Table& table, QWidget* parent)
    : ChildForm(parent),
      m_table(table),
      m_listOrder(*this, QString::fromUtf8(table.noun) + QStringLiteral(" Information - "))
{
    setWindowTitle(QStringLiteral("Corvane ") + QString::fromUtf8(table.noun) + QStringLiteral(" Explorer"));
    setWindowIcon(artwork::windowIcon());
    setSizeTwips(table.size.width, table.size.height, Measure::Inside);
    buildPanes(*this, this, table);
    connectPanes(*this, {
        .refresh = [this] { refresh(); },
        .letterChosen = [this] { chooseLetter(); },
        .splitterMoved = [this](Qt::MouseButtons buttons, double x) { moveSplitter(buttons, x); },
        .headerClicked = [this](int column) { sortBy(column); },
        .listKeyUp = [this](int key) { keyUp(key); },
        .rowDoubleClicked = [this](QTreeWidgetItem* row) { openRow(row); },
        .buttonClicked = [this](const QString& description) { buttonClicked(description); },
    });
}

ExplorerForm::~ExplorerForm() = default;

QString ExplorerForm::noun() const { return QString::fromUtf8(m_table.noun).toLower(); }

QString ExplorerForm::nouns() const { return QString::fromUtf8(m_table.nouns).toLower(); }

void ExplorerForm::loading(const std::function<void()>& body)
{
    if (m_table.quietLoads)
        platform::silently(m_table.log(), body);
    else
        body();
}

// ---------------------------------------------------------------- load and layout

void ExplorerForm::load()
{
    setColumns(LstStudenInformation, m_table.statements.columns);
    platform::guarded(this, m_table.log(), QStringLiteral("The %1 tree could not be loaded.").arg(noun()), [this] {
        BusyCursor wait;
        loadTree();
        // Only users hang under letters: a letter of counts opens on nothing.
        if (const int letters = TreClassView->topLevelItemCount(); letters > 0)
            TreClassView->topLevelItem(letters - 1)->setExpanded(true);
    });
    StatusBar1->start();
}

void ExplorerForm::resizeEvent(QResizeEvent* event)
{
    ChildForm::resizeEvent(event);
    dockBars(*this, this);
    layOutPanes();
}

void ExplorerForm::layOutPanes() { keepPanesInside(*this, this); }

double ExplorerForm::outerWidthTwips() const
{
    const QMdiSubWindow* frame = subWindow();
    return platform::pixelsToTwips(frame ? frame->width() : frameGeometry().width());
}

void ExplorerForm::moveSplitter(Qt::MouseButtons buttons, double xTwips)
{
    platform::silently(m_table.log(), [&] { dragSplitter(*this, buttons, xTwips, outerWidthTwips()); });
}

// ---------------------------------------------------------------- letter tree

void ExplorerForm::addLetters()
{
    const Statements& s = m_table.statements;
    showTotal(addLetterCounts(TreClassView, newLetters(TreClassView), s.names, s.countUnder));
}

void ExplorerForm::showTotal(qint64 total)
{
    const QString caption = QString::fromUtf8(m_table.nouns) + QStringLiteral(" - ") + QString::number(total)
                          + QStringLiteral(" (Click to Refresh)");
    // The caption is wider than the tree in most desktop fonts: it takes a
    // smaller size, down to 7 points, rather than losing its end.
    LblMemberListing->setText(caption);
    LblMemberListing->setToolTip(caption);
    controls::fitCaption(LblMemberListing);
}

void ExplorerForm::loadTree()
{
    loading([this] { addLetters(); });
}

void ExplorerForm::rebuildTree()
{
    TreClassView->clear();
    loadTree();
}

void ExplorerForm::refresh()
{
    platform::guarded(this, m_table.log(), QStringLiteral("The %1 tree could not be refreshed.").arg(noun()),
                      [this] { rebuildTree(); });
}

void ExplorerForm::chooseLetter()
{
    const QTreeWidgetItem* node = selectedNode(TreClassView);
    if (!node) return;
    platform::guarded(this, m_table.log(), QStringLiteral("The %1 could not be listed.").arg(nouns()), [this, node] {
        setWindowTitle(QString::fromUtf8(m_table.letterCaption).arg(node->data(0, kTagRole).toString()));
        m_listOrder.letterChosen(node);
        loadList();
    });
}

// ---------------------------------------------------------------- list

void ExplorerForm::loadList()
{
    loading([this] {
        const QTreeWidgetItem* node = selectedNode(TreClassView);
        const QString prefix = node ? node->data(0, kTagRole).toString() : QString();
        if (prefix.isEmpty()) return;
        // The rows under the prefix: those its LIKE finds, and the few whose
        // names a LIKE cannot judge.
        const Statements& s = m_table.statements;
        const QList<qint64> missed = letters::missedUnder(s.names, prefix);
        CLsDataBaseConnection data;
        db::Recordset rs = data.CreateRecordset(s.list(prefix, missed, m_listOrder.sortClause()));
        fillList(LstStudenInformation, rs, s.columns);
        rs.close();
        data.DbClose();
    });
}

void ExplorerForm::sortBy(int column)
{
    platform::silently(m_table.log(), [this, column] {
        if (m_listOrder.headerClicked(column)) loadList();
    });
}

void ExplorerForm::buttonClicked(const QString& description)
{
    if (description != QStringLiteral("Delete ") + QString::fromUtf8(m_table.noun)) return;
    platform::guarded(this, m_table.log(), QStringLiteral("The selected %1 could not be deleted.").arg(nouns()),
                      [this] { deleteSelected(); });
}

void ExplorerForm::deleteSelected()
{
    int gone = 0;
    if (!deleteSelectedRows(this, LstStudenInformation, noun(), QString::fromUtf8(m_table.deleteQuestion),
                            m_table.statements.names, m_table.statements.deleteRow,
                            QStringLiteral("The %1 key").arg(noun()), gone))
        return;
    readAgain(gone);
}

void ExplorerForm::readAgain(int gone)
{
    loadList();
    rebuildTree();
    m_listOrder.rowsDeleted();
    if (gone > 0) platform::warn(this, tabs::rowsGoneText(gone, noun(), nouns(), true));
}

void ExplorerForm::openRows(const QList<const QTreeWidgetItem*>& rows)
{
    // Each row is opened while it is still one the list would show; those
    // that are gone are said once the list and the tree have been read again.
    const letters::NameColumn& names = m_table.statements.names;
    int gone = 0;
    for (const QTreeWidgetItem* row : rows) {
        const qint64 key = db::wholeNumber(row->text(0), QStringLiteral("The %1 key").arg(noun())).toLongLong();
        if (tabs::rowStored(QLatin1String(names.table), QLatin1String(names.key), key, QLatin1String(names.condition)))
            m_table.open(row);
        else
            ++gone;
    }
    if (gone > 0) readAgain(gone);
}

void ExplorerForm::keyUp(int key)
{
    const bool open = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool remove = key == Qt::Key_Delete && m_table.deleteKey;
    if (!open && !remove) return;
    platform::openingWindows(this, m_table.log(), [this, open] {
        if (open)
            openRows(selectedRows(this, LstStudenInformation, noun()));
        else
            deleteSelected();
    });
}

void ExplorerForm::openRow(const QTreeWidgetItem* row)
{
    if (!row || LstStudenInformation->topLevelItemCount() == 0) return;
    platform::guarded(this, m_table.log(), QStringLiteral("The %1 could not be opened.").arg(noun()),
                      [this, row] { openRows({row}); });
}

} // namespace common
