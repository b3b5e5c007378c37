#include "ui/painted/ScanArc.h"

#include "ui/painted/RingGeometry.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace kelvo::ui {

ScanArc::ScanArc(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ScanArc::setLineWidth(qreal w) {
    if (qFuzzyCompare(w, lineWidth_)) return;
    lineWidth_ = w;
    Q_EMIT lineWidthChanged();
    update();
}

void ScanArc::paint(QPainter* p) {
    const double edge = std::min(width(), height());
    if (edge <= 0) return;
    const double angle = scanArcAngle(QDateTime::currentMSecsSinceEpoch() / 1000.0);
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const double w = lineWidth_;
    const double r = edge / 2 - w / 2;

    QImage img(QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.translate(width() / 2, height() / 2);
        q.rotate(angle);  // clockwise on screen
        q.scale(1, -1);   // QPainter's angles then run clockwise too
        // Tail (at 3 o'clock before rotation) clear, head bright at 65 degrees;
        // the far side stays clear so the rounded tail cap does not light up.
        QConicalGradient g(QPointF(0, 0), 0);
        g.setColorAt(0.0, QColor(255, 255, 255, 0));
        g.setColorAt(65.0 / 360.0, QColor(255, 255, 255, 217));
        g.setColorAt(0.5, QColor(255, 255, 255, 217));
        g.setColorAt(0.5001, QColor(255, 255, 255, 0));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        q.setPen(QPen(QBrush(g), w, Qt::SolidLine, Qt::RoundCap));
        QPainterPath path;
        const QRectF circle(-r, -r, 2 * r, 2 * r);
        path.arcMoveTo(circle, 0);
        path.arcTo(circle, 0, 0.18 * 360.0);
        q.drawPath(path);
    }
    // Keep the premultiplied colour, drop the alpha: additive in the compositor.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] &= 0x00FFFFFFu;
    }
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QPointF(0, 0), img);
    paintedAngle_ = angle;
    Q_EMIT painted();
}

} // namespace kelvo::ui
