#include "BoundedFile.h"

#include <QFile>
#include <QFileInfo>

namespace t3orb {

namespace {
constexpr qint64 ReadPieceBytes = qint64{64} * 1024;
} // namespace

BoundedFileRead readBoundedFile(const QString &path, qint64 maxBytes) {
    using Status = BoundedFileRead::Status;
    BoundedFileRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = Status::Missing;
        result.problem = QStringLiteral("%1 does not exist").arg(path);
        return result;
    }
    // Checked before opening: opening a named pipe waits for a writer.
    if (!info.isFile()) {
        result.status = Status::NotRegularFile;
        result.problem = QStringLiteral("%1 is not a regular file").arg(path);
        return result;
    }
    result.size = info.size();
    if (result.size > maxBytes) {
        result.status = Status::TooLarge;
        result.problem = QStringLiteral("%1 has %2 bytes, more than %3")
                             .arg(path)
                             .arg(result.size)
                             .arg(maxBytes);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    if (file.isSequential()) { // replaced by a pipe or device since it was looked at
        result.status = Status::NotRegularFile;
        result.problem = QStringLiteral("%1 is not a regular file").arg(path);
        return result;
    }
    // Read in pieces up to one byte past the limit, which tells a file that grew since it was
    // looked at; the buffer grows with what is read, not with the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(result.size));
    while (bytes.size() <= maxBytes) {
        const QByteArray piece =
            file.read(qMin<qint64>(ReadPieceBytes, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError) {
        result.problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    if (bytes.size() > maxBytes) {
        result.status = Status::TooLarge;
        result.size = qMax(result.size, qint64(bytes.size()));
        result.problem = QStringLiteral("%1 has more than %2 bytes").arg(path).arg(maxBytes);
        return result;
    }
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    result.size = result.bytes.size();
    return result;
}

} // namespace t3orb
