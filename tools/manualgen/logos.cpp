/*
 * Paints a filled circle with a darker rim and one bold white letter centred on a transparent 96
 * px square, and reports whether saving it as PNG succeeded.
 */
#include "logos.h"

#include <QFont>
#include <QImage>
#include <QPainter>

bool WriteLogo(const QString &path, const QString &letter, const QColor &color)
{
    const int side = 96;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.darker(140), 4));
    painter.setBrush(color);
    // The 4 px inset keeps the 4 px pen, centred on the edge, inside the image: the rim spans 2 to
    // 6 px from each side.
    painter.drawEllipse(QRectF(4, 4, side - 8, side - 8));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(side / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, letter);
    painter.end();

    return image.save(path, "PNG");
}
