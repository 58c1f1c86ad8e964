// stat() and fstat() that report the fake hidraw nodes as the character devices they stand for.
// A FUSE file is a regular file with no device number, and libudev and hidapi find a device's
// sysfs folder from the device number of its node. Linked only into the programs that run
// against fake nodes (or preloaded into them); everything else passes through unchanged.

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr long FuseMagic = 0x65735546;

// The node's device number when `path` names the file of a fake hidraw node.
bool fakeNodeNumber(const char *path, const struct stat &found, dev_t &number) {
    if (!path || !S_ISREG(found.st_mode))
        return false;
    const char *name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    unsigned minorNumber = 0;
    char rest = 0;
    if (std::sscanf(name, "hidraw%u%c", &minorNumber, &rest) != 1)
        return false;
    struct statfs where {};
    if (::statfs(path, &where) != 0 || where.f_type != FuseMagic)
        return false;
    char devFile[64];
    std::snprintf(devFile, sizeof devFile, "/sys/class/hidraw/%s/dev", name);
    const int fd = ::open(devFile, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned majorNumber = 0, minorRead = 0;
    if (n <= 0 || std::sscanf(text, "%u:%u", &majorNumber, &minorRead) != 2)
        return false;
    number = makedev(majorNumber, minorRead);
    return true;
}

void asCharacterDevice(struct stat *info, dev_t number) {
    info->st_mode = S_IFCHR | (info->st_mode & 07777);
    info->st_rdev = number;
}

using Fstat = int (*)(int, struct stat *);
using Stat = int (*)(const char *, struct stat *);

template <typename F> F next(const char *name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int fstatThrough(Fstat real, int fd, struct stat *info) {
    const int result = real(fd, info);
    if (result != 0 || !S_ISREG(info->st_mode))
        return result;
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return result;
    path[n] = 0;
    dev_t number = 0;
    if (fakeNodeNumber(path, *info, number))
        asCharacterDevice(info, number);
    return result;
}

int statThrough(Stat real, const char *path, struct stat *info) {
    const int result = real(path, info);
    dev_t number = 0;
    if (result == 0 && fakeNodeNumber(path, *info, number))
        asCharacterDevice(info, number);
    return result;
}

} // namespace

extern "C" {

// On 64-bit Linux the ...64 variants share the layout of struct stat.
int fstat(int fd, struct stat *info) {
    static const Fstat real = next<Fstat>("fstat");
    return fstatThrough(real, fd, info);
}
int fstat64(int fd, struct stat64 *info) {
    static const Fstat real = next<Fstat>("fstat64");
    return fstatThrough(real, fd, reinterpret_cast<struct stat *>(info));
}
int stat(const char *path, struct stat *info) {
    static const Stat real = next<Stat>("stat");
    return statThrough(real, path, info);
}
int stat64(const char *path, struct stat64 *info) {
    static const Stat real = next<Stat>("stat64");
    return statThrough(real, path, reinterpret_cast<struct stat *>(info));
}
}
