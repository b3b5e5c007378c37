/*
 * Holds oneLine to a table of names in which line breaks become spaces and the other bytes stay as
 * they are.
 */
#include "platform/places/OneLine.h"

#include <gtest/gtest.h>

using namespace kelvo::platform;

TEST(OneLine, EveryLineBreakIsOneSpace) {
    struct Case { std::string in; std::string out; };
    for (const Case& c : {
             // A carriage return with its line feed is one break, but two line feeds are two
             // spaces. The ellipsis shares its first two bytes with the line separator, so all
             // three must be compared.
             Case{"plain name.txt", "plain name.txt"},
             Case{"two\nlines", "two lines"},
             Case{"dos\r\nline", "dos line"},
             Case{"old\rmac", "old mac"},
             Case{"\n\nstart", "  start"},
             Case{"end\n", "end "},
             Case{"tab\tstays", "tab\tstays"},
             Case{"v\vf\f", "v f "},
             Case{"next\xC2\x85line", "next line"},
             Case{"line\xE2\x80\xA8" "sep\xE2\x80\xA9" "para", "line sep para"},
             Case{"\xE2\x80\xA6 ellipsis \xC2\xA0nbsp", "\xE2\x80\xA6 ellipsis \xC2\xA0nbsp"},  // other characters kept
             Case{"cut\xC2", "cut\xC2"},            // a cut-off sequence passes through
             Case{"cut\xE2\x80", "cut\xE2\x80"},
             Case{"bad\xff\xfe", "bad\xff\xfe"},
             Case{"", ""},
         })
        EXPECT_EQ(oneLine(c.in), c.out) << c.in;
}
