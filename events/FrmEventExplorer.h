#pragma once

#include "common/Explorer.h"

#include <QSizeF>

// The event explorer: a tree of letters with the number of active events
// whose name starts with each (left), and the events of the letter chosen
// (right), sortable by any column. Events are opened for editing by
// double-click or Enter, each in a window of its own, and deleted with the
// toolbar's "Delete Event". The window lays its parts out anew whenever it
// is resized.
class FrmEventExplorer : public common::ExplorerForm {
    Q_OBJECT
public:
    explicit FrmEventExplorer(QWidget* parent = nullptr);

    // The window's size as its layout measures it, in twips: the client area
    // with the frame that the window had at design, whatever frame the
    // desktop draws, so that the controls keep their design margins.
    QSizeF outerSizeTwips() const;

protected:
    // The tree and the list fill the height between the labels and the
    // status bar, the list and its label the width right of the bar.
    void layOutPanes() override;
    double outerWidthTwips() const override;
};
