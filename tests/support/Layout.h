#pragma once

#include <QSize>
#include <QString>
#include <vector>

class QWidget;

// Checks of where a window's controls stand, against their design places in
// twips (15 to a pixel).
namespace testing_support {

// A control's design place: its object name, and left, top, width and
// height in twips within `within` (an ancestor's object name), or within
// its parent when that is empty. A width or height of 0 is not checked.
struct Place {
    const char* name;
    double left, top, width, height;
    const char* within = nullptr;
};

// Each control stands at its place, to within a pixel each way. A one-line
// box (a text box or a drop-down list) may be taller than its design height
// where the desktop's style needs more for its text, never shorter.
void expectPlaces(const QWidget* window, const std::vector<Place>& places);

// Every caption of the window (labels, buttons, options, check boxes and
// frame titles) shows whole: its text is no wider than its control.
void expectCaptionsWhole(const QWidget* window);

// A size given in twips, in pixels.
QSize twipsSize(double width, double height);

} // namespace testing_support
