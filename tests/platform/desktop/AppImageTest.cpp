/*
 * Feeds made-up AppImages, an ELF stub with a squashfs image behind it, to the reader that takes
 * the desktop id, icon and name from the bytes. One test settles which entry, name and icon win in
 * well-formed images. The other damages a good image in many ways and asks above all that the
 * reader comes back. Both rewrite one path over and over, so each read has to reflect the bytes
 * just written.
 */
#include "platform/desktop/AppImage.h"
#include "support/AppImageFixture.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kelvo;
using namespace kelvo::testing;

namespace {

// Overwrites width bytes with value, lowest byte first as squashfs stores its numbers. The string
// never grows: what would fall past its end is dropped. 1u << 30 in four bytes becomes 00 00 00
// 40.
void patch(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width && at + i < bytes.size(); ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(AppImage, ReadsTheDesktopIdAndIconWithoutRunningTheImage) {
    FixtureHome fx;
    struct Case {
        const char* what;
        std::vector<SquashFile> files;
        bool sectionEnd;
        std::optional<std::string> id;
        std::optional<std::string> icon;
        // Cases that leave this out expect no name, which includes the one with an empty Name=.
        std::optional<std::string> name = std::nullopt;
    };
    // A PNG signature with plain text behind it will do, since the icon comes back as raw bytes
    // and is compared as such.
    const std::string png = "\x89PNG\r\n\x1a\nicon";
    // The id is the entry's file name without .desktop, so a.first.desktop gives a.first. A
    // problem with the icon costs only the icon: the link loop and the file of 1'048'577 bytes,
    // one over the cap, still give an id.
    const std::vector<Case> cases{
        {"typical", typicalAppImageFiles("org.example.Editor", png), true, "org.example.Editor", png, "Editor"},
        {"found by its magic", typicalAppImageFiles("org.example.Editor", png), false, "org.example.Editor", png, "Editor"},
        {"the unlocalised name",
         {{"n.desktop", "[Desktop Entry]\nName[de]=Notizen\nName=Notely\nName[fr]=Notes\n"}}, true, "n", std::nullopt,
         "Notely"},
        {"an empty name", {{"m.desktop", "[Desktop Entry]\nName=\n"}}, true, "m", std::nullopt},
        {"icon through .DirIcon",
         {{"b.desktop", "[Desktop Entry]\nIcon=missing\n"}, {"art.svg", "<svg/>"}, {".DirIcon", "./art.svg", true}},
         true, "b", "<svg/>"},
        {"icon named by the entry",
         {{"c.desktop", "[Desktop Entry]\nIcon=logo\n"}, {"logo.svg", "<svg>logo</svg>"}}, true, "c",
         "<svg>logo</svg>"},
        {"the first entry in name order", {{"z.last.desktop", "[Desktop Entry]\n"}, {"a.first.desktop", "[Desktop Entry]\n"}},
         true, "a.first", std::nullopt},
        {"an entry below the root does not count", {{"usr/share/applications/x.desktop", "[Desktop Entry]\n"}}, true,
         std::nullopt, std::nullopt},
        {"a link loop", {{"d.desktop", "[Desktop Entry]\n"}, {".DirIcon", ".DirIcon", true}}, true, "d", std::nullopt},
        {"an icon over the size cap", {{"e.desktop", "[Desktop Entry]\nIcon=big\n"}, {"big.png", std::string((1 << 20) + 1, 'x')}},
         true, "e", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string path = fx.path("Applications/x.AppImage");
        writeAppImage(path, c.files, c.sectionEnd);
        const auto got = platform::readAppImage(path, true);
        EXPECT_EQ(got.desktopId, c.id) << c.what;
        EXPECT_EQ(got.icon, c.icon) << c.what;
        EXPECT_EQ(got.name, c.name) << c.what;
        // Leaving the icon out must not change what is read for the name.
        const auto withoutIcon = platform::readAppImage(path, false);
        EXPECT_EQ(withoutIcon.icon, std::nullopt) << c.what;
        EXPECT_EQ(withoutIcon.name, c.name) << c.what;
    }
}

// Damaged and hostile images give no identifier, or one, but never a crash,
// a hang or a read out of bounds (also run under the sanitizers).
TEST(AppImage, BadImagesGiveNothingOrLittle) {
    FixtureHome fx;
    const std::string stub = elfStub();
    const std::string image = squashfsImage(typicalAppImageFiles("org.example.Editor"));
    const std::string good = stub + image;
    // The file system starts here, so offsets inside the super block are added to s below.
    const std::size_t s = stub.size();
    std::uint64_t used = 0;  // the super block's bytes_used; mksquashfs pads the image past it
    // The number is little-endian at byte 40, so the loop starts at its top byte and shifts eight
    // bits each time. The cast keeps bytes from 0x80 up from being sign-extended.
    for (int i = 7; i >= 0; --i) used = (used << 8) | static_cast<unsigned char>(image[40 + i]);
    // With more than 300 bytes in use, the cut in half falls behind the 96-byte super block and
    // not inside it.
    ASSERT_GT(used, 300u);

    // The order matters: the last loop over this list demands no identifier from its first six
    // entries, so other cases belong after them. The cuts are measured by used because taking a
    // byte off the end of the file could remove mere padding.
    std::vector<std::pair<std::string, std::string>> bad{
        {"empty", ""},
        {"the stub alone", stub},
        {"cut in the super block", good.substr(0, s + 50)},
        {"cut in half", good.substr(0, s + used / 2)},
        {"cut one byte short", good.substr(0, s + used - 1)},
        {"no ELF", image},
        {"an ELF with a section table past the end", [&] { std::string b = good; patch(b, 0x28, ~0ull, 8); return b; }()},
    };
    // Super blocks that lie about the size and the tables.
    for (std::size_t field : {40u, 48u, 64u, 72u, 80u, 32u}) {
        // Nothing at all, a place far past the end, a value that overflows when anything is added,
        // and one that leaves eight bytes of the image.
        for (std::uint64_t value : std::vector<std::uint64_t>{0, 1ull << 40, ~0ull, image.size() - 8}) {
            std::string b = good;
            patch(b, s + field, value, 8);
            bad.emplace_back("super block field " + std::to_string(field), b);
        }
    }
    // emplace_back returns the new pair, so the copy in the list is patched in place. A block size
    // of 1 GiB and the highest 32-bit inode count must not be taken at their word.
    patch(bad.emplace_back("block size", good).second, s + 12, 1u << 30, 4);
    patch(bad.emplace_back("inode count", good).second, s + 4, ~0u, 4);
    // Bytes flipped all over the file system.
    for (std::size_t at = 96; at < image.size(); at += 37) {
        // One damaged byte per copy, at 96, 133, 170 and so on, which spares the super block. XOR
        // with a value other than zero makes sure the byte changes.
        std::string b = good;
        b[s + at] = static_cast<char>(b[s + at] ^ 0x5A);
        bad.emplace_back("flipped at " + std::to_string(at), b);
    }
    const std::string path = fx.path("x.AppImage");
    for (const auto& [what, bytes] : bad) {
        writeFile(path, bytes);
        const auto got = platform::readAppImage(path, true);
        // The damage may miss everything the id is read from, so finding one is fine, but an empty
        // one is not.
        if (got.desktopId) {
            EXPECT_FALSE(got.desktopId->empty()) << what;
        }
    }
    for (std::size_t i = 0; i < 6; ++i) {
        writeFile(path, bad[i].second);
        EXPECT_FALSE(platform::readAppImage(path, true).desktopId) << bad[i].first;
    }

    // Not regular files: never opened for reading, never waited on.
    fx.mkdir("Folder.AppImage");
    EXPECT_FALSE(platform::readAppImage(fx.path("Folder.AppImage"), true).desktopId);
    ASSERT_EQ(::mkfifo(fx.path("Fifo.AppImage").c_str(), 0644), 0);
    EXPECT_FALSE(platform::readAppImage(fx.path("Fifo.AppImage"), true).desktopId);
    writeFile(fx.path("real.AppImage"), good);
    ASSERT_EQ(::symlink(fx.path("real.AppImage").c_str(), fx.path("Link.AppImage").c_str()), 0);
    EXPECT_FALSE(platform::readAppImage(fx.path("Link.AppImage"), true).desktopId);
    // The same file opened by its own name gives the id, so it was the link that was refused
    // above.
    EXPECT_EQ(platform::readAppImage(fx.path("real.AppImage"), false).desktopId, "org.example.Editor");
}

} // namespace
