#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn rather than shipped as files.
namespace common::artwork {

// The program's mark: a raven's wing in a rounded square.
QPixmap logo(const QSize& size);
// The splash window's logo with the product name beside the mark.
QPixmap splashLogo(const QSize& size);
QIcon windowIcon();
QIcon phoneIcon();
QIcon findIcon();
QIcon deleteIcon();
// A padlock, shut and open: locking and unlocking what can be moved.
QIcon lockIcon();
QIcon unlockIcon();
// The main window's workspace picture (1600 x 900).
QPixmap workspaceBackground();
QIcon closedFolderIcon();
QIcon openFolderIcon();

} // namespace common::artwork
