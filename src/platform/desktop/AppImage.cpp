/*
 * Takes an AppImage's desktop-file ID, name and icon out of the SquashFS that follows its ELF
 * runtime, without running or mounting it. readAppImage opens the file, payloadStart finds where
 * the file system begins, and Image reads files from its root directory through libsquashfs. The
 * library gets its bytes from PayloadFile, whose callbacks shift each offset past the runtime.
 * These steps share one descriptor, which readAppImage owns, and an Image must pass ok() before
 * its other methods are called.
 */
#include "platform/desktop/AppImage.h"

#include "platform/stored/KeyFile.h"
#include "platform/files/RegularFile.h"

#include <sqfs/compressor.h>
#include <sqfs/data_reader.h>
#include <sqfs/dir.h>
#include <sqfs/dir_reader.h>
#include <sqfs/error.h>
#include <sqfs/inode.h>
#include <sqfs/io.h>
#include <sqfs/super.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvo::platform {
namespace {

// A desktop entry or icon above its limit is refused, not cut; the magic search and the root
// listing just stop at theirs.
constexpr std::size_t kMaxDesktopBytes = 256u << 10;
constexpr std::size_t kMaxIconBytes = 1u << 20;
constexpr std::uint64_t kMagicSearchBytes = 16u << 20;
constexpr int kMaxRootEntries = 65536;

// An open file descriptor, closed on scope exit.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// All or nothing: short reads are continued, and a file that ends before `size` bytes is a
// failure. pread leaves the descriptor's own position alone, so no caller depends on where another
// one stopped.
bool readAt(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The part of the image after the runtime, as libsquashfs's file interface:
// read-only, every read checked against the payload's end.
struct PayloadFile {
    sqfs_file_t file;  // first member: libsquashfs hands back this pointer
    int fd;
    std::uint64_t start;
    std::uint64_t size;
};

PayloadFile* payloadOf(sqfs_file_t* f) { return reinterpret_cast<PayloadFile*>(f); }
const PayloadFile* payloadOf(const sqfs_file_t* f) { return reinterpret_cast<const PayloadFile*>(f); }

void destroyPayload(sqfs_object_t* object) { delete reinterpret_cast<PayloadFile*>(object); }

// A copy holds the same descriptor number and neither object closes it, so both are usable only
// while the Fd in readAppImage lives.
sqfs_object_t* copyPayload(const sqfs_object_t* object) {
    return reinterpret_cast<sqfs_object_t*>(new PayloadFile(*reinterpret_cast<const PayloadFile*>(object)));
}

int payloadRead(sqfs_file_t* f, sqfs_u64 offset, void* buffer, size_t size) {
    const PayloadFile* p = payloadOf(f);
    // Written as a subtraction because `offset + size` could wrap. With a payload of 100, offset
    // 90 and size 20, 20 > 10 refuses the read.
    if (offset > p->size || size > p->size - offset) return SQFS_ERROR_OUT_OF_BOUNDS;
    return readAt(p->fd, p->start + offset, buffer, size) ? 0 : SQFS_ERROR_IO;
}
int payloadWrite(sqfs_file_t*, sqfs_u64, const void*, size_t) { return SQFS_ERROR_UNSUPPORTED; }
sqfs_u64 payloadSize(const sqfs_file_t* f) { return payloadOf(f)->size; }
int payloadTruncate(sqfs_file_t*, sqfs_u64) { return SQFS_ERROR_UNSUPPORTED; }

// Owning handles for libsquashfs objects.
struct SqfsDestroy {
    void operator()(void* object) const {
        if (object) sqfs_destroy(object);
    }
};
struct SqfsFree {
    void operator()(void* p) const { sqfs_free(p); }
};
using FileHandle = std::unique_ptr<sqfs_file_t, SqfsDestroy>;
using Compressor = std::unique_ptr<sqfs_compressor_t, SqfsDestroy>;
using DirReader = std::unique_ptr<sqfs_dir_reader_t, SqfsDestroy>;
using DataReader = std::unique_ptr<sqfs_data_reader_t, SqfsDestroy>;
using Inode = std::unique_ptr<sqfs_inode_generic_t, SqfsFree>;
using DirEntryPtr = std::unique_ptr<sqfs_dir_entry_t, SqfsFree>;

// `start` must not lie beyond `fileSize`, or the unsigned payload size wraps; superAt checks this
// first, and Image is built with a start that superAt accepted.
FileHandle payloadFile(int fd, std::uint64_t start, std::uint64_t fileSize) {
    auto* p = new PayloadFile{};
    p->file.base.destroy = destroyPayload;
    p->file.base.copy = copyPayload;
    p->file.read_at = payloadRead;
    p->file.write_at = payloadWrite;
    p->file.get_size = payloadSize;
    p->file.truncate = payloadTruncate;
    p->fd = fd;
    p->start = start;
    p->size = fileSize - start;
    return FileHandle(&p->file);
}

// Reads an unsigned number of up to 8 bytes, most significant byte first. The bytes 12 34 (hex)
// give 0x1234 when big-endian, and 0x3412 when not, as `k` then runs from the last byte down.
std::uint64_t field(const unsigned char* bytes, std::size_t width, bool bigEndian) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t k = bigEndian ? i : width - 1 - i;
        v = (v << 8) | bytes[k];
    }
    return v;
}

// Where the ELF's section header table ends, and where its header ends.
struct ElfEnds {
    std::uint64_t sectionHeaders = 0;
    std::uint64_t header = 0;
};

std::optional<ElfEnds> elfEnds(int fd) {
    unsigned char h[64] = {};
    // 52 bytes is the whole 32-bit ELF header; the 64-bit one is read again at 64 below. The
    // literal is split because "\x7fE" would be taken as one longer hex escape.
    if (!readAt(fd, 0, h, 52) || std::memcmp(h, "\x7f" "ELF", 4) != 0) return std::nullopt;
    const bool is64 = h[4] == 2;
    const bool big = h[5] == 2;
    if ((h[4] != 1 && !is64) || (h[5] != 1 && !big)) return std::nullopt;
    if (is64 && !readAt(fd, 0, h, 64)) return std::nullopt;
    ElfEnds e;
    const std::uint64_t shoff = is64 ? field(h + 0x28, 8, big) : field(h + 0x20, 4, big);
    const std::uint64_t shentsize = field(h + (is64 ? 0x3A : 0x2E), 2, big);
    const std::uint64_t shnum = field(h + (is64 ? 0x3C : 0x30), 2, big);
    e.header = field(h + (is64 ? 0x34 : 0x28), 2, big);
    // An offset of 1000 with 30 headers of 64 bytes ends at 2920. The bound keeps this sum, and
    // the additions in superAt, from overflowing; above it the field stays 0 and payloadStart goes
    // straight to the search.
    if (shoff <= (std::uint64_t(1) << 48)) e.sectionHeaders = shoff + shentsize * shnum;
    return e;
}

// `super` holds the right super block only when this returns true; a rejected candidate may have
// filled it too.
bool superAt(int fd, std::uint64_t start, std::uint64_t fileSize, sqfs_super_t& super) {
    if (start + 96 > fileSize) return false;
    char magic[4];
    if (!readAt(fd, start, magic, 4) || std::memcmp(magic, "hsqs", 4) != 0) return false;
    FileHandle file = payloadFile(fd, start, fileSize);
    // A file system that claims more bytes than the file holds was cut short.
    return sqfs_super_read(&super, file.get()) == 0 && super.bytes_used >= 96 && super.bytes_used <= fileSize - start;
}

// The offset of the SquashFS: the section headers' end, else the first
// "hsqs" after the ELF header that starts a valid super block.
std::optional<std::uint64_t> payloadStart(int fd, std::uint64_t fileSize, sqfs_super_t& super) {
    auto ends = elfEnds(fd);
    if (!ends) return std::nullopt;
    if (ends->sectionHeaders > 0 && superAt(fd, ends->sectionHeaders, fileSize, super)) return ends->sectionHeaders;
    const std::uint64_t limit = std::min(fileSize, kMagicSearchBytes);
    std::vector<char> chunk(64u << 10);
    // Each hit must pass superAt, since the four letters can also occur by chance or as a constant
    // in the runtime; a rejected one just moves the search on.
    for (std::uint64_t pos = std::max<std::uint64_t>(ends->header, 4); pos < limit;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), limit - pos));
        if (want < 4 || !readAt(fd, pos, chunk.data(), want)) break;
        const std::string_view view(chunk.data(), want);
        for (std::size_t at = view.find("hsqs"); at != std::string_view::npos; at = view.find("hsqs", at + 1))
            if (superAt(fd, pos + at, fileSize, super)) return pos + at;
        // A full chunk of 65536 bytes advances by 65533. At least 4 bytes were read, so `pos`
        // always grows, and the loop ends once fewer than 4 remain.
        pos += want - 3;  // a magic across two chunks is seen in the next
    }
    return std::nullopt;
}

bool isFileType(unsigned type) { return type == SQFS_INODE_FILE || type == SQFS_INODE_EXT_FILE; }
bool isLinkType(unsigned type) { return type == SQFS_INODE_SLINK || type == SQFS_INODE_EXT_SLINK; }

class Image {
public:
    // Each step needs the one before it. A failure returns early and leaves `root_` null, which is
    // what ok() reports; the other methods use `dirs_` and `root_` unchecked.
    Image(int fd, std::uint64_t start, std::uint64_t fileSize, const sqfs_super_t& super)
        : super_(super), file_(payloadFile(fd, start, fileSize)) {
        sqfs_compressor_config_t cfg{};
        if (sqfs_compressor_config_init(&cfg, static_cast<SQFS_COMPRESSOR>(super_.compression_id), super_.block_size,
                                        SQFS_COMP_FLAG_UNCOMPRESS) != 0)
            return;
        sqfs_compressor_t* cmp = nullptr;
        if (sqfs_compressor_create(&cfg, &cmp) != 0) return;
        cmp_.reset(cmp);
        dirs_.reset(sqfs_dir_reader_create(&super_, cmp_.get(), file_.get(), 0));
        if (!dirs_) return;
        sqfs_inode_generic_t* root = nullptr;
        if (sqfs_dir_reader_get_root_inode(dirs_.get(), &root) != 0) return;
        root_.reset(root);
    }

    bool ok() const { return root_ != nullptr; }

    // Names of the root's files and links, in the file system's (name) order.
    std::vector<std::pair<std::string, unsigned>> rootEntries() {
        std::vector<std::pair<std::string, unsigned>> out;
        if (sqfs_dir_reader_open_dir(dirs_.get(), root_.get(), 0) != 0) return out;
        for (int i = 0; i < kMaxRootEntries; ++i) {
            sqfs_dir_entry_t* raw = nullptr;
            // The end of the directory and a read error both stop here, so the list may be shorter
            // than the directory.
            if (sqfs_dir_reader_read(dirs_.get(), &raw) != 0) break;
            DirEntryPtr entry(raw);
            // SquashFS stores a name's length less one: a size of 3 means four characters.
            out.emplace_back(std::string(reinterpret_cast<const char*>(entry->name), entry->size + 1u), entry->type);
        }
        return out;
    }

    // The bytes of the root file `name`, following links between root files;
    // nothing when missing, not a file, larger than `maxBytes` or unreadable.
    std::optional<std::string> rootFile(std::string name, std::size_t maxBytes) {
        // Four lookups allow three links and then the file; a fourth link, or a loop of links,
        // gives nothing.
        for (int hop = 0; hop < 4; ++hop) {
            // Runs again for each link target, so a link to "usr/share/app.png" or to an absolute
            // path gives nothing, while "./app.png" passes once its prefix is removed below.
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
            if (sqfs_dir_reader_open_dir(dirs_.get(), root_.get(), 0) != 0) return std::nullopt;
            // A successful find leaves the reader on the entry whose inode the next call fetches,
            // so the order of these calls matters.
            if (sqfs_dir_reader_find(dirs_.get(), name.c_str()) != 0) return std::nullopt;
            sqfs_inode_generic_t* raw = nullptr;
            if (sqfs_dir_reader_get_inode(dirs_.get(), &raw) != 0) return std::nullopt;
            Inode inode(raw);
            const unsigned type = inode->base.type;
            if (isLinkType(type)) {
                const std::uint32_t n = type == SQFS_INODE_SLINK ? inode->data.slink.target_size
                                                                 : inode->data.slink_ext.target_size;
                // The last test keeps the copy below inside the bytes that were loaded with the
                // inode, whatever length the image claims.
                if (n == 0 || n > 255 || n > inode->payload_bytes_used) return std::nullopt;
                name.assign(reinterpret_cast<const char*>(inode->extra), n);
                if (name.rfind("./", 0) == 0) name.erase(0, 2);
                continue;
            }
            if (!isFileType(type)) return std::nullopt;
            return contents(*inode, maxBytes);
        }
        return std::nullopt;
    }

private:
    std::optional<std::string> contents(const sqfs_inode_generic_t& inode, std::size_t maxBytes) {
        sqfs_u64 size = 0;
        // Checked before the string is allocated, so an image that claims a huge file costs no
        // memory.
        if (sqfs_inode_get_file_size(&inode, &size) != 0 || size > maxBytes) return std::nullopt;
        // Made on the first file read and kept for later ones. If the fragment table, which
        // locates the packed tails of files, fails to load, the reader is dropped so that the next
        // call starts afresh.
        if (!data_) {
            data_.reset(sqfs_data_reader_create(file_.get(), super_.block_size, cmp_.get(), 0));
            if (!data_ || sqfs_data_reader_load_fragment_table(data_.get(), &super_) != 0) {
                data_.reset();
                return std::nullopt;
            }
        }
        std::string out(static_cast<std::size_t>(size), '\0');
        std::size_t done = 0;
        while (done < out.size()) {
            const sqfs_s32 n = sqfs_data_reader_read(data_.get(), &inode, done, out.data() + done,
                                                     static_cast<sqfs_u32>(out.size() - done));
            // Ending before the declared size counts as unreadable; no partial contents are
            // returned.
            if (n <= 0) return std::nullopt;
            done += static_cast<std::size_t>(n);
        }
        return out;
    }

    // Members are destroyed in reverse order, so the readers go before the compressor, file and
    // super block they were created from.
    sqfs_super_t super_;
    FileHandle file_;
    Compressor cmp_;
    DirReader dirs_;
    DataReader data_;
    Inode root_;
};

// The name must be longer than the suffix: a file called just ".desktop" does not match, so the
// desktop-file ID cannot come out empty.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace

// Fills the result in stages, and each early return gives what was found so far.
AppImageContents readAppImage(const std::string& path, bool withIcon) {
    AppImageContents out;
    struct stat st {};
    // Declared before `image`, so the descriptor is closed after the last object that reads
    // through it is gone.
    Fd fd{openRegularFile(path, st)};
    if (fd.fd < 0) return out;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    sqfs_super_t super{};
    auto start = payloadStart(fd.fd, fileSize, super);
    if (!start) return out;
    Image image(fd.fd, *start, fileSize, super);
    if (!image.ok()) return out;

    std::string desktopName;
    // With several entries in the root, the first by name is taken.
    for (const auto& [name, type] : image.rootEntries())
        if (endsWith(name, ".desktop") && (isFileType(type) || isLinkType(type))) {
            desktopName = name;
            break;
        }
    if (desktopName.empty()) return out;
    // The ID comes from the file name, so it stands even when the entry's text cannot be read; 8
    // is the length of ".desktop".
    out.desktopId = desktopName.substr(0, desktopName.size() - 8);

    std::optional<std::string> iconName;
    if (auto text = image.rootFile(desktopName, kMaxDesktopBytes))
        if (auto entry = KeyFile::parse(*text)) {
            out.name = entry->value("Desktop Entry", "Name");
            if (out.name && out.name->empty()) out.name.reset();
            iconName = entry->value("Desktop Entry", "Icon");
        }
    if (!withIcon) return out;
    // The bare name comes last, for an Icon value that already has its ending: "app.png" is tried
    // as "app.png.png", "app.png.svg", "app.png.xpm", then "app.png". A value with a slash fails
    // each time.
    if (iconName && !iconName->empty())
        for (const char* ext : {".png", ".svg", ".xpm", ""})
            if ((out.icon = image.rootFile(*iconName + ext, kMaxIconBytes))) return out;
    // The fallback when the entry names no icon or none of its forms can be read.
    out.icon = image.rootFile(".DirIcon", kMaxIconBytes);
    return out;
}

} // namespace kelvo::platform
