/*
 * Loads the icon font, remembers whether that worked, and turns symbol names into text through the
 * symbol table. The glyph lookup does not depend on the font having loaded.
 */
#include "ui/format/Symbols.h"

#include "ui/format/SymbolTable.h"

#include <QFontDatabase>

namespace kelvo::ui {
namespace {
bool iconFontAvailable = false;  // set once by loadIconFont, before QML loads
}

bool Symbols::loadIconFont() {
    const QString family = QString::fromUtf8(iconFontFamily.data(), static_cast<qsizetype>(iconFontFamily.size()));
    if (QFontDatabase::families().contains(family)) {
        iconFontAvailable = true;
        return true;
    }
    const int id = QFontDatabase::addApplicationFont(
        QString::fromUtf8(iconFontPath.data(), static_cast<qsizetype>(iconFontPath.size())));
    // A negative id means the file could not be loaded; the family is checked too, since views ask
    // for the font by name.
    iconFontAvailable = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
    return iconFontAvailable;
}

QString Symbols::fontFamily() const { return QString::fromUtf8(iconFontFamily.data(), static_cast<qsizetype>(iconFontFamily.size())); }

// The property is CONSTANT, so a later change would not reach QML bindings.
bool Symbols::fontLoaded() const { return iconFontAvailable; }

QString Symbols::glyphText(const QString& name) {
    const char32_t cp = symbolCodepoint(name.toStdString());
    return QString::fromUcs4(&cp, 1);
}

QString Symbols::glyph(const QString& name) const { return glyphText(name); }

bool Symbols::has(const QString& name) const { return findSymbol(name.toStdString()) != nullptr; }

} // namespace kelvo::ui
