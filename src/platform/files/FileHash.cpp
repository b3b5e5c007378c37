#include "platform/files/FileHash.h"

#include "platform/files/PageCacheKeeper.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvo::platform {
namespace {

// An open regular file; closes on destruction (a close failure changes nothing
// for a reader).
class OpenedFile {
public:
    OpenedFile() = default;
    ~OpenedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the fstat
    // then turns away everything that is not a regular file before any read.
    // O_NOATIME is refused (EPERM) on files of other owners: open again without.
    HashStatus open(const std::string& path) {
        if (path.find('\0') != std::string::npos) return HashStatus::cannotOpen;
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        fd_ = retryOpen(path, flags | O_NOATIME);
        if (fd_ < 0 && errno == EPERM) fd_ = retryOpen(path, flags);
        if (fd_ < 0) return HashStatus::cannotOpen;
        if (::fstat(fd_, &st_) != 0) return HashStatus::cannotOpen;
        if (!S_ISREG(st_.st_mode)) return HashStatus::notRegular;
        return HashStatus::ok;
    }

    int fd() const { return fd_; }
    const struct stat& stat() const { return st_; }

private:
    static int retryOpen(const std::string& path, int flags) {
        int fd;
        do fd = ::open(path.c_str(), flags);
        while (fd < 0 && errno == EINTR);
        return fd;
    }

    int fd_ = -1;
    struct stat st_ {};
};

// One running SHA-256.
class Sha256Context {
public:
    Sha256Context() : ctx_(EVP_MD_CTX_new()) {
        ok_ = ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    }
    bool ok() const { return ok_; }
    void update(const std::uint8_t* data, std::size_t n) {
        if (ok_ && n > 0) ok_ = EVP_DigestUpdate(ctx_.get(), data, n) == 1;
    }
    bool finish(Sha256& out) {
        unsigned int len = 0;
        if (ok_) ok_ = EVP_DigestFinal_ex(ctx_.get(), out.data(), &len) == 1 && len == out.size();
        return ok_;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx_;
    bool ok_ = false;
};

// Reads up to n bytes at offset, fewer only at the end of the file; -1 on error.
std::int64_t readAt(int fd, std::uint8_t* buf, std::size_t n, std::int64_t offset) {
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, buf + got, n - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(got);
}

// One buffer per thread: workers hash many files one after another.
std::uint8_t* chunkBuffer() {
    thread_local std::vector<std::uint8_t> buffer;
    if (buffer.size() < hashChunk) buffer.resize(hashChunk);
    return buffer.data();
}

} // namespace

PartialHash partialHash(const std::string& path) {
    PartialHash out;
    auto fail = [&out](HashStatus s) {
        out.status = s;
        return out;
    };
    OpenedFile file;
    if ((out.status = file.open(path)) != HashStatus::ok) return out;
    out.device = static_cast<std::uint64_t>(file.stat().st_dev);
    out.inode = static_cast<std::uint64_t>(file.stat().st_ino);
    out.length = static_cast<std::int64_t>(file.stat().st_size);

    // Two small reads far apart: read-ahead would only fetch pages never used.
    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_RANDOM);
    PageCacheKeeper keeper(file.fd(), out.length);
    Sha256Context sha;
    std::uint8_t* buf = chunkBuffer();

    struct Span { std::int64_t offset, size; };
    std::vector<Span> spans{{0, std::min(out.length, partialSpan)}};
    if (out.length > 2 * partialSpan) spans.push_back({out.length - partialSpan, partialSpan});
    for (const Span& s : spans) {
        keeper.before(s.offset, s.size);
        std::int64_t got = readAt(file.fd(), buf, static_cast<std::size_t>(s.size), s.offset);
        keeper.after(s.offset, s.size);
        if (got < 0) return fail(HashStatus::readFailed);
        if (got != s.size) return fail(HashStatus::endedShort);
        sha.update(buf, static_cast<std::size_t>(got));
    }
    out.status = sha.finish(out.digest) ? HashStatus::ok : HashStatus::readFailed;
    return out;
}

FullHash fullHash(const std::string& path, const std::function<bool()>& cancelled) {
    FullHash out;
    auto fail = [&out](HashStatus s) {
        out.status = s;
        return out;
    };
    OpenedFile file;
    if ((out.status = file.open(path)) != HashStatus::ok) return out;
    const std::int64_t length = static_cast<std::int64_t>(file.stat().st_size);

    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    PageCacheKeeper keeper(file.fd(), length);
    Sha256Context sha;
    std::uint8_t* buf = chunkBuffer();

    std::int64_t total = 0;
    for (;;) {
        if (cancelled && cancelled()) return fail(HashStatus::cancelled);
        // Ask for one byte past the length at open, so that a file that grew
        // while being read is noticed instead of hashed in part.
        std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(hashChunk), length - total + 1);
        keeper.before(total, want);
        std::int64_t got = readAt(file.fd(), buf, static_cast<std::size_t>(want), total);
        if (got > 0) keeper.after(total, got);
        if (got < 0) return fail(HashStatus::readFailed);
        if (got == 0) break;
        sha.update(buf, static_cast<std::size_t>(got));
        total += got;
        if (total > length) break;
        if (got < want) break;  // end of file
    }
    if (total != length) return fail(HashStatus::endedShort);
    out.status = sha.finish(out.digest) ? HashStatus::ok : HashStatus::readFailed;
    return out;
}

} // namespace kelvo::platform
