/*
 * Looks the preferred family up in the font database on each call and falls back to the
 * application font's family, so callers get a family name either way.
 */
#include "ui/format/Typefaces.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace kelvo::ui {

QString Typefaces::display() const {
    static const QString family = QStringLiteral("Inter Display");
    return QFontDatabase::families().contains(family) ? family : QGuiApplication::font().family();
}

QString Typefaces::figures() const {
    static const QString family = QStringLiteral("Roboto");
    return QFontDatabase::families().contains(family) ? family : QGuiApplication::font().family();
}

} // namespace kelvo::ui
