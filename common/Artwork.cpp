/*
 * Draws the program's pictures with QPainter instead of loading them from files. One mark painter
 * fills any square with a gradient rounded square, three white feathers and an accent dot. The
 * logo, splash, window icon and workspace picture each place that mark on their own pixmaps. The
 * small icons are drawn at fixed coordinates on 32 by 32 transparent canvases, and the folder
 * icons come from the application's style.
 */
#include "common/Artwork.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace common::artwork {

namespace {

const QColor kInk(0x1f, 0x3a, 0x5f);
const QColor kAccent(0xd9, 0x8e, 0x2b);

// save() and restore() give back the caller's pen, brush and hints, while an opacity the caller
// set still dims the whole mark; the dot's radius follows the width alone, so callers pass a
// square.
void drawMark(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kInk.lighter(130));
    g.setColorAt(1, kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    const qreal radius = r.width() * 0.2;
    p.drawRoundedRect(r, radius, radius);
    // A stylised wing: three feathers sweeping up to the right.
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        QPainterPath feather;
        // For i = 0, 1, 2 the feather sits at 0.62, 0.48 and 0.34 of the height, and its tip
        // reaches 0.62, 0.72 and 0.82 of the width.
        const qreal y = r.top() + r.height() * (0.62 - 0.14 * i);
        const qreal x0 = r.left() + r.width() * 0.18;
        const qreal x1 = r.left() + r.width() * (0.62 + 0.1 * i);
        feather.moveTo(x0, y + r.height() * 0.08);
        // The path runs out along the upper curve to the tip and back along the lower one, so each
        // feather closes as a leaf from its root at 0.18 of the width.
        feather.quadTo((x0 + x1) / 2, y - r.height() * 0.12, x1, y - r.height() * 0.14);
        feather.quadTo((x0 + x1) / 2, y + r.height() * 0.02, x0, y + r.height() * 0.08);
        p.drawPath(feather);
    }
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.74, r.top() + r.height() * 0.72), r.width() * 0.07,
                  r.width() * 0.07);
    p.restore();
}

// The pixmap is filled transparent so that outside its drawn shapes an icon or logo shows whatever
// lies beneath it.
QPixmap canvas(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QPixmap logo(const QSize& size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    // For 48 by 32 the side is 32 and the square sits at (8, 0), centred across the width.
    const qreal side = std::min(size.width(), size.height());
    drawMark(p, QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    return pm;
}

QPixmap splashLogo(const QSize& size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The height sets everything: at 400 by 100 the mark fills 0..100, the bold name is 42 pixels
    // high and ends at y 62 from x 115, and the second line is 20 pixels high and starts at y 64.
    const qreal side = size.height();
    drawMark(p, QRectF(0, 0, side, side));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(int(side * 0.42));
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(side * 1.15, 0, size.width() - side * 1.15, side * 0.62), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Corvane"));
    f.setBold(false);
    f.setPixelSize(int(side * 0.2));
    p.setFont(f);
    p.setPen(kAccent.darker(120));
    p.drawText(QRectF(side * 1.18, side * 0.64, size.width() - side * 1.18, side * 0.36),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("membership manager"));
    return pm;
}

QIcon windowIcon()
{
    QIcon icon;
    // A pixmap is drawn at each of five sizes, so that QIcon can pick one rather than scale a
    // single picture.
    for (int s : {16, 24, 32, 48, 64}) icon.addPixmap(logo(QSize(s, s)));
    return icon;
}

QIcon phoneIcon()
{
    QPixmap pm = canvas(QSize(32, 32));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // A handset lying on its back.
    QPainterPath handset;
    handset.moveTo(4, 12);
    handset.cubicTo(4, 4, 28, 4, 28, 12);
    handset.lineTo(28, 15);
    handset.lineTo(21, 15);
    handset.lineTo(21, 12);
    handset.cubicTo(19, 10, 13, 10, 11, 12);
    handset.lineTo(11, 15);
    handset.lineTo(4, 15);
    handset.closeSubpath();
    p.drawPath(handset);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(8, 17, 16, 11), 2, 2);
    p.setBrush(Qt::white);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) p.drawEllipse(QPointF(11.5 + c * 4.5, 20.5 + r * 4), 1.2, 1.2);
    return QIcon(pm);
}

QIcon findIcon()
{
    QPixmap pm = canvas(QSize(32, 32));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 3.5));
    p.setBrush(QColor(0xcf, 0xe3, 0xf7));
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    p.setPen(QPen(kAccent, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    return QIcon(pm);
}

QIcon deleteIcon()
{
    QPixmap pm = canvas(QSize(32, 32));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xb0, 0x2a, 0x2a), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
    return QIcon(pm);
}

namespace {

QIcon padlock(bool shut)
{
    QPixmap pm = canvas(QSize(32, 32));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x68, 0x74), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Open, the shackle is raised and only its right leg stays in the body.
    const qreal lift = shut ? 0 : 4;
    QPainterPath shackle;
    shackle.moveTo(10, shut ? 15 : 9);
    shackle.lineTo(10, 10 - lift);
    shackle.arcTo(QRectF(10, 4 - lift, 12, 12), 180, -180);
    shackle.lineTo(22, 15);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(6, 14, 20, 15), 3, 3);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 20.5), 2.2, 2.2);
    p.drawRect(QRectF(15.2, 21, 1.6, 4.5));
    return QIcon(pm);
}

} // namespace

QIcon lockIcon() { return padlock(true); }
QIcon unlockIcon() { return padlock(false); }

QPixmap workspaceBackground()
{
    // No transparent fill is needed here, because the gradient covers every pixel.
    QPixmap pm(1600, 900);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 900);
    g.setColorAt(0, QColor(0x8a, 0x9b, 0xb0));
    g.setColorAt(1, QColor(0x5d, 0x70, 0x88));
    p.fillRect(pm.rect(), g);
    // The mark sits where the workspace of a window of the usual size shows it.
    p.setOpacity(0.12);
    drawMark(p, QRectF(500, 250, 240, 240));
    return pm;
}

QIcon closedFolderIcon() { return QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon); }
QIcon openFolderIcon() { return QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon); }

} // namespace common::artwork
