#pragma once
// The seven storage categories for QML: their order, titles and colours, read
// from the data model so the ring, the legend and the cards agree.
#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace kelvo::ui {

class Categories : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList all READ all CONSTANT)

public:
    using QObject::QObject;

    // Raw values in ring and legend order.
    QStringList all() const;
    // Transparent black for an unknown raw value.
    Q_INVOKABLE QColor color(const QString& raw) const;
    Q_INVOKABLE QString title(const QString& raw) const;

    static QColor colorOf(int index);  // by ring position
};

} // namespace kelvo::ui
