#pragma once
// The byte-count text shown everywhere, in file style: decimal units
// (1 KB = 1000 bytes), "." as the decimal separator.
//
// | bytes n                     | text                                         |
// |-----------------------------|----------------------------------------------|
// | n <= 0                      | "Zero KB" (negative counts show as zero)     |
// | 1                           | "1 byte"                                     |
// | 2 .. 999                    | "N bytes"                                    |
// | 1000 .. < 1 MB              | "N KB", no decimals                          |
// | 1 MB .. < 1 GB              | "N MB", at most one decimal                  |
// | 1 GB .. < 1 TB, TB, PB      | "N GB" / "N TB" / "N PB", at most two decimals |
//
// Rounding is half up, trailing zeros (and a bare ".") are dropped, and a value
// that rounds up to 1000 of its unit moves to the next unit: 999,999 -> "1 MB".
// Examples: 12,345 -> "12 KB"; 1,500,000 -> "1.5 MB"; 2,000,000,000 -> "2 GB";
// 1,234,567,890 -> "1.23 GB". PB is the largest unit.
#include <cstdint>
#include <string>

namespace kelvo::platform {

std::string formatBytes(std::int64_t bytes);

} // namespace kelvo::platform
