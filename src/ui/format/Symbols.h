#pragma once
// Symbol names as glyphs of the icon font, for QML. KelvoApp
// loads the font once at start (loadIconFont); every Symbol item then draws
// `glyph(name)` in `fontFamily`.
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace kelvo::ui {

class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(bool fontLoaded READ fontLoaded CONSTANT)

public:
    using QObject::QObject;

    // Adds the installed icon font to the application's fonts; returns whether
    // it is available (also when fontconfig already lists it). Call once,
    // after the application object exists.
    static bool loadIconFont();

    QString fontFamily() const;
    bool fontLoaded() const;
    // The glyph of a symbol name as a one-character text; the fallback glyph
    // for an unknown name.
    Q_INVOKABLE QString glyph(const QString& name) const;
    // Whether the table maps the name.
    Q_INVOKABLE bool has(const QString& name) const;

    static QString glyphText(const QString& name);
};

} // namespace kelvo::ui
