/*
 * Classifies an open descriptor in two stages. The magic number from fstatfs is compared first; a
 * tmpfs number alone goes on to the second stage, where statx gives the mount id and the mount
 * table is searched for its type. A system call that fails at either stage yields false.
 */
#include "platform/files/VirtualFs.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kelvo::platform {
namespace {

// Not all of these are in <linux/magic.h>.
constexpr std::int64_t kConfigfsMagic = 0x62656570;
constexpr std::int64_t kFusectlMagic = 0x65735543;
constexpr std::int64_t kMqueueMagic = 0x19800202;

// The file system type of mount `mountId` from /proc/self/mountinfo: the field
// after the " - " separator. "" when not found.
std::string mountType(std::uint64_t mountId) {
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::uint64_t id = 0;
        if (!(fields >> id) || id != mountId) continue;
        // The number of optional fields before the separator varies, so it is searched for: in "25
        // 1 0:5 / /dev rw - devtmpfs udev rw" the word after it is devtmpfs.
        auto sep = line.find(" - ");
        if (sep == std::string::npos) return {};
        std::istringstream rest(line.substr(sep + 3));
        std::string type;
        rest >> type;
        return type;
    }
    return {};
}

} // namespace

bool isVirtualFsMagic(std::int64_t magic) {
    switch (magic) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case kConfigfsMagic:
    case kFusectlMagic:
    case kMqueueMagic:
    case HUGETLBFS_MAGIC:
    case AUTOFS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case NSFS_MAGIC:
    case RDTGROUP_SUPER_MAGIC:
    case BINDERFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

bool isVirtualFs(int fd) {
    struct statfs sf {};
    if (::fstatfs(fd, &sf) != 0) return false;
    // Passing through 32 unsigned bits keeps a magic with its top bit set, such as 0xf97cff8c,
    // positive where f_type is a signed 32-bit word; sign-extended, it would match no case.
    auto magic = static_cast<std::int64_t>(static_cast<std::uint32_t>(sf.f_type));
    if (isVirtualFsMagic(magic)) return true;
    if (magic != TMPFS_MAGIC) return false;
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &sx) != 0) return false;
    // statx can succeed without supplying the mount id; the mask tells whether the field was
    // filled.
    if (!(sx.stx_mask & STATX_MNT_ID)) return false;
    return mountType(sx.stx_mnt_id) == "devtmpfs";
}

} // namespace kelvo::platform
