/*
 * Turns the list of shares into category arcs and strokes them over a full track circle. Painting
 * and the two read-only lists start from the same toFractions and ringSegments steps, and the arcs
 * then go through RingArc::forSegment with the current reveal and line width. No geometry is
 * cached, so a setter only stores its value and signals, and the constructor turns the signals
 * into repaints.
 */
#include "ui/painted/RingCanvas.h"

#include "ui/format/Categories.h"
#include "ui/painted/RingGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantMap>

namespace kelvo::ui {
namespace {

CategoryFractions toFractions(const QList<qreal>& list) {
    CategoryFractions f{};
    // Entries beyond the array's size are dropped.
    for (qsizetype i = 0; i < list.size() && i < static_cast<qsizetype>(f.size()); ++i)
        f[static_cast<std::size_t>(i)] = list[i];
    return f;
}

QString raw(KelvoCategory c) {
    std::string_view r = rawValue(c);
    return QString::fromLatin1(r.data(), static_cast<qsizetype>(r.size()));
}

} // namespace

RingCanvas::RingCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &RingCanvas::geometryInputsChanged, this, [this] { update(); });
    // Kept apart from geometryInputsChanged so that a new track colour repaints without making
    // bindings on segments and arcs recompute.
    connect(this, &RingCanvas::trackColorChanged, this, [this] { update(); });
}

void RingCanvas::setFractions(const QList<qreal>& f) {
    if (f == fractions_) return;
    fractions_ = f;
    Q_EMIT geometryInputsChanged();
}

void RingCanvas::setReveal(qreal r) {
    if (qFuzzyCompare(r, reveal_)) return;
    reveal_ = r;
    Q_EMIT geometryInputsChanged();
}

void RingCanvas::setLineWidth(qreal w) {
    if (qFuzzyCompare(w, lineWidth_)) return;
    lineWidth_ = w;
    Q_EMIT geometryInputsChanged();
}

void RingCanvas::setTrackColor(const QColor& c) {
    if (c == trackColor_) return;
    trackColor_ = c;
    Q_EMIT trackColorChanged();
}

QVariantList RingCanvas::segments() const {
    QVariantList out;
    for (const RingSegment& s : ringSegments(toFractions(fractions_)))
        out.append(QVariantMap{{"category", raw(s.category)}, {"start", s.start}, {"end", s.end}});
    return out;
}

QVariantList RingCanvas::arcs() const {
    QVariantList out;
    for (const RingSegment& s : ringSegments(toFractions(fractions_))) {
        const RingArc a = RingArc::forSegment(s, reveal_, lineWidth_);
        // Here "empty" means only that start is not below end; place() also turns down arcs
        // shorter than ringMinimumSweep.
        out.append(QVariantMap{{"category", raw(s.category)}, {"start", a.start}, {"end", a.end}, {"empty", a.isEmpty()}});
    }
    return out;
}

void RingCanvas::paint(QPainter* p) {
    const double edge = std::min(width(), height());
    if (edge <= 0) return;
    // Centres the square: a 200 by 120 item has edge 120, x0 40 and y0 0.
    const double x0 = (width() - edge) / 2, y0 = (height() - edge) / 2;
    const double w = lineWidth_;
    p->setRenderHint(QPainter::Antialiasing);

    // Track: a full circle whose stroke stays inside the square.
    QPen track(trackColor_, w);
    p->setPen(track);
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QRectF(x0 + w / 2, y0 + w / 2, edge - w, edge - w));

    for (const RingSegment& s : ringSegments(toFractions(fractions_))) {
        const RingArc arc = RingArc::forSegment(s, reveal_, w);
        const auto at = arc.place(x0, y0, edge, edge);
        // Empty and very short arcs have no placement, as at the start of the reveal.
        if (!at) continue;
        const QColor c = Categories::colorOf(static_cast<int>(s.category));
        QColor soft = c;
        soft.setAlphaF(0.7f);
        // Laid across the whole square, so all arcs share one diagonal and their shade depends on
        // where they lie in the ring.
        QLinearGradient g(QPointF(x0, y0), QPointF(x0 + edge, y0 + edge));
        g.setColorAt(0, soft);
        g.setColorAt(1, c);
        // Flat caps end exactly at the arc's angles; round ones would add half the line width at
        // each end and eat into the gaps.
        QPen pen(QBrush(g), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p->setPen(pen);
        const QRectF circle(at->centerX - at->radius, at->centerY - at->radius, 2 * at->radius, 2 * at->radius);
        QPainterPath path;
        // Without this move, arcTo would first draw a line from the path's origin to the arc.
        path.arcMoveTo(circle, at->startAngle);
        path.arcTo(circle, at->startAngle, at->sweepAngle);
        p->drawPath(path);
    }
}

} // namespace kelvo::ui
