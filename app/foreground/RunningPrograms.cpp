#include "RunningPrograms.h"

#include "ForegroundSource.h"

#include <algorithm>

#ifdef Q_OS_LINUX
#include <QFile>

#include <array>
#include <cerrno>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>
#include <iterator>
#include <limits>
#include <vector>
#endif

namespace t3orb {

QStringList sortedPrograms(QStringList programs) {
    programs.removeAll(QString());
    std::sort(programs.begin(), programs.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    const auto repeats =
        std::unique(programs.begin(), programs.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        });
    programs.erase(repeats, programs.end());
    return programs;
}

#ifdef Q_OS_LINUX

namespace {

// Longer than any name the kernel keeps for a process (16 bytes with its newline).
constexpr qsizetype CommLimit = 64;

// Reads the start of a small /proc file: at most `size` bytes, the length read or -1.
qsizetype readStart(const QByteArray &path, char *buffer, qsizetype size) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    qsizetype filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, buffer + filled, size_t(size - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                filled = -1;
            break;
        }
        filled += got;
    }
    ::close(fd);
    return filled;
}

// A whole small file, or nothing when it cannot be read or holds more than `limit` bytes.
std::optional<QByteArray> readSmallFile(const QByteArray &path, qsizetype limit) {
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    const qsizetype length = readStart(path, bytes.data(), bytes.size());
    if (length < 0 || length > limit)
        return std::nullopt;
    bytes.truncate(length);
    return bytes;
}

bool hasCommandLine(const QByteArray &processFolder) {
    char first = 0;
    return readStart(processFolder + "/cmdline", &first, 1) == 1;
}

// The executable's path from the exe link, without the " (deleted)" the kernel adds once the
// file was replaced (as a package update does to a program that runs). Empty when unreadable:
// the processes of other users, kernel threads and zombies.
QString executableOf(const QByteArray &processFolder) {
    std::array<char, 4097> target{};
    const ssize_t length =
        ::readlink((processFolder + "/exe").constData(), target.data(), target.size());
    if (length <= 0 || size_t(length) >= target.size())
        return {};
    QString path = QFile::decodeName(QByteArray(target.data(), length));
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    // A program started from memory (a sandbox's helper) has no file: its own name is in comm.
    if (path.startsWith(QLatin1String("/memfd:")))
        return {};
    return path;
}

QString programIn(const QByteArray &processFolder) {
    const QString executable = executableOf(processFolder);
    if (!executable.isEmpty())
        return programFileName(executable);
    // A kernel thread has no command line; a process of another user has one, and a name the
    // kernel keeps (cut to 15 bytes) that anyone may read.
    if (!hasCommandLine(processFolder))
        return {};
    std::optional<QByteArray> comm = readSmallFile(processFolder + "/comm", CommLimit);
    if (!comm)
        return {};
    if (comm->endsWith('\n'))
        comm->chop(1);
    return QString::fromUtf8(*comm);
}

bool isProcessFolderName(const char *name) {
    qsizetype length = 0;
    for (; name[length] != '\0'; ++length) {
        if (name[length] < '0' || name[length] > '9' || length >= 10)
            return false;
    }
    return length > 0;
}

} // namespace

QString programOfProcessIn(const QString &procRoot, qint64 pid) {
    if (pid <= 0)
        return {};
    return programIn(QFile::encodeName(procRoot) + '/' + QByteArray::number(pid));
}

QStringList runningProgramsIn(const QString &procRoot) {
    const QByteArray root = QFile::encodeName(procRoot);
    DIR *folder = ::opendir(root.constData());
    if (!folder)
        return {};
    QStringList programs;
    while (const dirent *entry = ::readdir(folder)) {
        if (isProcessFolderName(entry->d_name))
            programs.append(programIn(root + '/' + entry->d_name));
    }
    ::closedir(folder);
    return sortedPrograms(std::move(programs));
}

QString programOfProcess(qint64 pid) {
    return programOfProcessIn(QStringLiteral("/proc"), pid);
}

QStringList runningPrograms() {
    return runningProgramsIn(QStringLiteral("/proc"));
}

#elif defined(Q_OS_WIN)

namespace {

// Walks the system's process list; `visit` returns false to stop.
template <typename Visit> void forEachProcess(Visit visit) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        // szExeFile is a fixed array; the system ends it with a null within it.
        const QString name = QString::fromWCharArray(
            entry.szExeFile, qsizetype(wcsnlen(entry.szExeFile, std::size(entry.szExeFile))));
        if (!visit(entry.th32ProcessID, name))
            break;
    }
    CloseHandle(snapshot);
}

} // namespace

QString programOfProcess(qint64 pid) {
    if (pid <= 0 || pid > qint64(std::numeric_limits<DWORD>::max()))
        return {};
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (process) {
        std::vector<wchar_t> path(32768); // the longest path the system allows
        DWORD length = DWORD(path.size());
        const BOOL ok = QueryFullProcessImageNameW(process, 0, path.data(), &length);
        CloseHandle(process);
        if (ok && length > 0 && length < path.size())
            return programFileName(QString::fromWCharArray(path.data(), qsizetype(length)));
    }
    // Protected processes refuse even that; the process list still names them.
    QString name;
    forEachProcess([&](DWORD id, const QString &exeFile) {
        if (qint64(id) != pid)
            return true;
        name = programFileName(exeFile);
        return false;
    });
    return name;
}

QStringList runningPrograms() {
    QStringList programs;
    forEachProcess([&](DWORD id, const QString &exeFile) {
        if (id != 0) // the idle process, "[System Process]"
            programs.append(programFileName(exeFile));
        return true;
    });
    return sortedPrograms(std::move(programs));
}

#else

QString programOfProcess(qint64) {
    return {};
}

QStringList runningPrograms() {
    return {};
}

#endif

} // namespace t3orb
