#pragma once
// Names shown on a single line (a tile's label, a status line, a crumb): a
// file name may hold line breaks, which would draw over the line below.
// Pure function over bytes; any thread.
#include <string>
#include <string_view>

namespace kelvo::platform {

// `text` with every line break drawn as one space: LF, CR, CR LF, vertical
// tab, form feed, and the UTF-8 next-line, line and paragraph separators
// (U+0085, U+2028, U+2029). Every other byte is kept as it is.
std::string oneLine(std::string_view text);

} // namespace kelvo::platform
