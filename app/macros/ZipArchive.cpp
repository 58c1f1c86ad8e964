/*
 * Reads and writes ZIP archives held entirely in memory, through libzip. The reader wraps
 * caller-owned bytes in a source, hands it to an archive that it owns, and then lists and extracts
 * entries by index. The writer adds its entries to an empty growing source, closes the archive to
 * produce the bytes, and copies them out. Ownership of a libzip source passes on only when the
 * call taking it succeeds, so each failure path frees it by hand.
 */
#include "ZipArchive.h"

#include "MacrosLogging.h"

#include <zip.h>

#include <array>

namespace t3orb {

namespace {

constexpr int DeflateLevel = 6;

// The bytes of a closed in-memory archive source.
std::optional<QByteArray> sourceBytes(zip_source_t *source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(source) < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    // The size is needed to allocate the buffer in one go, and a read that yields fewer bytes than
    // that counts as failure.
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        if (zip_source_read(source, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
            result = std::move(bytes);
    }
    zip_source_close(source);
    return result;
}

} // namespace

// Discarding closes without writing anything back, which suits an archive that is only read.
void ZipReader::Closer::operator()(zip *archive) const {
    zip_discard(archive);
}

std::optional<ZipReader> ZipReader::open(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It does not copy it either, so the bytes are read
    // in place for as long as the archive is open.
    zip_source_t *source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    // ZIP_CHECKCONS adds stricter consistency checks, so an archive whose headers disagree is
    // refused here instead of at the first read.
    zip_t *archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        qCInfo(lcMacros) << "not a readable ZIP archive:" << zip_error_strerror(&error);
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and freeing it here would be a double free.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_error_fini(&error);
    return ZipReader(archive);
}

QList<QString> ZipReader::names() const {
    QList<QString> names;
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name =
            zip_get_name(m_archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // An unreadable name still takes a place in the list, so that a position in it remains the
        // index read() expects.
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

ZipReader::ReadResult ZipReader::read(qint64 index, qint64 maxBytes) const {
    const auto entry = static_cast<zip_uint64_t>(index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A claimed size over the limit is refused before anything is decompressed. The claim may also
    // be too low, so the loop below counts the real bytes as well.
    if (zip_stat_index(m_archive.get(), entry, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > static_cast<zip_uint64_t>(maxBytes))
        return {ReadStatus::TooLarge, {}};

    zip_file_t *file = zip_fopen_index(m_archive.get(), entry, 0);
    if (!file)
        return {ReadStatus::Corrupt, {}};
    ReadResult result{ReadStatus::Ok, {}};
    std::array<char, std::size_t{64} * 1024> buffer;
    // Read until zip_fread gives 0: only the read that reaches the end checks the CRC.
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n < 0) {
            result = {ReadStatus::Corrupt, {}};
            break;
        }
        if (n == 0)
            break;
        // Tested before appending, so the result never grows past maxBytes; an entry of exactly
        // maxBytes is accepted.
        if (result.data.size() + n > maxBytes) {
            result = {ReadStatus::TooLarge, {}};
            break;
        }
        result.data.append(buffer.data(), static_cast<qsizetype>(n));
    }
    zip_fclose(file);
    return result;
}

std::optional<QByteArray> writeZip(const QList<std::pair<QString, QByteArray>> &entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = output ? zip_open_from_source(output, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        qCWarning(lcMacros) << "cannot start a ZIP archive:" << zip_error_strerror(&error);
        if (output)
            zip_source_free(output);
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_error_fini(&error);
    // The archive's bytes are read from the source after zip_close, which would otherwise free it.
    zip_source_keep(output);

    bool ok = true;
    for (const auto &[name, content] : entries) {
        // The entries' bytes stay alive in `entries` until zip_close has written them.
        zip_source_t *source = zip_source_buffer(archive, content.constData(),
                                                 static_cast<zip_uint64_t>(content.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            qCWarning(lcMacros) << "cannot add" << name
                                << "to a ZIP archive:" << zip_strerror(archive);
            // The archive takes over an entry's source only when the add succeeds.
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 DeflateLevel);
    }
    // Compression and writing happen in zip_close, so errors in them surface here and not while
    // adding.
    if (ok && zip_close(archive) < 0) {
        qCWarning(lcMacros) << "cannot write a ZIP archive:" << zip_strerror(archive);
        ok = false;
    }
    // A failed zip_close leaves the archive open, just as a failed add does, and it must be
    // discarded to be released.
    if (!ok)
        zip_discard(archive);
    // Only a closed archive has its finished bytes in the source. The free below then drops the
    // reference taken by zip_source_keep.
    std::optional<QByteArray> bytes = ok ? sourceBytes(output) : std::nullopt;
    zip_source_free(output);
    return bytes;
}

} // namespace t3orb
