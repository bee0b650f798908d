#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMdiArea;

namespace common {

// The main window's workspace, where child windows are placed; the main
// window hands it over when it is made. Without one (a window tried on its
// own) a child window shows as a window of its own.
void setWorkspace(QMdiArea* workspace);
QMdiArea* workspace();

// A window that lives inside the main window. The opener creates it, sets
// its public members, and shows it with showChild(). Its load step runs
// once: when the opener sets its caption with setCaption(), or else when it
// is first shown, whichever comes first.
class ChildForm : public QWidget {
    Q_OBJECT
public:
    explicit ChildForm(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return windowTitle(); }

    // Loads the window if it is not loaded yet, places it in the main
    // window (when there is one) and shows it, modeless.
    void showChild();
    // Closes the window (and its frame in the main window).
    void closeForm();

    bool isLoaded() const { return m_loaded; }
    void ensureLoaded();

    // The window's data slot: what an opener leaves with it.
    QString tag;

    QMdiSubWindow* subWindow() const { return m_subWindow; }

    // The client size set with setClientSizeTwips(), so that the window's
    // frame opens around it; otherwise what the layout asks for.
    QSize sizeHint() const override;

protected:
    // The window's load step.
    virtual void load() {}
    // The client area the window opens with, in twips; the window's frame
    // adds to it.
    void setClientSizeTwips(double width, double height);

private:
    bool m_loaded = false;
    bool m_loading = false;
    QPointer<QMdiSubWindow> m_subWindow;
    QSize m_clientSize;
};

} // namespace common
