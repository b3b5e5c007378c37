#include "platform/stored/Json.h"

#include <gtest/gtest.h>

using namespace kelvo::platform;

TEST(Json, ParsesAndWritesCompactly) {
    struct Case { const char* in; const char* out; };
    for (const Case& c : {
             Case{" [ 1 , -2 ,\n\t0 ] ", "[1,-2,0]"},
             Case{"{\"b\":1,\"a\":[true,false,null],\"c\":{}}", "{\"b\":1,\"a\":[true,false,null],\"c\":{}}"},
             Case{"[]", "[]"},
             Case{"\"a\\/b\"", "\"a/b\""},  // "/" is never escaped on writing
             Case{"\"\\u00e9\\u20ac\"", "\"\xc3\xa9\xe2\x82\xac\""},
             Case{"\"\\ud83d\\ude00\"", "\"\xf0\x9f\x98\x80\""},
             Case{"\"\\u0000\"", "\"\\u0000\""},
             Case{"-0", "0"},
             Case{"1.5", "1.5"},
             Case{"2E3", "2000.0"},  // stays a double
             Case{"-1.25e-7", "-1.25e-07"},
         }) {
        auto v = parseJson(c.in);
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(writeJson(*v), c.out) << c.in;
    }
}

// A whole number just outside the 64-bit range is not an error but becomes a double, with its loss
// of precision. A fraction or exponent also makes a double, even when the value is whole, as in
// 1.0.
TEST(Json, IntegersAreOnlyWholeNumbersThatFit) {
    struct Case { const char* in; bool isInt; };
    for (const Case& c : {
             Case{"9223372036854775807", true},
             Case{"-9223372036854775808", true},
             Case{"9223372036854775808", false},
             Case{"-9223372036854775809", false},
             Case{"1.0", false},
             Case{"1e2", false},
             Case{"12", true},
         }) {
        auto v = parseJson(c.in);
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(v->asInt() != nullptr, c.isInt) << c.in;
        EXPECT_EQ(v->asDouble() != nullptr, !c.isInt) << c.in;
    }
    // The smallest integer needs its own check: its magnitude is one more than the largest
    // positive value, so parsing the digits first and negating afterwards would overflow.
    EXPECT_EQ(*parseJson("-9223372036854775808")->asInt(), INT64_MIN);
}

TEST(Json, RefusesWhatIsNotStrictJson) {
    // The brackets are balanced, so depth is the one reason to refuse this text. The same shape
    // with one level less must parse, as checked at the end.
    std::string deep(jsonMaxDepth + 1, '[');
    deep += std::string(jsonMaxDepth + 1, ']');
    for (const std::string& bad : std::vector<std::string>{
             "", " ", "[1,]", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{a:1}", "01", "1.", ".5", "-", "+1", "1e",
             "0x10", "NaN", "1e999", "nul", "True", "[1] x", "'a'", "\"abc", "\"\\x\"", "\"\\u12\"",
             "\"a\nb\"",                   // raw control character
             "\"\xff\"",                   // raw bytes that are not UTF-8
             "\"\xed\xa0\x80\"",           // an encoded surrogate
             "\"\xc0\xaf\"",               // an overlong form
             "\"\\ud800\"",                // lone high surrogate
             "\"\\ud800\\u0041\"",
             "\"\\udc00\"",                // lone low surrogates outside dc80..dcff
             "\"\\udd00\"",
             "{\"a\":1,\"a\":2}",          // duplicate member
             "\xef\xbb\xbf[]",             // byte order mark
             deep,
         })
        EXPECT_FALSE(parseJson(bad)) << bad;

    std::string limit(jsonMaxDepth, '[');
    limit += std::string(jsonMaxDepth, ']');
    EXPECT_TRUE(parseJson(limit));
}

TEST(Json, StringEscapes) {
    struct Case { std::string in; const char* out; };
    for (const Case& c : {
             Case{"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
             Case{"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
             Case{std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
             Case{std::string("\0", 1), "\"\\u0000\""},
             Case{"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
             Case{"\xff\x80", "\"\\udcff\\udc80\""},
             Case{"a\xc3", "\"a\\udcc3\""},                     // cut-off sequence
             Case{"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},  // encoded surrogate
             Case{"\xc0\xaf", "\"\\udcc0\\udcaf\""},             // overlong
             Case{"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // above U+10FFFF
             Case{"/home/u/caf\xe9.txt", "\"/home/u/caf\\udce9.txt\""},    // Latin-1 name
         })
        EXPECT_EQ(writeJson(JsonValue(c.in)), c.out) << c.in;
}

// This guards names such as Linux file names, which need not be UTF-8: what was stored must come
// back byte for byte.
TEST(Json, EveryByteStringSurvivesARoundTrip) {
    // All one- and two-byte strings, plus some longer mixes of valid and stray bytes.
    std::vector<std::string> samples;
    // The loops give 256 strings of one byte and 65536 of two, which cover each lead byte followed
    // by each possible second byte.
    for (int a = 0; a < 256; ++a) {
        samples.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) samples.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    // Complete characters stand next to cut-off ones: e2 82 is broken by ff, and the last sequence
    // lacks its fourth byte.
    samples.push_back("\xe2\x82\xac\xe2\x82\xff\xf0\x9f\x98\x80\xf0\x9f\x98");
    for (const std::string& s : samples) {
        std::string text = writeJson(JsonValue(s));
        auto back = parseJson(text);
        ASSERT_TRUE(back) << text;
        ASSERT_TRUE(back->asString()) << text;
        ASSERT_EQ(*back->asString(), s) << text;
    }
}

TEST(Json, ObjectsKeepTheirOrder) {
    auto v = parseJson("{\"z\":1,\"a\":\"x\",\"m\":[2]}");
    ASSERT_TRUE(v && v->asObject());
    ASSERT_EQ(v->asObject()->size(), 3u);
    EXPECT_EQ((*v->asObject())[0].first, "z");
    EXPECT_EQ((*v->asObject())[2].first, "m");
    ASSERT_TRUE(v->find("a"));
    EXPECT_EQ(*v->find("a")->asString(), "x");
    EXPECT_EQ(v->find("nope"), nullptr);
    // Asking a value that is not an object gives a null pointer, the same as a missing member, so
    // callers can't tell the two apart by find alone.
    EXPECT_EQ(JsonValue(1).find("a"), nullptr);
    // The array mixes kinds on purpose. The literal "s" must become a string; a plain conversion
    // of its pointer could just as well yield true.
    JsonValue::Object built{{"b", 1}, {"a", JsonValue::Array{JsonValue(), true, 2.5, "s"}}};
    EXPECT_EQ(writeJson(JsonValue(built)), "{\"b\":1,\"a\":[null,true,2.5,\"s\"]}");
}
