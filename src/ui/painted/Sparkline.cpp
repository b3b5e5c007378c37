/*
 * Maps a series of values to vertices inside the item and strokes them as one polyline. paint()
 * and the points property share points(), so what a binding reads is what gets drawn. New values,
 * a new inset or a resize emit pointsChanged, which also schedules the repaint; the colour has its
 * own signal for that.
 */
#include "ui/painted/Sparkline.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelvo::ui {

Sparkline::Sparkline(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, &Sparkline::pointsChanged);
    connect(this, &QQuickItem::heightChanged, this, &Sparkline::pointsChanged);
    connect(this, &Sparkline::pointsChanged, this, [this] { update(); });
    connect(this, &Sparkline::colorChanged, this, [this] { update(); });
}

void Sparkline::setValues(const QList<double>& v) {
    if (v == values_) return;
    values_ = v;
    Q_EMIT valuesChanged();
    Q_EMIT pointsChanged();
}

void Sparkline::setColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    Q_EMIT colorChanged();
}

void Sparkline::setInset(qreal i) {
    if (i == inset_) return;
    inset_ = i;
    Q_EMIT insetChanged();
    Q_EMIT pointsChanged();
}

QList<QPointF> Sparkline::pointsIn(const QList<double>& values, const QRectF& rect) {
    QList<QPointF> out;
    // A single value would make the divisor last 0.
    if (values.size() < 2) return out;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double low = *lo;
    // The floor of 1 prevents a division by zero for equal values and keeps tiny swings small: 5.0
    // and 5.2 use a fifth of the height.
    const double range = std::max(*hi - low, 1.0);
    const double last = static_cast<double>(values.size() - 1);
    // In a rectangle 100 wide and 40 high, 10, 30, 20 land at x 0, 50, 100 and 0, 40, 20 above the
    // bottom.
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append(QPointF(rect.left() + rect.width() * static_cast<double>(i) / last,
                           rect.bottom() - (values[i] - low) / range * rect.height()));
    return out;
}

void Sparkline::paint(QPainter* p) {
    const QList<QPointF> pts = points();
    if (pts.isEmpty()) return;
    QPainterPath path(pts.front());
    for (qsizetype i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
    p->setRenderHint(QPainter::Antialiasing);
    // The colour's own gradient: a little lighter at the top.
    QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
    // The gradient spans the item, not the line, so a low stretch shows nearly the plain colour.
    g.setColorAt(0, color_.lighter(125));
    g.setColorAt(1, color_);
    QPen pen(QBrush(g), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
}

} // namespace kelvo::ui
