#pragma once
// The one table from the symbol names the views and the data model use ("sparkles",
// "internaldrive.fill", ...) to glyphs of the Material Design Icons font that
// Debian ships (fonts-materialdesignicons-webfont, version 1.6). A name that is
// not in the table gets a fallback glyph, so no symbol ever renders empty.
#include <span>
#include <string_view>

namespace kelvo::ui {

struct SymbolGlyph {
    std::string_view name;     // the symbol name as the views use it
    std::string_view iconName; // the icon's own name in the font (for people and tests)
    char32_t codepoint;        // private-use codepoint in the font
};

// Every mapped symbol, sorted by name.
std::span<const SymbolGlyph> symbolTable();

// The table row for a name; nothing for an unknown name.
const SymbolGlyph* findSymbol(std::string_view name);

// The glyph for a name: the table's, or the fallback's for an unknown name.
char32_t symbolCodepoint(std::string_view name);

// Shown for a name the table does not know (a small filled circle icon).
inline constexpr char32_t fallbackSymbolCodepoint = 0xF12F;  // "checkbox-blank-circle"

// Where Debian installs the font.
inline constexpr std::string_view iconFontPath =
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
inline constexpr std::string_view iconFontFamily = "Material Design Icons";

} // namespace kelvo::ui
