/*
 * Computes a corner glow pixel by pixel into a temporary image and draws that image at the chosen
 * corner. Each setter ignores an unchanged value and otherwise emits looksChanged, which the
 * constructor turns into a repaint; paint() rebuilds the image from the stored values.
 */
#include "ui/painted/RadialGlow.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelvo::ui {

RadialGlow::RadialGlow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &RadialGlow::looksChanged, this, [this] { update(); });
}

void RadialGlow::setColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    Q_EMIT looksChanged();
}
void RadialGlow::setStartRadius(qreal r) {
    if (qFuzzyCompare(r, startRadius_)) return;
    startRadius_ = r;
    Q_EMIT looksChanged();
}
void RadialGlow::setEndRadius(qreal r) {
    if (qFuzzyCompare(r, endRadius_)) return;
    endRadius_ = r;
    Q_EMIT looksChanged();
}
void RadialGlow::setCorner(Corner c) {
    if (c == corner_) return;
    corner_ = c;
    Q_EMIT looksChanged();
}

void RadialGlow::paint(QPainter* p) {
    const int w = int(std::ceil(width())), h = int(std::ceil(height()));
    if (endRadius_ <= 0 || w <= 0 || h <= 0 || color_.alpha() == 0) return;
    // Drawn by hand rather than with QRadialGradient: a faint glow spans only a
    // few dozen alpha steps over hundreds of pixels, which shows as rings;
    // an ordered dither before rounding hides them.
    static constexpr float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int reach = int(std::ceil(endRadius_));
    // Beyond the end radius all is clear, so the image covers only the corner the glow reaches:
    // radius 100 in an 800 by 600 item needs 100 by 100 pixels.
    const int bw = std::min(w, reach), bh = std::min(h, reach);
    QImage img(bw, bh, QImage::Format_ARGB32_Premultiplied);
    const bool topLeading = corner_ == Corner::TopLeading;
    // A start radius past the end gives r0 == r1, a hard-edged disc; the two comparisons for t
    // then settle every distance before the division.
    const double r0 = std::clamp(startRadius_, 0.0, endRadius_), r1 = endRadius_;
    const float a = float(color_.alphaF()), cr = float(color_.redF()), cg = float(color_.greenF()), cb = float(color_.blueF());
    for (int y = 0; y < bh; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Distance to the corner, measured from the pixel's centre.
        const double dy = topLeading ? y + 0.5 : bh - y - 0.5;
        for (int x = 0; x < bw; ++x) {
            const double dx = topLeading ? x + 0.5 : bw - x - 0.5;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double t = d <= r0 ? 0.0 : d >= r1 ? 1.0 : (d - r0) / (r1 - r0);
            const float alpha = a * float(1.0 - t);
            if (alpha <= 0) {
                // The image starts uninitialised, so clear pixels must be written too.
                line[x] = 0;
                continue;
            }
            // Runs from -15/32 to 15/32, evenly around 0. A level of 10.25 thus rounds up to 11 in
            // 4 of 16 cells and down to 10 in the rest.
            const float noise = bayer[y & 3][x & 3] / 16.0f - 0.5f + 1.0f / 32.0f;
            auto q = [&](float v) { return std::clamp(int(v * 255.0f + noise + 0.5f), 0, 255); };
            const int qa = q(alpha);
            // Premultiplied pixels need every colour channel at or below alpha.
            line[x] = qRgba(std::min(qa, q(cr * alpha)), std::min(qa, q(cg * alpha)), std::min(qa, q(cb * alpha)), qa);
        }
    }
    p->drawImage(topLeading ? QPointF(0, 0) : QPointF(w - bw, h - bh), img);
}

} // namespace kelvo::ui
