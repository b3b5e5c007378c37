/*
 * Paints the image held by a FilePreview and repaints whenever that preview reports a change. The
 * image is fetched anew at each paint, so no copy has to be kept in step.
 */
#include "ui/providers/PreviewImage.h"

#include "ui/providers/FilePreview.h"

#include <QPainter>

namespace kelvo::ui {

PreviewImage::PreviewImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PreviewImage::setPreview(FilePreview* p) {
    if (p == preview_) return;
    // Without this the item would go on repainting for a preview it no longer shows.
    if (preview_) disconnect(preview_, nullptr, this, nullptr);
    preview_ = p;
    if (preview_) connect(preview_, &FilePreview::changed, this, [this] { update(); });
    Q_EMIT previewChanged();
    update();
}

void PreviewImage::paint(QPainter* painter) {
    if (!preview_ || preview_->image().isNull()) return;
    const QImage& image = preview_->image();
    const QSizeF fitted = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

} // namespace kelvo::ui
