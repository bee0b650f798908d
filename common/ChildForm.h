#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <functional>

class QMdiArea;

namespace common {

// The main window's workspace, where child windows are placed; the main
// window hands it over when it is made. Without one (a window tried on its
// own) a child window shows as a window of its own.
void setWorkspace(QMdiArea* workspace);
QMdiArea* workspace();
// What the main window does with a window of one fixed size that opens
// larger than the workspace shows: it makes room, so that the window shows
// whole.
void setOversizedWindowHandler(std::function<void(QMdiSubWindow*)> handler);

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

    // The client size set with setSizeTwips(), so that the window's frame
    // opens around it; otherwise what the layout asks for.
    QSize sizeHint() const override;

    // What a window's design size measures: the client area inside its
    // frame, or the whole window, title bar and borders included.
    enum class Measure { Inside, Outside };
    // Whether the user may change the window's size.
    enum class Sizing { Free, Fixed };

protected:
    // The window's load step.
    virtual void load() {}
    // The size the window opens with (and keeps, when fixed), in twips. An
    // outside size takes off the frame the window has in the main window;
    // until it is placed there (or when it shows on its own) the frame of
    // the main window's child windows is assumed.
    void setSizeTwips(double width, double height, Measure measure, Sizing sizing = Sizing::Free);

private:
    // The width and height that the window's frame adds, in pixels.
    QSize windowFrame() const;
    // Gives the window its design size.
    void applySize();

    bool m_loaded = false;
    bool m_loading = false;
    QPointer<QMdiSubWindow> m_subWindow;
    QSize m_clientSize;
    QSizeF m_designSize; // twips; empty until setSizeTwips()
    Measure m_measure = Measure::Inside;
    Sizing m_sizing = Sizing::Free;
};

// Shows a window that its opener made and filled in. The opener holds it
// until it shows, so that a window whose load fails is not left behind;
// from then on the workspace owns it.
template <class Form>
Form* showNew(std::unique_ptr<Form> form)
{
    form->showChild();
    return form.release();
}

} // namespace common
