#pragma once
// Text forms for QML: byte counts through the one formatter, whole numbers in
// the user's locale, paths with "~" for the home folder, and the profile's
// wording for texts that name the original platform. Stateless; main thread.
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace kelvo::ui {

class Format : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // File-style byte count; a negative count shows as zero.
    Q_INVOKABLE QString bytes(qint64 bytes) const;
    // A whole number with the locale's digit grouping (12,345 in English).
    Q_INVOKABLE QString count(qint64 n) const;
    // A path as shown to the user ("~/..." under the home folder).
    Q_INVOKABLE QString path(const QString& path) const;
    // A text in the wording of the profile in force.
    Q_INVOKABLE QString words(const QString& text) const;
};

} // namespace kelvo::ui
