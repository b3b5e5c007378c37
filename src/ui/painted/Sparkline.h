#pragma once
// `Sparkline`: a polyline of values scaled into the item, stroked 2.5 points
// wide with round caps and joins in a soft vertical gradient of one colour
// (the Predict screen's free-space chart). Only draws what points() returns.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QRectF>

namespace kelvo::ui {

class Sparkline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Room kept free on every side so the stroke's caps are not cut at the
    // edges: the chart's frame is the item's rectangle minus this.
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    // The vertices drawn, in the item's coordinates.
    Q_PROPERTY(QList<QPointF> points READ points NOTIFY pointsChanged)

public:
    explicit Sparkline(QQuickItem* parent = nullptr);

    QList<double> values() const { return values_; }
    void setValues(const QList<double>& v);
    QColor color() const { return color_; }
    void setColor(const QColor& c);
    qreal inset() const { return inset_; }
    void setInset(qreal i);
    QList<QPointF> points() const { return pointsIn(values_, boundingRect().adjusted(inset_, inset_, -inset_, -inset_)); }

    // The vertices of `values` in `rect`: none for fewer than two values;
    // otherwise evenly spaced from the left edge to the right, the smallest
    // value on the bottom edge and each other value above it by its distance
    // from the smallest over the range (the spread, at least 1) times the
    // height, so a flat series lies on the bottom edge.
    static QList<QPointF> pointsIn(const QList<double>& values, const QRectF& rect);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void valuesChanged();
    void colorChanged();
    void pointsChanged();
    void insetChanged();

private:
    QList<double> values_;
    QColor color_ = QColor(0, 122, 255);
    qreal inset_ = 0;
};

} // namespace kelvo::ui
