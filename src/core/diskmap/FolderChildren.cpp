#include "core/diskmap/FolderChildren.h"

#include "core/scanner/FS.h"
#include "core/scanner/StepPool.h"
#include "platform/files/DirReader.h"
#include "platform/places/PathText.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>

namespace kelvo {
namespace {

std::string childPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

std::vector<TreeNode> largestWithBucket(std::vector<TreeNode> measured, const std::string& folder) {
    std::stable_sort(measured.begin(), measured.end(),
                     [](const TreeNode& a, const TreeNode& b) { return a.size > b.size; });
    if (measured.size() <= kDiskMapTiles) return measured;
    TreeNode bucket;
    bucket.name = std::to_string(measured.size() - kDiskMapTiles) + " smaller items";
    bucket.path = folder;
    bucket.isOther = true;
    for (std::size_t i = kDiskMapTiles; i < measured.size(); ++i) bucket.size += measured[i].size;
    measured.resize(kDiskMapTiles);
    measured.push_back(std::move(bucket));
    return measured;
}

std::vector<TreeNode> measureChildren(const std::string& folder, const std::function<bool()>& abandoned) {
    // The folder shown is listed through its link (/bin on Debian, a linked
    // home); its children keep the folder's spelling and are never followed.
    // The listing reads each entry's own values (a link describes the link).
    const std::string real = platform::resolvedPath(folder);
    if (real.empty()) return {};
    std::optional<std::vector<platform::DirEntry>> listed = platform::listFolder(real);
    if (!listed) return {};
    std::vector<platform::DirEntry>& entries = *listed;
    // The kernel lists in no set order: name order makes equal sizes come out
    // the same way every time.
    std::sort(entries.begin(), entries.end(),
              [](const platform::DirEntry& a, const platform::DirEntry& b) { return a.name < b.name; });

    std::vector<std::optional<TreeNode>> slots(entries.size());
    std::mutex slotLock;
    std::vector<std::function<void()>> jobs;
    jobs.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        jobs.emplace_back([&, i]() noexcept {
            try {
                if (abandoned && abandoned()) return;
                const platform::DirEntry& e = entries[i];
                if (e.hasValues && e.type == platform::EntryType::symlink) return;
                TreeNode node;
                node.path = childPath(folder, e.name);
                node.size = FS::allocatedSize(node.path);
                if (node.size < 1) return;
                node.name = e.name;
                node.isDir = e.hasValues && e.type == platform::EntryType::directory;
                std::lock_guard g(slotLock);
                slots[i] = std::move(node);
            } catch (...) {
                // A child that cannot be measured is left out, like one of size 0.
            }
        });
    }
    // Each child's own walk brings its threads; these only keep many small
    // children going at once.
    runJobs(jobs, std::max(2u, std::thread::hardware_concurrency()));

    std::vector<TreeNode> measured;
    for (auto& s : slots)
        if (s) measured.push_back(std::move(*s));
    return largestWithBucket(std::move(measured), folder);
}

} // namespace kelvo
