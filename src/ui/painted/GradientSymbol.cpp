/*
 * Builds a glyph's outline from the symbol name and fills it with a two-stop gradient. A setter
 * that sees a change stores it and emits looksChanged, which the constructor ties to update(), so
 * drawing happens later from the stored values.
 */
#include "ui/painted/GradientSymbol.h"

#include "ui/format/Symbols.h"
#include "ui/format/SymbolTable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kelvo::ui {

GradientSymbol::GradientSymbol(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(pixelSize_, pixelSize_);
    connect(this, &GradientSymbol::looksChanged, this, [this] { update(); });
}

void GradientSymbol::setSymbol(const QString& s) {
    if (s == symbol_) return;
    symbol_ = s;
    Q_EMIT looksChanged();
}
void GradientSymbol::setColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    Q_EMIT looksChanged();
}
void GradientSymbol::setPixelSize(qreal s) {
    if (qFuzzyCompare(s, pixelSize_)) return;
    pixelSize_ = s;
    setImplicitSize(s, s);
    Q_EMIT looksChanged();
}

void GradientSymbol::paint(QPainter* p) {
    QFont font(QString::fromUtf8(iconFontFamily.data(), static_cast<qsizetype>(iconFontFamily.size())));
    // QFont takes only whole pixel sizes above 0: 15.6 becomes 16, and 0.3 rounds to 0 and is
    // raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize_))));
    const QString glyph = Symbols::glyphText(symbol_);
    QPainterPath path;
    path.addText(0, 0, font, glyph);
    const QRectF box = path.boundingRect();
    // Text without an outline leaves nothing to centre or fill.
    if (box.isEmpty()) return;
    // Centre the glyph's own outline in the item.
    path.translate(width() / 2 - box.center().x(), height() / 2 - box.center().y());
    // Measured after the translate, so the gradient spans the glyph itself and not the item's full
    // height.
    QLinearGradient g(QPointF(0, path.boundingRect().top()), QPointF(0, path.boundingRect().bottom()));
    g.setColorAt(0, color_.lighter(125));
    g.setColorAt(1, color_);
    p->setRenderHint(QPainter::Antialiasing);
    p->fillPath(path, g);
}

} // namespace kelvo::ui
