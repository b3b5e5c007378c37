// What has sat untouched in the download folder for over 30 days. The last-use
// dates are read before anything is measured: reading a folder to measure it
// may itself change its access date where the kernel refuses O_NOATIME.
#include "core/safety/Safety.h"
#include "core/scanner/FS.h"
#include "core/scanner/ListingRoot.h"
#include "core/scanner/ScanEngine.h"
#include "platform/files/DirReader.h"

#include <chrono>

namespace kelvo {
namespace {

constexpr std::chrono::seconds kUntouched{2'592'000};  // 30 days

} // namespace

ScanEngine::DownloadUse ScanEngine::readDownloadUse() const {
    DownloadUse use;
    if (profile_.downloadsDir().empty()) return use;
    const std::optional<std::string> root = listingRoot(profile_.downloadsDir());
    if (!root) return use;
    const std::string& folder = *root;
    auto names = platform::listNames(folder);
    if (!names) return use;
    use.listed = true;
    use.folder = folder;
    for (std::string& name : *names) {
        if (name.empty() || name[0] == '.') continue;
        std::optional<Date> date = FS::lastOpened(folder + "/" + name);
        use.names.emplace_back(std::move(name), date);
    }
    return use;
}

std::vector<Finding> ScanEngine::downloads() {
    const DownloadUse use = downloadUse_ ? *downloadUse_ : readDownloadUse();
    if (!use.listed) return {};
    const std::string folder = use.folder;
    const Date now = Clock::now();
    const Date cutoff = now - kUntouched;
    std::vector<FileEntry> taken;
    for (const auto& [name, lastUse] : use.names) {
        if (flag_.cancelled()) break;  // what was gathered is still given
        const std::string path = folder + "/" + name;
        if (Safety::isProtected(path)) continue;
        FileEntry e = FS::entry(path);  // a folder is measured whole
        e.lastOpened = lastUse ? *lastUse : e.modified.value_or(now);
        if (*e.lastOpened < cutoff && e.size > 0) taken.push_back(std::move(e));
    }
    std::vector<Finding> out;
    out.emplace_back(FindingKind::oldDownloads, std::move(taken));
    return out;
}

} // namespace kelvo
