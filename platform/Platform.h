#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace platform {

// The program's own folder: where the database, the tips file and the
// folders "temp" and "temp/Search" live. It is the executable's folder,
// unless the environment variable CORVANE_HOME names another.
QString programFolder();
// A path inside the program folder, built with QDir.
QString programPath(const QString& relative);

// Sizes and positions of the program's windows are stated in twips:
// 15 twips are one pixel at 96 dpi.
constexpr double kTwipsPerPixel = 15.0;
int twipsToPixels(double twips);
double pixelsToTwips(double pixels);
QRect twipsRect(double left, double top, double width, double height);
// Places a widget at a position and size given in twips.
void placeTwips(QWidget* widget, double left, double top, double width, double height);

} // namespace platform
