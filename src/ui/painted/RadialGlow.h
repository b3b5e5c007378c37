#pragma once
// One of the backdrop's coloured glows: a radial gradient from `color` to
// clear, centred on a corner of the item.
#include <QColor>
#include <QQuickPaintedItem>

namespace kelvo::ui {

class RadialGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY looksChanged)
    Q_PROPERTY(qreal startRadius READ startRadius WRITE setStartRadius NOTIFY looksChanged)
    Q_PROPERTY(qreal endRadius READ endRadius WRITE setEndRadius NOTIFY looksChanged)
    // The corner the glow is centred on.
    Q_PROPERTY(Corner corner READ corner WRITE setCorner NOTIFY looksChanged)

public:
    enum class Corner { TopLeading, BottomTrailing };
    Q_ENUM(Corner)

    explicit RadialGlow(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& c);
    qreal startRadius() const { return startRadius_; }
    void setStartRadius(qreal r);
    qreal endRadius() const { return endRadius_; }
    void setEndRadius(qreal r);
    Corner corner() const { return corner_; }
    void setCorner(Corner c);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void looksChanged();

private:
    QColor color_;
    qreal startRadius_ = 0;
    qreal endRadius_ = 100;
    Corner corner_ = Corner::TopLeading;
};

} // namespace kelvo::ui
