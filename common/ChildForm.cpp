#include "common/ChildForm.h"

#include "platform/Platform.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace common {

namespace {
QPointer<QMdiArea> g_workspace;
std::function<void(QMdiSubWindow*)> g_oversizedWindowHandler;

// The frame of a child window in the main window, in twips: its borders and
// its title bar at the desktop's usual font.
constexpr double kAssumedFrameWidth = 120;
constexpr double kAssumedFrameHeight = 420;
} // namespace

void setWorkspace(QMdiArea* workspace) { g_workspace = workspace; }
QMdiArea* workspace() { return g_workspace; }

void setOversizedWindowHandler(std::function<void(QMdiSubWindow*)> handler)
{
    g_oversizedWindowHandler = std::move(handler);
}

ChildForm::ChildForm(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void ChildForm::setCaption(const QString& caption)
{
    ensureLoaded();
    setWindowTitle(caption);
}

void ChildForm::ensureLoaded()
{
    if (m_loaded || m_loading) return;
    m_loading = true;
    try {
        load();
    } catch (...) {
        m_loading = false;
        m_loaded = true; // a failed load is not run again
        throw;
    }
    m_loading = false;
    m_loaded = true;
}

void ChildForm::showChild()
{
    ensureLoaded();
    QMdiArea* area = workspace();
    if (!m_subWindow && area) {
        m_subWindow = area->addSubWindow(this);
        m_subWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Now that the frame is known, an outside size gives the client area.
        if (!m_designSize.isEmpty()) applySize();
        m_subWindow->setWindowIcon(windowIcon());
        // A window of one fixed size has nothing to maximize.
        if (minimumSize() == maximumSize())
            m_subWindow->setWindowFlags(m_subWindow->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        m_subWindow->adjustSize();
    }
    if (m_subWindow) {
        m_subWindow->show();
        m_subWindow->raise();
        if (area) area->setActiveSubWindow(m_subWindow);
        // A window of one fixed size cannot be made smaller to fit.
        const QSize room = area ? area->viewport()->size() : QSize();
        if (m_sizing == Sizing::Fixed && g_oversizedWindowHandler && area
            && (m_subWindow->width() > room.width() || m_subWindow->height() > room.height()))
            g_oversizedWindowHandler(m_subWindow);
    } else {
        show();
        raise();
    }
}

void ChildForm::closeForm()
{
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
}

void ChildForm::setSizeTwips(double width, double height, Measure measure, Sizing sizing)
{
    m_designSize = QSizeF(width, height);
    m_measure = measure;
    m_sizing = sizing;
    applySize();
    if (m_subWindow) m_subWindow->adjustSize();
}

QSize ChildForm::windowFrame() const
{
    if (!m_subWindow)
        return QSize(platform::twipsToPixels(kAssumedFrameWidth), platform::twipsToPixels(kAssumedFrameHeight));
    const QMargins margins = m_subWindow->contentsMargins();
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void ChildForm::applySize()
{
    const QSize frame = windowFrame();
    QSize size(platform::twipsToPixels(m_designSize.width()), platform::twipsToPixels(m_designSize.height()));
    if (m_measure == Measure::Outside) size -= frame;
    m_clientSize = size;
    if (m_sizing == Sizing::Fixed) {
        setFixedSize(size);
        // The frame keeps its size too, so that no border drag opens a band
        // around the window.
        if (m_subWindow) m_subWindow->setFixedSize(size + frame);
    } else {
        resize(size);
    }
}

QSize ChildForm::sizeHint() const
{
    return m_clientSize.isValid() ? m_clientSize : QWidget::sizeHint();
}

} // namespace common
