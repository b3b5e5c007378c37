#pragma once
// The Disk Map's canvas: draws every tile of a DiskMapModel in one painted
// item (rounded tiles, hover forms, labels on the tiles with room for them)
// and catches the pointer over it: hover follows the pointer into the model,
// and clicks, right-clicks and magnify steps (the touchpad's pinch, or Ctrl
// with the wheel at 0.1 a notch) come out as signals with the tile hit.
// Main thread only; the model is not owned.
#include "app/diskmap/DiskMapModel.h"
#include "ui/painted/TreemapTiles.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>

namespace kelvo::ui {

class TreemapCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelvo::DiskMapModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit TreemapCanvas(QQuickItem* parent = nullptr);

    kelvo::DiskMapModel* model() const { return model_; }
    void setModel(kelvo::DiskMapModel* model);

    // The tile under a point of the canvas, -1 for none.
    Q_INVOKABLE int hit(qreal x, qreal y) const;
    // What is drawn of tile `index` (an empty rectangle and false for none).
    Q_INVOKABLE QRectF tileRect(int index) const;
    Q_INVOKABLE bool tileDrawn(int index) const;
    Q_INVOKABLE bool tileLabelled(int index) const;
    Q_INVOKABLE QColor tileFill(int index) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void modelChanged();
    // A primary-button press; `index` is the tile hit or -1.
    void clicked(int index);
    // A secondary-button press.
    void rightClicked(int index);
    // One magnification step: positive spreads (zoom in), negative pinches.
    void magnified(qreal step);

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<TilePaint> paints() const;
    void hoverAt(QPointF p);

    QPointer<kelvo::DiskMapModel> model_;
};

} // namespace kelvo::ui
