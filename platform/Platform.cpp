/*
 * Finds the program folder and converts window sizes and positions between twips and pixels at
 * kTwipsPerPixel twips to a pixel.
 */
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <cmath>

namespace platform {

QString programFolder()
{
    // An empty CORVANE_HOME counts as unset, and a relative one is made absolute against the
    // current directory.
    const QString overridden = qEnvironmentVariable("CORVANE_HOME");
    if (!overridden.isEmpty()) return QDir(overridden).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

int twipsToPixels(double twips)
{
    // Rounds to the nearest pixel, halves away from zero: 22.5 twips, which is 1.5 pixels, gives
    // 2.
    return int(std::lround(twips / kTwipsPerPixel));
}

double pixelsToTwips(double pixels)
{
    return pixels * kTwipsPerPixel;
}

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void placeTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

} // namespace platform
