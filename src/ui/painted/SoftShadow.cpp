/*
 * Draws the shadow in two stages: the rounded rectangle goes into an alpha-only mask that is
 * box-blurred along rows and columns, then the mask cuts a flat colour image down to the fade. The
 * setters feed looksChanged, which both schedules the repaint and tells bindings that padding may
 * have moved.
 */
#include "ui/painted/SoftShadow.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace kelvo::ui {
namespace {

// One box-blur pass over the alpha channel (bytes with a stride), radius r.
void boxBlur(std::uint8_t* data, int count, int step, int r, std::vector<int>& scratch) {
    if (r <= 0 || count <= 0) return;
    scratch.assign(static_cast<std::size_t>(count), 0);
    // The pass overwrites data while later windows still need the old values, so it reads from
    // this copy.
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = data[i * step];
    long sum = 0;
    const int window = 2 * r + 1;
    // Samples outside the line count as 0, so the alpha falls off towards the ends.
    auto at = [&](int i) { return (i < 0 || i >= count) ? 0 : scratch[static_cast<std::size_t>(i)]; };
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
        data[i * step] = static_cast<std::uint8_t>(sum / window);
        // Slides the window by one instead of summing it anew. With r = 1, the values 0, 90, 0
        // keep a sum of 90 throughout and become 30, 30, 30.
        sum += at(i + r + 1) - at(i - r);
    }
}

} // namespace

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &SoftShadow::looksChanged, this, [this] { update(); });
}

void SoftShadow::setCornerRadius(qreal r) {
    if (qFuzzyCompare(r, cornerRadius_)) return;
    cornerRadius_ = r;
    Q_EMIT looksChanged();
}
void SoftShadow::setBlur(qreal b) {
    if (qFuzzyCompare(b, blur_)) return;
    blur_ = b;
    Q_EMIT looksChanged();
}
void SoftShadow::setColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    Q_EMIT looksChanged();
}
void SoftShadow::setOffsetY(qreal y) {
    if (qFuzzyCompare(y, offsetY_)) return;
    offsetY_ = y;
    Q_EMIT looksChanged();
}

// The offset counts on both sides whatever its sign, which keeps the item symmetric around the
// shape: blur 8 and offset 3 give 12.
qreal SoftShadow::padding() const { return std::ceil(blur_ + std::abs(offsetY_)) + 1; }

void SoftShadow::paint(QPainter* p) {
    const qreal pad = padding();
    const qreal w = width() - 2 * pad, h = height() - 2 * pad;
    if (w <= 0 || h <= 0) return;
    // Drawn at a modest resolution: a blur has no detail to lose.
    const int iw = int(std::ceil(width())), ih = int(std::ceil(height()));
    QImage mask(iw, ih, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter q(&mask);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        q.setBrush(Qt::black);
        // Limits the corners to half the shorter side, where the ends become semicircles.
        const qreal r = std::min({cornerRadius_, w / 2, h / 2});
        q.drawRoundedRect(QRectF(pad, pad + offsetY_, w, h), r, r);
    }
    // Three box passes each way approximate a Gaussian whose deviation is
    // about half the blur radius.
    const int box = std::max(1, int(std::lround(blur_ / 2.0 * 0.94)));
    // Shared by all passes so its storage is reused from line to line.
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < ih; ++y) boxBlur(mask.scanLine(y), iw, 1, box, scratch);
        // Image rows may carry padding bytes, so a column steps by bytesPerLine and not by the
        // width.
        for (int x = 0; x < iw; ++x) boxBlur(mask.bits() + x, ih, int(mask.bytesPerLine()), box, scratch);
    }
    QImage tinted(iw, ih, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color_);
    {
        QPainter q(&tinted);
        // Multiplies the tint by the mask's alpha, so the colour's own alpha still counts: 40
        // under a half-covered mask leaves about 20.
        q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        q.drawImage(0, 0, mask);
    }
    p->drawImage(QRectF(0, 0, width(), height()), tinted);
}

} // namespace kelvo::ui
