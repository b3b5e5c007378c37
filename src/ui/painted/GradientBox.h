#pragma once
// A rounded rectangle (a capsule when the radius reaches half the height)
// filled with a linear gradient from its top-leading to its bottom-trailing
// corner: the tiles of IconBadge, the primary button, the legend dots.
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>

namespace kelvo::ui {

class GradientBox : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY looksChanged)
    // Spread evenly from the first corner to the last; one colour fills flat,
    // none paints nothing.
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY looksChanged)
    // From the top edge to the bottom edge instead of corner to corner.
    Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY looksChanged)

public:
    explicit GradientBox(QQuickItem* parent = nullptr);

    qreal radius() const { return radius_; }
    void setRadius(qreal r);
    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor>& c);
    bool vertical() const { return vertical_; }
    void setVertical(bool v);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void looksChanged();

private:
    qreal radius_ = 0;
    QList<QColor> colors_;
    bool vertical_ = false;
};

} // namespace kelvo::ui
