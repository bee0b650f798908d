#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The splash window shown for three seconds at start-up. A key press, or a
// click on the frame's own surface, closes it at once.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    // The one shared instance, made on first use.
    static frmSplash* instance();

    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    QFrame* Frame1 = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblWarning = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    bool m_loaded = false;
};
