/*
 * Decodes an application's icon when its bytes change and fits the result into the item when
 * painting. The decoded image is kept, so a repaint only scales it. Empty or undecodable bytes
 * leave a null image, which makes valid() false and paint() draw nothing.
 */
#include "ui/providers/AppIcon.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

namespace kelvo::ui {
namespace {

// Large enough for the detail pane's 64 points on a dense screen; scalable
// icons are rendered at this size instead of their nominal one.
constexpr int renderSize = 256;

QImage decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Tested before read(), so an oversized picture is turned down without decoding its pixels; a
    // side of 4096 still passes.
    if (size.isValid() && (size.width() > 4096 || size.height() > 4096)) return {};
    if (reader.format() == "svg" || reader.format() == "svgz") reader.setScaledSize(QSize(renderSize, renderSize));
    return reader.read();
}

} // namespace

AppIcon::AppIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void AppIcon::setBytes(const QByteArray& bytes) {
    if (bytes == data_) return;
    data_ = bytes;
    image_ = decode(bytes);
    Q_EMIT bytesChanged();
    update();
}

void AppIcon::paint(QPainter* painter) {
    if (image_.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF box(width(), height());
    QSizeF fitted = QSizeF(image_.size()).scaled(box, Qt::KeepAspectRatio);
    // Half the leftover space goes on each side: a 256 by 128 image in a 64-point box is drawn 64
    // by 32, 16 points down.
    const QRectF target(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted);
    painter->drawImage(target, image_);
}

} // namespace kelvo::ui
