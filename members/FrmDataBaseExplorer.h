#pragma once

#include "common/Explorer.h"

// The member explorer: a tree of last-name letters with the number of active
// members under each (left), and the members of the letter last clicked
// (right), sortable by any column. Members are deleted from here (the
// toolbar's button or the Delete key) and opened in their record window by
// double-click or Enter.
//
// With a UserLevel of 99 or more the tree lists the program's users under
// their letters instead of member counts.
class FrmDataBaseExplorer : public common::ExplorerForm {
    Q_OBJECT
public:
    explicit FrmDataBaseExplorer(QWidget* parent = nullptr);

    // The opener's user level, set before the window is shown; read at every
    // build of the tree.
    qint16 UserLevel = 0;

protected:
    void addLetters() override;

private:
    void loadUsersByLetter();
};
