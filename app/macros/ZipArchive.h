#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

struct zip;

namespace t3orb {

// A ZIP archive read from memory. Entry names are only ever compared, never used as paths.
class ZipReader {
public:
    enum class ReadStatus { Ok, Corrupt, TooLarge };
    struct ReadResult {
        ReadStatus status = ReadStatus::Corrupt;
        QByteArray data;
    };

    // Nothing when the bytes are no readable archive. `bytes` must outlive the reader.
    static std::optional<ZipReader> open(const QByteArray &bytes);

    // Entry names in archive order (UTF-8, or as the archive's encoding is guessed).
    QList<QString> names() const;
    // The entry's content, checked against its CRC; TooLarge as soon as it passes `maxBytes`,
    // whatever size the archive claims.
    ReadResult read(qint64 index, qint64 maxBytes) const;

private:
    struct Closer {
        void operator()(zip *archive) const;
    };
    explicit ZipReader(zip *archive) : m_archive(archive) {}
    std::unique_ptr<zip, Closer> m_archive;
};

// An archive of the given (name, content) entries, DEFLATE level 6, in that order; nothing when
// libzip refuses (a repeated name, say).
std::optional<QByteArray> writeZip(const QList<std::pair<QString, QByteArray>> &entries);

} // namespace t3orb
