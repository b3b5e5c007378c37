/*
 * Holds Safety::isProtected to tables of paths and expected answers, under the mac and the linux
 * profile. A test builds a FixtureHome, lets expectCases put the fixture's home in place of the
 * leading H, and compares the guard's answer row by row. The tables rest on one default: a path is
 * protected unless it lies in an area that is opened up, and some places inside those areas stay
 * closed. Other tests change what the answer depends on: the user-dirs file, the current folder,
 * links on the way and HOME itself. After setting HOME they call platform::reloadHomeFolder()
 * before asking again.
 */
#include "core/safety/Safety.h"
#include "platform/places/Home.h"
#include "support/FixtureHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace kelvo;
using kelvo::testing::FixtureHome;
namespace fs = std::filesystem;

namespace {

// A folder and its contents often need separate rows because the answers differ: H/Documents is
// protected only as itself, so H/Documents/report.pdf may move, while H/Library/Mail is protected
// with what lies below it.
struct Case {
    std::string path;  // a leading "H" stands for the home folder
    // True is also the answer for the empty path and for places outside the allowed areas, such as
    // /usrx/file.
    bool isProtected;
};

// Position 0 limits rfind to the start, so an H further on is left alone: with a home of
// /r/home/user, H/Library becomes /r/home/user/Library. The join tidies nothing, which lets rows
// such as H//Library reach the guard in their odd spelling. A path without a leading H, the empty
// one included, is returned unchanged.
std::string expand(const std::string& p, const std::string& home) {
    return p.rfind("H", 0) == 0 ? home + p.substr(1) : p;
}

// EXPECT rather than ASSERT lets the remaining rows run after a wrong one. The message shows the
// path as the table spells it, with its H.
void expectCases(const std::vector<Case>& cases, const std::string& home) {
    for (const Case& c : cases)
        EXPECT_EQ(Safety::isProtected(expand(c.path, home)), c.isProtected) << c.path;
}

// Rules that hold on both profiles.
const std::vector<Case> commonCases = {
    {"/", true},
    {"", true},
    {"H", true},
    {"H/", true},
    {"H/Applications", false},
    {"H/Library", true},
    {"H/Library/Caches", false},
    {"H/Documents", true},
    {"H/Desktop", true},
    {"H/Pictures", true},
    {"H/Downloads", true},
    {"H/Movies", true},
    {"H/Music", true},
    {"H/Downloads/setup.dmg", false},
    {"H/Documents/report.pdf", false},
    {"H/Documents/.report.pdf.icloud", true},
    {"H/Documents/..", true},
    {"H/Pictures/Photos Library.photoslibrary", true},
    {"H/Pictures/Photos Library.photoslibrary/originals/a.jpg", true},
    {"H/Library/Mail", true},
    {"H/Library/Mail/V10/x", true},
    {"H/Library/Containers/com.apple.mail/Data/Library/Mail Downloads/x.pdf", false},
    {"H/Library/Containers/x/library/Mail/y", false},  // case-sensitive
    {"H/Archive/Mail/y", false},
    {"H/Library/Mobile Documents", true},
    {"H/Library/Mobile Documents/com~apple~CloudDocs/a.txt", true},
    {"H/Library/Mobile Documents Old", true},  // plain prefix
    {"H/Library/CloudStorage/Dropbox/a", true},
    {"/usr/local/bin/x", true},
    {"/usr", true},
    {"/usrx/file", true},  // outside every allowed area
    {"/private/var/db/x", true},
    {"/etc/hosts", true},
    {"/var/db/x", true},
    {"/System/Library/x", true},
    {"/system/x", true},
    {"/dev/null", true},
    {"/cores/core.1", true},
    {"/bin/sh", true},
    {"/sbin/init", true},
    {"/Volumes/Disk/file", true},
    {"/tmp/file", true},
    {"/Applications", true},
    {"/Library", true},
    // The normal form: repeated "/", "." and ".." are resolved first.
    {"//", true},
    {"H//Library", true},
    {"H/Library/", true},
    {"H/./Library/.", true},
    {"H/x/../Library", true},
    {"H//Library//Caches//a", false},
    {"H/Library/Caches/../../Library", true},
    {"H/../user/Downloads", true},
};

} // namespace

// The tables expand H with fx.home(), so their rows mean something only while the guard works with
// that same home.
TEST(Safety, HomeIsThePlatformHome) {
    FixtureHome fx;
    EXPECT_EQ(Safety::home(), fx.home());
}

TEST(Safety, MacProfileRules) {
    FixtureHome fx(platform::ProfileKind::mac);
    expectCases(commonCases, fx.home());
    // Children of /Applications and /Library may move on this profile, but a Library/Mail folder
    // stays closed there too. The rows with ".." show that the area is judged after the path is
    // resolved: /Applications/../etc counts as /etc. H/.ssh and H/Videos are free here and
    // protected on linux.
    expectCases({
                    {"/Applications/Some.app", false},
                    {"/Applications/Some.app/Contents/MacOS/x", false},
                    {"/Library/Caches/x", false},
                    {"/Library/Mail/V10/x", true},
                    {"/Library/Caches/../../usr/x", true},
                    {"/Applications/../etc", true},
                    {"H/.ssh", false},
                    {"H/Videos", false},
                    {"/opt/Tool.AppImage", true},
                },
                fx.home());
}

// Runs the common table again with a user-dirs file in place, so the added folders must not
// disturb the shared rules.
TEST(Safety, LinuxProfileAdditions) {
    FixtureHome fx;
    // The bytes c3 ba are a u with an acute accent as one character. The table also asks for the
    // same name as a plain u followed by cc 81, which must match although the bytes differ.
    fx.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"$HOME/M\xc3\xbasica\"\n");
    expectCases(commonCases, fx.home());
    // /opt//x/../Tool-2.AppImage comes down to /opt/Tool-2.AppImage and may move. The ending is
    // case-sensitive, needs a name before it and counts only for an entry directly in /opt, so a
    // path below Tool.AppImage is refused.
    expectCases({
                    {"/Applications/Some.app", true},  // nothing is allowed outside home
                    {"/Library/Caches/x", true},
                    {"H/.ssh", true},
                    {"H/.ssh/id_ed25519", true},
                    {"H/.sshx", false},
                    {"H/.gnupg/pubring.kbx", true},
                    {"H/.local/share/keyrings/login.keyring", true},
                    {"H/.local/share/Trash/files/a", false},
                    {"H/.password-store/mail.gpg", true},
                    {"H/.thunderbird/profile/prefs.js", true},
                    {"H/.cache/pip/x", false},
                    {"H/Videos", true},
                    {"H/Videos/clip.mp4", false},
                    {"H/Dokumente", true},
                    {"H/Dokumente/brief.odt", false},
                    {"H/M\xc3\xbasica", true},
                    {"H/Mu\xcc\x81sica", true},  // the same name, decomposed
                    {"H/M\xc3\xbasica/song.ogg", false},
                    // AppImage files directly in /opt, and nothing else there.
                    {"/opt/Tool.AppImage", false},
                    {"/opt//x/../Tool-2.AppImage", false},
                    {"/opt", true},
                    {"/opt/", true},
                    {"/opt/.AppImage", true},
                    {"/opt/tool.appimage", true},
                    {"/opt/tool", true},
                    {"/opt/tool/Tool.AppImage", true},
                    {"/opt/Tool.AppImage/usr/bin/tool", true},
                    {"/optx/Tool.AppImage", true},
                    {"/usr/opt/Tool.AppImage", true},
                },
                fx.home());
}

TEST(Safety, APathWithANulByteIsProtected) {
    // The explicit length of 10 in the next check covers the NUL and the nine characters of
    // "/Caches/x". Without it the string would end at the NUL and the check would only ask about
    // Library.
    FixtureHome fx;
    // Every system call would stop at the NUL and act on the home's Library.
    EXPECT_TRUE(Safety::isProtected(fx.path("Library") + std::string("\0/Caches/x", 10)));
    // The same path without the NUL may move, so the refusal above comes from that byte alone.
    EXPECT_FALSE(Safety::isProtected(fx.path("Library/Caches/x")));
}

TEST(Safety, NoticesAChangedUserDirsFile) {
    FixtureHome fx;
    // Asking before the file exists matters: an answer or folder list kept from this call would
    // make the last check fail.
    EXPECT_FALSE(Safety::isProtected(fx.path("Bilder")));
    fx.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_TRUE(Safety::isProtected(fx.path("Bilder")));
}

TEST(Safety, RelativePathsTakeTheCurrentFolder) {
    FixtureHome fx(platform::ProfileKind::mac);
    fx.mkdir("Library/Caches");
    // The current folder belongs to the whole process, so it is saved here and put back before the
    // results are checked and the fixture goes away.
    const fs::path before = fs::current_path();
    fs::current_path(fx.home());
    const bool library = Safety::isProtected("Library");
    const bool caches = Safety::isProtected("Library/Caches/x");
    const bool dot = Safety::isProtected(".");
    // Library/.. is the home and one more ".." is its parent, which lies outside the allowed
    // areas.
    const bool up = Safety::isProtected("Library/../..");
    fs::current_path(before);
    EXPECT_TRUE(library);
    EXPECT_FALSE(caches);
    EXPECT_TRUE(dot);
    EXPECT_TRUE(up);
}

// Links in the parent part of a path are followed before the rules apply, while a link in last
// place is judged as the link itself. So H/dl-link may move although Downloads may not.
TEST(Safety, ParentResolvedThroughSymbolicLinks) {
    for (auto kind : {platform::ProfileKind::mac, platform::ProfileKind::linux}) {
        FixtureHome fx(kind);
        fx.mkdir("Downloads/sub");
        fx.mkdir("Library/Caches");
        fx.mkdir(".ssh");
        fx.mkdir("plain");
        fs::create_directory_symlink("/etc", fx.path("etc-link"));
        fs::create_directory_symlink("/", fx.path("root-link"));
        fs::create_directory_symlink(fx.home(), fx.path("home-link"));
        fs::create_directory_symlink(fx.path("Downloads"), fx.path("dl-link"));
        // The root holds the home folder, so this link leads out of the home and whatever is
        // reached through it must be refused.
        fs::create_directory_symlink(fx.root(), fx.path("outside-link"));
        fs::create_directory_symlink(fx.path(".ssh"), fx.path("keys"));
        fs::create_directory_symlink(fx.path("Library/Caches"), fx.path("plain/caches-link"));
        // The target is never created. H/dangling/x must therefore be refused, whereas
        // H/missing/parent/x, with no link on the way, may move.
        fs::create_directory_symlink(fx.path("nowhere"), fx.path("dangling"));
        expectCases({
                        {"H/etc-link/passwd", true},
                        {"H/root-link/usr", true},
                        {"H/home-link/Library", true},    // resolves to the home's Library
                        {"H/home-link/Downloads", true},
                        {"H/home-link/Library/Caches/x", false},
                        {"H/dl-link", false},             // the link itself is moved as a link
                        {"H/dl-link/sub", false},         // inside Downloads: fine
                        {"H/outside-link/elsewhere", true},  // outside the allowed areas
                        {"H/plain/caches-link/x", false},
                        {"H/missing/parent/x", false},    // resolved from home, the nearest existing folder
                        // A parent that does not exist yet is resolved from its nearest existing ancestor.
                        {"H/outside-link/missing/deeper/x", true},
                        {"H/etc-link/missing/x", true},
                        {"H/dl-link/new/x", false},
                        {"H/plain/caches-link/new/x", false},
                        {"H/dangling/x", true},           // a link to nowhere could lead anywhere
                        {"H/dangling/missing/x", true},
                        {"H/dangling", false},            // the link itself is moved as the link
                    },
                    fx.home());
        // Kept out of the table because the answer depends on the profile: the link leads to .ssh,
        // which only the linux rules protect.
        EXPECT_EQ(Safety::isProtected(fx.path("keys/id_rsa")), kind == platform::ProfileKind::linux);
    }
}

TEST(Safety, HomeReachedThroughALinkWorksLikeItsTarget) {
    FixtureHome fx(platform::ProfileKind::mac);
    fs::create_directories(fx.root() + "/real/user/Library/Caches");
    fs::create_directory_symlink(fx.root() + "/real", fx.root() + "/alias");
    // The last part, user, is a real folder; the link is its parent, alias.
    const std::string linked = fx.root() + "/alias/user";
    const std::string real = fx.root() + "/real/user";
    setenv("HOME", linked.c_str(), 1);
    platform::reloadHomeFolder();
    // The guard's home is the resolved path, not the text of HOME. The remaining checks build on
    // that, hence ASSERT.
    ASSERT_EQ(Safety::home(), real);
    EXPECT_FALSE(Safety::isProtected(real + "/Library/Caches/x"));
    EXPECT_TRUE(Safety::isProtected(real + "/Library"));
    // Home itself, in either spelling, is never touched.
    EXPECT_TRUE(Safety::isProtected(real));
    // The parent alias resolves to real, which turns this path into the home itself.
    EXPECT_TRUE(Safety::isProtected(linked));
    setenv("HOME", fx.home().c_str(), 1);
    platform::reloadHomeFolder();
}

// With no home to measure from, the guard must refuse even paths it would otherwise allow, such as
// /Applications/Some.app on mac.
TEST(Safety, UnusableHomeProtectsEverything) {
    for (auto kind : {platform::ProfileKind::mac, platform::ProfileKind::linux}) {
        FixtureHome fx(kind);
        fx.mkdir("Library/Caches");
        // In turn: the root, the root spelt with two slashes, a relative path and a folder that
        // does not exist.
        for (const char* bad : {"/", "//", "relative/home", "/nonexistent-kelvo-home"}) {
            setenv("HOME", bad, 1);
            platform::reloadHomeFolder();
            ASSERT_EQ(Safety::home(), "") << bad;
            for (const std::string& p : {fx.path("Library/Caches/x"), std::string("/Applications/Some.app"),
                                         std::string("/Library/Caches/x"), std::string("/x")})
                EXPECT_TRUE(Safety::isProtected(p)) << bad << " " << p;
        }
        // With the proper home back, the same cache path may move again, so the refusals above
        // came from HOME and not from the fixture.
        setenv("HOME", fx.home().c_str(), 1);
        platform::reloadHomeFolder();
        EXPECT_FALSE(Safety::isProtected(fx.path("Library/Caches/x")));
    }
}

// Without links on the way, the lexical test must give the full test's answer:
// the home walk relies on it for every folder it meets.
TEST(Safety, LexicalTestAgreesWhereNoLinkIsOnTheWay) {
    using platform::ProfileKind;
    // Unlike the table type above, rel is taken below the home and has no H.
    struct Case { ProfileKind kind; std::string rel; bool isProtected; };
    const std::string decomposedE = "e\xCC\x81";  // e + combining acute accent
    // Mac and linux rows differ in kind, so each gets its own fixture. Documents/Library/Mailbox
    // shows that Mail must match a whole folder name.
    const std::vector<Case> cases{
        {ProfileKind::mac, "Documents", true},
        {ProfileKind::mac, "Documents/old/Library/Mail", true},
        {ProfileKind::mac, "Pictures/Photos Library.photoslibrary", true},
        {ProfileKind::mac, "Documents/deep/folder.icloud", true},
        {ProfileKind::mac, "Library/Mobile Documents/com~apple~CloudDocs", true},
        {ProfileKind::mac, "Library/CloudStorage/Dropbox", true},
        {ProfileKind::mac, "Documents/projects/src", false},
        {ProfileKind::mac, "Documents/Library/Mailbox", false},
        {ProfileKind::linux, ".ssh", true},
        {ProfileKind::linux, ".gnupg/private-keys-v1.d", true},
        {ProfileKind::linux, ".local/share/keyrings", true},
        {ProfileKind::linux, "Videos", true},
        {ProfileKind::linux, "Media/Bilder", true},
        {ProfileKind::linux, "T" + decomposedE + "l" + decomposedE + "chargements", true},
        {ProfileKind::linux, "Media/Bilder/2024", false},
        {ProfileKind::linux, ".local/share/app", false},
    };
    for (const Case& c : cases) {
        FixtureHome fx(c.kind);
        // The download folder is written with the one-character accent while its row uses
        // decomposedE, so both tests have to treat the spellings as equal. The literal is split
        // before "chargements" because the c would otherwise be read as another hex digit of the
        // escape.
        fx.write(".config/user-dirs.dirs",
                 "XDG_PICTURES_DIR=\"$HOME/Media/Bilder\"\nXDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9" "chargements\"\n");
        fx.mkdir(c.rel);
        const std::string path = fx.path(c.rel);
        // Both tests are held to the expected value and not just to each other, so a mistake they
        // share would still show.
        EXPECT_EQ(Safety::isProtected(path), c.isProtected) << c.rel;
        EXPECT_EQ(Safety::isProtectedLexical(path), c.isProtected) << c.rel;
    }
}
