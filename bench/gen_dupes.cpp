// Generates the reproducible tree the duplicate-finder benchmark runs on: sets
// of identical files, files of one size with different content, pairs equal in
// their first and last MiB but different in the middle, hard links, files of
// sizes no other file has, and small duplicates below the 1,000,000-byte cut
// that every tool must leave out. About 2.5 GB at scale 1.
//
// Usage: gen_dupes <new or empty folder> [scale]
// The folder gets a marker file ".kelvo-dupes-tree" so scripts can tell it
// from anything else before they replace it. Nothing is ever overwritten.
#include "SplitMix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using kelvo::bench::mix;
using kelvo::bench::Rng;

constexpr std::int64_t MiB = 1 << 20;

// Content block `index` of the stream `seed`: fast, and the same on every run.
void fillBlock(std::vector<unsigned char>& buf, std::uint64_t seed, std::uint64_t index) {
    std::uint64_t a = mix(seed * 0x100000001B3ull + index), b = mix(a ^ 0xD1B54A32D192ED03ull);
    auto* p = reinterpret_cast<std::uint64_t*>(buf.data());
    for (std::size_t i = 0; i < buf.size() / 8; ++i) {
        // xorshift128+
        std::uint64_t x = a, y = b;
        a = y;
        x ^= x << 23;
        b = x ^ y ^ (x >> 17) ^ (y >> 26);
        p[i] = b + y;
    }
}

std::string root;
std::int64_t totalBytes = 0;
int totalFiles = 0;

std::string at(const std::string& rel) { return root + "/" + rel; }

// Writes `size` bytes of stream `seed` to every path; the copy at index
// `alteredCopy` gets one byte flipped at `alteredAt`.
void writeCopies(const std::vector<std::string>& rels, std::int64_t size, std::uint64_t seed, int alteredCopy = -1,
                 std::int64_t alteredAt = -1) {
    std::vector<int> fds;
    for (const std::string& rel : rels) {
        fs::create_directories(fs::path(at(rel)).parent_path());
        int fd = ::open(at(rel).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "gen_dupes: cannot create %s: %s\n", at(rel).c_str(), std::strerror(errno));
            std::exit(1);
        }
        fds.push_back(fd);
    }
    std::vector<unsigned char> buf(MiB);
    for (std::int64_t off = 0, block = 0; off < size; off += MiB, ++block) {
        fillBlock(buf, seed, static_cast<std::uint64_t>(block));
        std::size_t n = static_cast<std::size_t>(std::min(MiB, size - off));
        for (std::size_t k = 0; k < fds.size(); ++k) {
            bool alter = static_cast<int>(k) == alteredCopy && alteredAt >= off && alteredAt < off + MiB;
            if (alter) buf[static_cast<std::size_t>(alteredAt - off)] ^= 0x5A;
            if (::write(fds[k], buf.data(), n) != static_cast<ssize_t>(n)) {
                std::fprintf(stderr, "gen_dupes: write failed for %s\n", rels[k].c_str());
                std::exit(1);
            }
            if (alter) buf[static_cast<std::size_t>(alteredAt - off)] ^= 0x5A;
        }
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
        // Fixed dates, so that the kept copy is the same on every run.
        timespec ts[2] = {{1'600'000'000 + static_cast<time_t>(seed % 1000) * 3600 + static_cast<time_t>(k), 0},
                          {1'600'000'000 + static_cast<time_t>(seed % 1000) * 3600 + static_cast<time_t>(k), 0}};
        ::futimens(fds[k], ts);
        ::close(fds[k]);
    }
    totalBytes += size * static_cast<std::int64_t>(rels.size());
    totalFiles += static_cast<int>(rels.size());
}

void hardLink(const std::string& existing, const std::string& rel) {
    fs::create_directories(fs::path(at(rel)).parent_path());
    if (::link(at(existing).c_str(), at(rel).c_str()) != 0) {
        std::fprintf(stderr, "gen_dupes: cannot link %s: %s\n", rel.c_str(), std::strerror(errno));
        std::exit(1);
    }
    ++totalFiles;
}

const std::vector<std::string> folders{"Documents", "Documents/Projects/2023", "Downloads", "Music/Albums",
                                       "Pictures/Holiday 2024", "Archive/old/backup", "My Files",
                                       "Pictures/\xC3\x9Cnterwegs", "Videos/raw"};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: gen_dupes <new or empty folder> [scale]\n");
        return 2;
    }
    root = fs::absolute(argv[1]).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const double scale = argc == 3 ? std::atof(argv[2]) : 1.0;
    if (!(scale > 0 && scale <= 20)) {
        std::fprintf(stderr, "gen_dupes: scale must be in (0, 20]\n");
        return 2;
    }
    std::error_code ec;
    if (fs::exists(root, ec) && !fs::is_empty(root, ec)) {
        std::fprintf(stderr, "gen_dupes: %s exists and is not empty\n", root.c_str());
        return 1;
    }
    fs::create_directories(root);
    auto count = [&](int n) { return std::max(1, static_cast<int>(n * scale + 0.5)); };
    Rng rng{42};
    std::uint64_t seed = 1000;

    // Sets of identical files, 2 to 5 copies each, a few of them large.
    std::vector<std::int64_t> setSizes;
    std::vector<std::string> firstCopies;
    const int sets = count(40);
    for (int i = 0; i < sets; ++i) {
        std::int64_t size = i % 13 == 0 ? rng.between(32 * MiB, 48 * MiB) : rng.between(MiB, 12 * MiB);
        std::vector<std::string> rels;
        for (int k = 0; k < 2 + i % 4; ++k)
            rels.push_back(folders[(i + 3 * k) % folders.size()] + "/set" + std::to_string(i) + "-copy" +
                           std::to_string(k) + ".bin");
        writeCopies(rels, size, ++seed);
        setSizes.push_back(size);
        firstCopies.push_back(rels.front());
        // Some sets have one copy under a second name as well.
        if (i % 6 == 0) hardLink(rels.front(), "Links/set" + std::to_string(i) + "-link.bin");
    }

    // Same size, different content; a third of them share the size of a set.
    for (int i = 0; i < count(30); ++i) {
        std::int64_t size = i % 3 == 0 ? setSizes[static_cast<std::size_t>(i) % setSizes.size()] : rng.between(MiB, 8 * MiB);
        writeCopies({"Same size/a" + std::to_string(i) + ".dat"}, size, ++seed);
        writeCopies({"Same size/b" + std::to_string(i) + ".dat"}, size, ++seed);
    }

    // Equal first and last MiB, one byte apart in the middle.
    for (int i = 0; i < count(20); ++i) {
        std::int64_t size = rng.between(5 * MiB / 2, 10 * MiB);
        writeCopies({"Near/x" + std::to_string(i) + ".img", "Near/y" + std::to_string(i) + ".img"}, size, ++seed, 1,
                    size / 2 + rng.between(0, MiB / 4));
    }

    // Sizes no other file has; some under two names (which is no duplicate).
    for (int i = 0; i < count(100); ++i) {
        std::string rel = folders[static_cast<std::size_t>(i) % folders.size()] + "/unique" + std::to_string(i) + ".bin";
        writeCopies({rel}, rng.between(MiB, 6 * MiB) | 1, ++seed);
        if (i % 20 == 0) hardLink(rel, "Links/unique" + std::to_string(i) + "-link.bin");
    }

    // Small duplicates below the cut.
    for (int i = 0; i < count(20); ++i)
        writeCopies({"Small/p" + std::to_string(i) + ".txt", "Small/q" + std::to_string(i) + ".txt"},
                    rng.between(10'000, 900'000), ++seed);

    FILE* marker = std::fopen(at(".kelvo-dupes-tree").c_str(), "wx");
    if (marker) {
        std::fprintf(marker, "generated by gen_dupes, scale %g: %d names, %lld bytes\n", scale, totalFiles,
                     static_cast<long long>(totalBytes));
        std::fclose(marker);
    }
    std::printf("%s: %d names, %.2f GB\n", root.c_str(), totalFiles, static_cast<double>(totalBytes) / 1e9);
    return 0;
}
