#pragma once
// An application's own icon from the bytes its image holds (PNG, SVG, ...),
// drawn at the item's size. `valid` is false when the bytes are missing or
// cannot be decoded; the view then shows the theme's generic application icon.
#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>

namespace kelvo::ui {

class AppIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY bytesChanged)

public:
    explicit AppIcon(QQuickItem* parent = nullptr);

    QByteArray bytes() const { return data_; }
    void setBytes(const QByteArray& bytes);
    bool valid() const { return !image_.isNull(); }
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void bytesChanged();

private:
    QByteArray data_;
    QImage image_;  // decoded once, at the size the image gives
};

} // namespace kelvo::ui
