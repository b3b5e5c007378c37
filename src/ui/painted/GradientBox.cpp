/*
 * Paints a gradient-filled rounded rectangle; a setter that really changes its value emits
 * looksChanged, which schedules the repaint.
 */
#include "ui/painted/GradientBox.h"

#include <QPainter>

namespace kelvo::ui {

GradientBox::GradientBox(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &GradientBox::looksChanged, this, [this] { update(); });
}

void GradientBox::setRadius(qreal r) {
    if (qFuzzyCompare(r, radius_)) return;
    radius_ = r;
    Q_EMIT looksChanged();
}

void GradientBox::setColors(const QList<QColor>& c) {
    if (c == colors_) return;
    colors_ = c;
    Q_EMIT looksChanged();
}

void GradientBox::setVertical(bool v) {
    if (v == vertical_) return;
    vertical_ = v;
    Q_EMIT looksChanged();
}

void GradientBox::paint(QPainter* p) {
    if (colors_.isEmpty() || width() <= 0 || height() <= 0) return;
    p->setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(0, 0), vertical_ ? QPointF(0, height()) : QPointF(width(), height()));
    // One colour is handled apart because the even spacing below would divide by zero.
    if (colors_.size() == 1) {
        g.setColorAt(0, colors_.front());
        g.setColorAt(1, colors_.front());
    } else {
        // Three colours land at 0, 0.5 and 1.
        for (qsizetype i = 0; i < colors_.size(); ++i) g.setColorAt(double(i) / double(colors_.size() - 1), colors_[i]);
    }
    // Capped at half the shorter side: radius 40 in a 100 by 30 box becomes 15, giving a capsule.
    const qreal r = std::min({radius_, width() / 2, height() / 2});
    p->setPen(Qt::NoPen);
    p->setBrush(g);
    p->drawRoundedRect(QRectF(0, 0, width(), height()), r, r);
}

} // namespace kelvo::ui
