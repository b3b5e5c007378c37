// Builds a reproducible folder tree for the measuring benchmarks: nested
// folders, a spread of file sizes, hard links, symbolic links (to files, to
// folders, dangling) and hidden items. File data is kept tiny (most files are
// empty, large ones sparse) so the tree builds fast and takes little disk: it
// is the metadata that the walks pay for.
//
//   gen_tree <dir> [--entries N] [--seed S] [--jobs J]
//
// The same arguments always give the same tree. A finished tree carries a
// stamp file; running again with the same arguments reuses it. A folder that
// exists, is not empty and has no stamp is refused, so nothing is overwritten.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kStamp = ".kelvo-bench-tree";
constexpr int kTopFolders = 32;

struct Rng {
    std::uint64_t s;
    std::uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(s >> 33);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

const char* const kExts[] = {".txt", ".jpg", ".png", ".c", ".o", ".json", ".log", ".md", ".mp3", ".pdf", ".h", ""};

struct Counts {
    std::uint64_t files = 0, folders = 0, hardLinks = 0, symlinks = 0;
};

// One top-level subtree, grown breadth first until it holds `budget` entries.
Counts buildSubtree(const std::string& top, std::uint64_t budget, std::uint64_t seed) {
    Counts c;
    Rng rng{seed};
    std::deque<std::string> queue{top};
    std::vector<std::string> linkable;  // files that may get a second name
    std::uint64_t made = 0;
    const std::uint64_t folderQuota = budget / 18 + 1;
    while (made < budget && !queue.empty()) {
        std::string dir = queue.front();
        queue.pop_front();
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        const std::uint32_t files = 4 + rng.below(28);
        for (std::uint32_t i = 0; i < files && made < budget; ++i) {
            char name[64];
            const bool hidden = rng.below(100) < 3;
            std::snprintf(name, sizeof name, "%sf%04u%s", hidden ? "." : "", i, kExts[rng.below(std::size(kExts))]);
            const std::uint32_t kind = rng.below(1000);
            if (kind < 850) {
                // Empty: metadata only.
                if (::mknodat(fd, name, S_IFREG | 0644, 0) != 0) continue;
            } else {
                int f = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (f < 0) continue;
                if (kind < 960) {
                    ::posix_fallocate(f, 0, 1 + rng.below(4096));        // one block
                } else if (kind < 990) {
                    ::posix_fallocate(f, 0, 4096 * (2 + rng.below(15)));  // a few blocks
                } else {
                    // Large but sparse: megabytes long, one block written near the end.
                    off_t len = (1 + static_cast<off_t>(rng.below(512))) << 20;
                    if (::ftruncate(f, len) == 0) (void)::pwrite(f, "k", 1, len - 1);
                }
                ::close(f);
            }
            ++made;
            ++c.files;
            if (rng.below(100) < 2) linkable.push_back(dir + "/" + name);
        }
        // A hard link here to a file met earlier (often in another folder).
        if (!linkable.empty() && made < budget && rng.below(3) == 0) {
            std::string target = linkable[rng.below(static_cast<std::uint32_t>(linkable.size()))];
            std::string name = "hl" + std::to_string(made);
            if (::linkat(AT_FDCWD, target.c_str(), fd, name.c_str(), 0) == 0) {
                ++made;
                ++c.hardLinks;
            }
        }
        if (made < budget && rng.below(4) == 0) {
            std::string name = "ln" + std::to_string(made);
            const std::uint32_t k = rng.below(3);
            std::string target = k == 0 ? "f0000.txt" : k == 1 ? ".." : "missing-" + std::to_string(made);
            if (::symlinkat(target.c_str(), fd, name.c_str()) == 0) {
                ++made;
                ++c.symlinks;
            }
        }
        // Sub-folders, three on average, until the subtree has its share of
        // folders (about one per 18 entries); breadth first, so depths come
        // out as in a real home. Never none while the budget lasts and nothing
        // else is queued, so the tree always reaches its size.
        std::uint32_t subs = c.folders < folderQuota ? rng.below(7) : 0;
        if (queue.empty() && made < budget && subs == 0) subs = 2;
        for (std::uint32_t i = 0; i < subs && made < budget; ++i) {
            char name[64];
            const std::uint32_t k = rng.below(100);
            if (k < 4) std::snprintf(name, sizeof name, ".hidden%u", i);
            else if (k < 6) std::snprintf(name, sizeof name, "node_modules");
            else if (k < 8) std::snprintf(name, sizeof name, "caf\xc3\xa9 %u", i);
            else std::snprintf(name, sizeof name, "d%03u", i);
            if (::mkdirat(fd, name, 0755) != 0) continue;
            ++made;
            ++c.folders;
            queue.push_back(dir + "/" + name);
        }
        ::close(fd);
    }
    return c;
}

bool isEmptyFolder(const std::string& path) {
    DIR* d = ::opendir(path.c_str());
    if (!d) return false;
    bool empty = true;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(d);
    return empty;
}

std::string readAll(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[256];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

int usage() {
    std::fprintf(stderr, "usage: gen_tree <dir> [--entries N] [--seed S] [--jobs J]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string root = argv[1];
    std::uint64_t entries = 1'000'000, seed = 1;
    unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        if (a == "--entries") entries = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--seed") seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--jobs") jobs = std::max(1u, static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10)));
        else return usage();
    }
    const std::string stampPath = root + "/" + kStamp;
    const std::string stamp = "entries=" + std::to_string(entries) + " seed=" + std::to_string(seed) + "\n";

    if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) {
        std::perror(root.c_str());
        return 1;
    }
    if (!isEmptyFolder(root)) {
        if (readAll(stampPath) == stamp) {
            std::printf("reusing %s (%s)\n", root.c_str(), stamp.substr(0, stamp.size() - 1).c_str());
            return 0;
        }
        std::fprintf(stderr, "%s is not empty and is not a tree made with these arguments; refusing to touch it\n",
                     root.c_str());
        return 1;
    }

    std::vector<Counts> counts(kTopFolders);
    std::atomic<int> nextTop{0};
    auto worker = [&] {
        for (int t; (t = nextTop.fetch_add(1)) < kTopFolders;) {
            std::string top = root + "/top" + std::to_string(t);
            if (::mkdir(top.c_str(), 0755) != 0) continue;
            std::uint64_t share = entries / kTopFolders + (static_cast<std::uint64_t>(t) < entries % kTopFolders);
            // The top folder itself is one of the entries.
            counts[t] = buildSubtree(top, share > 0 ? share - 1 : 0, seed * 1000003 + static_cast<std::uint64_t>(t));
            counts[t].folders += 1;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();

    Counts total;
    for (const Counts& c : counts) {
        total.files += c.files;
        total.folders += c.folders;
        total.hardLinks += c.hardLinks;
        total.symlinks += c.symlinks;
    }
    if (FILE* f = std::fopen(stampPath.c_str(), "wb")) {
        std::fputs(stamp.c_str(), f);
        std::fclose(f);
    }
    std::printf("built %s: %llu files, %llu folders, %llu hard links, %llu symbolic links\n", root.c_str(),
                static_cast<unsigned long long>(total.files), static_cast<unsigned long long>(total.folders),
                static_cast<unsigned long long>(total.hardLinks), static_cast<unsigned long long>(total.symlinks));
    return 0;
}
