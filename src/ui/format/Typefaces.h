#pragma once
// The font families the views use: Inter for text and Inter Display for large
// numbers and titles when they are installed (fonts-inter), else the
// application's default font for both; and Roboto (fonts-roboto-unhinted) for
// sizes in columns, whose digits are all one width, unlike Inter's (Qt 6.4
// cannot switch Inter's tabular figures on).
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace kelvo::ui {

class Typefaces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString display READ display CONSTANT)
    Q_PROPERTY(QString figures READ figures CONSTANT)

public:
    using QObject::QObject;

    QString display() const;
    QString figures() const;
};

} // namespace kelvo::ui
