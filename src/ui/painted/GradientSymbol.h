#pragma once
// A symbol glyph filled with a soft vertical gradient of one colour (lighter
// at the top), as the sidebar rows and the panel header show their symbols.
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>

namespace kelvo::ui {

class GradientSymbol : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY looksChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY looksChanged)
    Q_PROPERTY(qreal pixelSize READ pixelSize WRITE setPixelSize NOTIFY looksChanged)

public:
    explicit GradientSymbol(QQuickItem* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& s);
    QColor color() const { return color_; }
    void setColor(const QColor& c);
    qreal pixelSize() const { return pixelSize_; }
    void setPixelSize(qreal s);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void looksChanged();

private:
    QString symbol_;
    QColor color_ = Qt::black;
    qreal pixelSize_ = 16;
};

} // namespace kelvo::ui
