/*
 * Keeps the symbol table as a compile-time array and answers lookups from it by binary search.
 * findSymbol returns the matching row or null, and symbolCodepoint builds on it, turning null into
 * the fallback glyph. The array never changes at run time, so the rows handed out, and the string
 * literals they view, stay valid for the whole run.
 */
#include "ui/format/SymbolTable.h"

#include <algorithm>
#include <array>

namespace kelvo::ui {
namespace {

// Sorted by name (findSymbol searches it by halves).
constexpr std::array rows = std::to_array<SymbolGlyph>({
    {"app.badge.fill", "application", 0xF614},
    {"app.fill", "application", 0xF614},
    {"aqi.medium", "blur", 0xF0B5},
    {"archivebox.fill", "archive", 0xF03C},
    {"arrow.clockwise", "refresh", 0xF450},
    {"arrow.down.circle.fill", "arrow-down-bold-circle", 0xF047},
    {"arrow.down.to.line.circle.fill", "download", 0xF1DA},
    {"arrow.up.circle.fill", "arrow-up-bold-circle", 0xF05F},
    {"arrow.uturn.backward.circle.fill", "backup-restore", 0xF06F},
    {"bubble.left.and.text.bubble.right.fill", "forum", 0xF28C},
    {"cable.connector", "usb", 0xF553},
    {"camera.viewfinder", "crop-free", 0xF19F},
    {"chart.line.uptrend.xyaxis", "trending-up", 0xF535},
    {"checkmark", "check", 0xF12C},
    {"checkmark.circle.fill", "check-circle", 0xF5E0},
    {"checkmark.shield.fill", "verified", 0xF565},
    {"chevron.left", "chevron-left", 0xF141},
    {"chevron.right", "chevron-right", 0xF142},
    {"circle", "checkbox-blank-circle-outline", 0xF130},
    {"clock.arrow.circlepath", "history", 0xF2DA},
    {"clock.fill", "clock", 0xF150},
    {"doc.fill", "file-document", 0xF219},
    {"doc.text.fill", "note-text", 0xF39E},
    {"doc.text.image.fill", "receipt", 0xF449},
    {"exclamationmark.triangle", "alert-outline", 0xF02A},
    {"exclamationmark.triangle.fill", "alert", 0xF026},
    {"externaldrive.fill", "database", 0xF1B8},
    {"externaldrive.fill.badge.checkmark", "server-security", 0xF492},
    {"eye", "eye", 0xF208},
    {"eye.fill", "eye", 0xF208},
    {"folder.fill", "folder", 0xF24B},
    {"gearshape.2.fill", "settings-box", 0xF494},
    {"gearshape.fill", "settings", 0xF493},
    {"globe", "earth", 0xF1E7},
    {"hammer.fill", "wrench", 0xF5B7},
    {"hand.raised.fill", "block-helper", 0xF0AD},
    {"info.circle", "information-outline", 0xF2FD},
    {"internaldrive", "harddisk", 0xF2CA},
    {"internaldrive.fill", "harddisk", 0xF2CA},
    {"iphone", "cellphone-iphone", 0xF120},
    {"iphone.gen3", "cellphone", 0xF11C},
    {"lock.fill", "lock", 0xF33E},
    {"lock.shield.fill", "security", 0xF483},
    {"magnifyingglass.circle", "magnify", 0xF349},
    {"moon.zzz.fill", "sleep", 0xF4B2},
    {"mug.fill", "coffee", 0xF176},
    {"paperclip", "paperclip", 0xF3E2},
    {"person.crop.circle.badge.checkmark", "account-check", 0xF008},
    {"photo.fill", "image", 0xF2E9},
    {"photo.on.rectangle.angled", "collage", 0xF640},
    {"photo.stack", "image-multiple", 0xF2F9},
    {"photo.stack.fill", "image-multiple", 0xF2F9},
    {"play.rectangle.fill", "filmstrip", 0xF230},
    {"power.circle.fill", "power", 0xF425},
    {"shippingbox.fill", "package-variant-closed", 0xF3D7},
    {"sparkle", "star", 0xF4CE},
    {"sparkles", "auto-fix", 0xF068},
    {"square.grid.2x2.fill", "view-grid", 0xF570},
    {"square.grid.3x3.fill", "view-quilt", 0xF574},
    {"square.on.square.fill", "content-duplicate", 0xF191},
    {"text.bubble.fill", "message-text", 0xF369},
    {"trash", "delete", 0xF1C0},
    {"trash.fill", "delete", 0xF1C0},
    {"xmark", "close", 0xF156},
    {"xmark.circle.fill", "close-circle", 0xF159},
});

} // namespace

// A view of the array itself, not a copy. The order is plain byte order, in which a dot comes
// before digits and letters, and a shorter name before its extensions: checkmark precedes
// checkmark.circle.fill, and gearshape.2.fill precedes gearshape.fill because 2 sorts before f. A
// row added out of order can make findSymbol miss names that are in the table.
std::span<const SymbolGlyph> symbolTable() { return rows; }

const SymbolGlyph* findSymbol(std::string_view name) {
    auto it = std::lower_bound(rows.begin(), rows.end(), name,
                               [](const SymbolGlyph& g, std::string_view n) { return g.name < n; });
    // lower_bound gives a position, not a match, so the name is compared again: tras lands on the
    // trash row and yields null, while zoom sorts after xmark.circle.fill and reaches the end,
    // which must not be dereferenced.
    return it != rows.end() && it->name == name ? &*it : nullptr;
}

// Matching is exact and case-sensitive: eye and eye.fill both give 0xF208, while Eye is not in the
// table and gives 0xF12F. No row uses 0xF12F, so that value always means an unmapped name.
char32_t symbolCodepoint(std::string_view name) {
    const SymbolGlyph* g = findSymbol(name);
    return g ? g->codepoint : fallbackSymbolCodepoint;
}

} // namespace kelvo::ui
