#pragma once
// Applications for tests and benchmarks, built at test time: AppImages (a
// small ELF stub, the runtime's stand-in, never run, followed by a SquashFS
// made with mksquashfs from the files given, as a real AppImage is laid out)
// and the Info.plist of ".app" bundles.
#include <string>
#include <utility>
#include <vector>

namespace kelvo::testing {

struct SquashFile {
    std::string name;     // path inside the image ("a.desktop", "usr/share/x.png")
    std::string content;  // the bytes; a link's target when `link`
    bool link = false;
};

// The bytes of a SquashFS holding the files (mksquashfs, root-owned, no xattrs).
std::string squashfsImage(const std::vector<SquashFile>& files);

// A 64-bit ELF header and its one section header. With `sectionEndMarksPayload`
// the section header table ends where the stub ends (the payload's offset);
// without it the header gives no section table, and a decoy "hsqs" stands in
// the padding, so only a search for a valid super block finds the payload.
std::string elfStub(bool sectionEndMarksPayload = true);

// The files of a typical image: "<id>.desktop" with the Name `name` (none
// when empty) naming the icon "editor", "editor.png" holding `iconBytes`, and
// ".DirIcon" linking to it.
std::vector<SquashFile> typicalAppImageFiles(const std::string& desktopId, const std::string& iconBytes = "PNGDATA",
                                             const std::string& name = "Editor");

// The Info.plist of a bundle with the identifier `id`, in the XML or the
// binary encoding (written by libplist).
std::string infoPlist(const std::string& id, bool binary = false);

// Runs a program with these arguments (no shell), its output discarded;
// true when it ran and exited with 0.
bool runQuietly(const std::vector<std::string>& args);

// Writes stub + image to `path` (parents created).
void writeAppImage(const std::string& path, const std::vector<SquashFile>& files, bool sectionEndMarksPayload = true);

} // namespace kelvo::testing
