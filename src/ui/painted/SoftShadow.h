#pragma once
// A blurred rounded-rectangle shadow. The item is larger than the shape it
// shadows by `padding` on every side (the blur needs room to fade out); place
// it at (-padding, -padding) of the shape. Repaints only when its looks or
// size change.
#include <QColor>
#include <QQuickPaintedItem>

namespace kelvo::ui {

class SoftShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY looksChanged)
    // The blur radius in points (the spread of the fade, about two deviations).
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY looksChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY looksChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY looksChanged)
    // Room on each side for the blur and the offset.
    Q_PROPERTY(qreal padding READ padding NOTIFY looksChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal r);
    qreal blur() const { return blur_; }
    void setBlur(qreal b);
    QColor color() const { return color_; }
    void setColor(const QColor& c);
    qreal offsetY() const { return offsetY_; }
    void setOffsetY(qreal y);
    qreal padding() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void looksChanged();

private:
    qreal cornerRadius_ = 0;
    qreal blur_ = 8;
    QColor color_ = QColor(0, 0, 0, 40);
    qreal offsetY_ = 0;
};

} // namespace kelvo::ui
