#pragma once

class QWidget;

// The shared proportional-resize routine and its two flags.
namespace Module1 {

// The main window has had its first resize, so a baseline size exists.
// Set by the main window's first resize and by the event explorer; never cleared.
extern bool FirstResizeDone;
// ResizeControls also moves and sizes the window itself.
extern bool ResizeFormItself;

// Scales every control of `frm`: left and width by WidthRatio, top and
// height by HeightRatio (a combo box keeps its height), and every font by the
// mean of the two ratios. Ratios apply to what the controls hold now, so
// repeated calls compound. A control that cannot be moved (a docked bar, a
// menu entry) only keeps its place. Ratios that are not finite numbers throw
// std::invalid_argument before anything changes.
void ResizeControls(float WidthRatio, float HeightRatio, QWidget* frm);

} // namespace Module1
