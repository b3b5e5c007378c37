#pragma once
// The bright highlight that turns over the ring while a scan runs. Its
// position comes from the wall clock at paint time (RingGeometry's
// scanArcAngle), so StorageRing.qml only asks for a repaint every frame.
//
// It is blended additively ("plus lighter") onto the arcs below: the scene
// graph composites premultiplied pixels as src + dst * (1 - srcAlpha), so a
// pixel that keeps its premultiplied colour but has alpha 0 adds its colour to
// what lies under it. paint() builds exactly such pixels.
#include <QQuickPaintedItem>

namespace kelvo::ui {

class ScanArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    // The rotation drawn by the last paint, in degrees clockwise; for tests.
    Q_PROPERTY(qreal paintedAngle READ paintedAngle NOTIFY painted)

public:
    explicit ScanArc(QQuickItem* parent = nullptr);

    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal w);
    qreal paintedAngle() const { return paintedAngle_; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void lineWidthChanged();
    void painted();

private:
    qreal lineWidth_ = 10;
    qreal paintedAngle_ = 0;
};

} // namespace kelvo::ui
