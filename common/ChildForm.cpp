#include "common/ChildForm.h"

#include "platform/Platform.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace common {

namespace {
QPointer<QMdiArea> g_workspace;
}

void setWorkspace(QMdiArea* workspace) { g_workspace = workspace; }
QMdiArea* workspace() { return g_workspace; }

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

void ChildForm::setClientSizeTwips(double width, double height)
{
    m_clientSize = QSize(platform::twipsToPixels(width), platform::twipsToPixels(height));
    resize(m_clientSize);
}

QSize ChildForm::sizeHint() const
{
    return m_clientSize.isValid() ? m_clientSize : QWidget::sizeHint();
}

} // namespace common
