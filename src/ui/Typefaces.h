#pragma once
// The font families the views use: Inter for text and Inter Display for large
// numbers and titles when they are installed (fonts-inter), else the
// application's default font for both.
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace kelvo::ui {

class Typefaces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString display READ display CONSTANT)

public:
    using QObject::QObject;

    QString display() const;
};

} // namespace kelvo::ui
