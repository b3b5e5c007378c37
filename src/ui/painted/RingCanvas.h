#pragma once
// Paints the storage ring's track and category arcs. It only draws: the
// shares come in as `fractions` (animated by StorageRing.qml), the geometry
// from RingGeometry. `segments` and `arcs` expose what it draws, for tests.
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace kelvo::ui {

class RingCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Share of a turn per category, in ring order (apps ... caches); missing
    // entries count 0.
    Q_PROPERTY(QList<qreal> fractions READ fractions WRITE setFractions NOTIFY geometryInputsChanged)
    // 0 .. 1: scales both ends of every arc while the ring comes on screen.
    Q_PROPERTY(qreal reveal READ reveal WRITE setReveal NOTIFY geometryInputsChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY geometryInputsChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged)
    // [{category, start, end}] of the categories with a share, before reveal and gaps.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY geometryInputsChanged)
    // [{category, start, end, empty}] as drawn: revealed and with the gaps.
    Q_PROPERTY(QVariantList arcs READ arcs NOTIFY geometryInputsChanged)

public:
    explicit RingCanvas(QQuickItem* parent = nullptr);

    QList<qreal> fractions() const { return fractions_; }
    void setFractions(const QList<qreal>& f);
    qreal reveal() const { return reveal_; }
    void setReveal(qreal r);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal w);
    QColor trackColor() const { return trackColor_; }
    void setTrackColor(const QColor& c);
    QVariantList segments() const;
    QVariantList arcs() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void geometryInputsChanged();
    void trackColorChanged();

private:
    QList<qreal> fractions_;
    qreal reveal_ = 0;
    qreal lineWidth_ = 10;
    QColor trackColor_ = QColor(0, 0, 0, 18);
};

} // namespace kelvo::ui
