/*
 * Paints a disk map model's nodes as tiles and turns pointer input into hover changes and signals.
 * No tile geometry is kept here: tilePaints and hitTile get the model's nodes and the item's size
 * on each call, so painting, queries and hit tests work from current data. Hover makes a round
 * trip, as the handlers write it to the model and hoverChanged brings back the repaint. Clicks and
 * zooming are only emitted, and acting on them is left to the listener.
 */
#include "ui/painted/TreemapCanvas.h"

#include "platform/places/ByteFormat.h"
#include "platform/places/OneLine.h"

#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvo::ui {
namespace {

constexpr qreal kMagnifyPerNotch = 0.1;

const TilePaint* at(const std::vector<TilePaint>& paints, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. The returned
    // pointer refers into the caller's vector, so callers keep that vector in a local while they
    // use it.
    if (index < 0 || static_cast<std::size_t>(index) >= paints.size()) return nullptr;
    return &paints[static_cast<std::size_t>(index)];
}

} // namespace

TreemapCanvas::TreemapCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void TreemapCanvas::setModel(kelvo::DiskMapModel* model) {
    if (model_ == model) return;
    // Otherwise the old model's changes would go on repainting this item.
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        connect(model_, &DiskMapModel::nodesChanged, this, [this] { update(); });
        connect(model_, &DiskMapModel::hoverChanged, this, [this] { update(); });
    }
    Q_EMIT modelChanged();
    // Also needed when the model becomes null, since no connection is left to ask for a repaint.
    update();
}

std::vector<TilePaint> TreemapCanvas::paints() const {
    if (!model_) return {};
    return tilePaints(model_->nodes(), model_->hover(), size());
}

int TreemapCanvas::hit(qreal x, qreal y) const {
    if (!model_) return -1;
    // A miss becomes -1, which the tile queries answer with an empty rectangle, false or an
    // invalid colour.
    return hitTile(model_->nodes(), QPointF(x, y), size()).value_or(-1);
}

QRectF TreemapCanvas::tileRect(int index) const {
    const auto all = paints();
    const TilePaint* t = at(all, index);
    return t ? t->rect : QRectF();
}

bool TreemapCanvas::tileDrawn(int index) const {
    const auto all = paints();
    const TilePaint* t = at(all, index);
    return t && t->drawn;
}

bool TreemapCanvas::tileLabelled(int index) const {
    const auto all = paints();
    const TilePaint* t = at(all, index);
    return t && t->labelled;
}

QColor TreemapCanvas::tileFill(int index) const {
    const auto all = paints();
    const TilePaint* t = at(all, index);
    return t ? t->fill : QColor();
}

void TreemapCanvas::paint(QPainter* p) {
    if (!model_) return;
    const std::vector<TilePaint> all = paints();
    const std::vector<TreeNode>& nodes = model_->nodes();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::TextAntialiasing);

    QFont nameFont = QGuiApplication::font();
    nameFont.setPixelSize(12);
    nameFont.setWeight(QFont::DemiBold);
    QFont sizeFont = QGuiApplication::font();
    sizeFont.setPixelSize(11);
    const QColor white(Qt::white);
    QColor softWhite = white;
    softWhite.setAlphaF(0.85f);
    QColor stroke = white;
    stroke.setAlphaF(0.9f);

    // Entry i of both lists is taken as the same tile, so tilePaints has to keep the order of the
    // nodes. The double bound stops at the shorter list.
    for (std::size_t i = 0; i < all.size() && i < nodes.size(); ++i) {
        const TilePaint& t = all[i];
        if (!t.drawn) continue;
        QPainterPath path;
        path.addRoundedRect(t.rect, 6, 6);
        p->fillPath(path, t.fill);
        if (t.hovered) p->strokePath(path, QPen(stroke, 2));
        if (!t.labelled) continue;
        // Anchored at their top-leading corners; not clipped to the tile.
        const qreal x = t.rect.left() + 8;
        p->setFont(nameFont);
        p->setPen(white);
        // The oversized box only gives the text its starting corner and leaves it room to run on.
        p->drawText(QRectF(x, t.rect.top() + 6, 10000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                    QString::fromStdString(platform::oneLine(nodes[i].name)));
        p->setFont(sizeFont);
        p->setPen(softWhite);
        // Sits 16 below the name's top, which clears the 12-pixel name font.
        p->drawText(QRectF(x, t.rect.top() + 22, 10000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                    QString::fromStdString(platform::formatBytes(nodes[i].size)));
    }
}

void TreemapCanvas::hoverAt(QPointF p) {
    if (!model_) return;
    // With no tile under the pointer the hit is empty, which clears the hover just as leaving the
    // item does.
    model_->setHover(hitTile(model_->nodes(), p, size()));
}

void TreemapCanvas::hoverEnterEvent(QHoverEvent* event) { hoverAt(event->position()); }

void TreemapCanvas::hoverMoveEvent(QHoverEvent* event) { hoverAt(event->position()); }

void TreemapCanvas::hoverLeaveEvent(QHoverEvent*) {
    if (model_) model_->setHover(std::nullopt);
}

void TreemapCanvas::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // Signals go out on press, not release, and a press outside the tiles is still reported, with
    // index -1.
    if (event->button() == Qt::LeftButton) Q_EMIT clicked(hit(p.x(), p.y()));
    else if (event->button() == Qt::RightButton) Q_EMIT rightClicked(hit(p.x(), p.y()));
    event->accept();
}

void TreemapCanvas::wheelEvent(QWheelEvent* event) {
    // Without a touchpad: Ctrl and the wheel magnify, one step a notch.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        // An ignored event travels on to the items behind, so a plain wheel turn can still scroll
        // a surrounding view.
        event->ignore();
        return;
    }
    // Qt reports 120 for a usual notch: one notch up emits 0.1, two down emit -0.2, and a finer
    // wheel's 60 emits 0.05.
    Q_EMIT magnified(event->angleDelta().y() / 120.0 * kMagnifyPerNotch);
    event->accept();
}

bool TreemapCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        // The event type checked above is what makes this cast valid.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // Shares the wheel's signal, so listeners handle both as relative changes.
            Q_EMIT magnified(gesture->value());
            event->accept();
            return true;
        }
    }
    // The base class hands hover, mouse and wheel events to the handlers above; without this call
    // they would not run.
    return QQuickPaintedItem::event(event);
}

} // namespace kelvo::ui
