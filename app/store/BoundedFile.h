#pragma once

#include <QByteArray>
#include <QString>

namespace t3orb {

// A file the user names (an import, a firmware image, its checksum) read with a bound: never
// more than its limit plus one byte, and only from a regular file, so that a huge file, a link
// to an endless device or a named pipe is refused at once instead of filling memory or blocking.
struct BoundedFileRead {
    enum class Status {
        Read,
        Missing,        // nothing at that path
        NotRegularFile, // a folder, pipe, device or socket (links count as what they name)
        TooLarge,       // more than the limit
        CannotRead,     // no permission, or a read error
    };
    Status status = Status::CannotRead;
    QByteArray bytes; // the whole file when Read
    qint64 size = 0;  // the size the file system gives, for messages about a file TooLarge
    QString problem;  // what went wrong, for the log; empty when Read

    bool ok() const { return status == Status::Read; }
};

BoundedFileRead readBoundedFile(const QString &path, qint64 maxBytes);

} // namespace t3orb
