#pragma once

#include "core/Randomizer.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// The tip-of-the-day dialog: a tip drawn at random from the tips file in
// the program's folder, one line per tip. It stays away at later starts once
// the user clears "Show Tips at Startup".
class frmTip : public QDialog {
    Q_OBJECT
public:
    // The default instance, made on first use.
    static frmTip* instance();
    // The default instance when there is one, else nullptr.
    static frmTip* existingInstance();

    explicit frmTip(QWidget* parent = nullptr);
    ~frmTip() override;

    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QPushButton* cmdOK = nullptr;

    // Adds the tips of the file to those loaded and shows one of them at
    // random. False, loading nothing, for an empty name or a missing file.
    bool LoadTips(const QString& sFile);
    // Shows the current tip, when there is any.
    void DisplayCurrentTip();

    // Loads the window: with the setting at 0 it closes at once.
    void load();
    // Shows the window as an opener does: it loads first, and a window that
    // closed itself while loading is not shown.
    void showForm();

    // Where the setting lives: the program's name, its section and key.
    static QString settingApplication();
    static const QString kSection;
    static const QString kKey;

private:
    void chooseAndShowTip();

    QStringList Tips;
    int CurrentTip = 0;
    core::Randomizer m_random;
    bool m_loaded = false;
    bool m_closedWhileLoading = false;
};
