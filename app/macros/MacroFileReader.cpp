/*
 * Turns the bytes of a chosen file into JSON records for the import, without judging whether they
 * are macros. readMacroCandidates checks the name and size, then hands over to readArchive or
 * readDocument, which both parse through parseText. In an archive the manifest sets the order in
 * which entries are tried, and one BoundedEntryReader reads them all, so its running total covers
 * the whole archive. Passing a size or nesting bound drops the records gathered so far, while an
 * entry that merely cannot be read or parsed is skipped.
 */
#include "MacroFileReader.h"

#include "MacroFileLimits.h"
#include "MacrosLogging.h"
#include "ZipArchive.h"
#include "store/BoundedJson.h"

#include <QSet>
#include <QStringDecoder>

namespace t3orb {

using nlohmann::ordered_json;

namespace {

const QString ManifestName = QStringLiteral("manifest.json");

bool isUtf8(const QByteArray &bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The text itself is thrown away; decoding is done for the error state it leaves in the
    // decoder.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// TooDeep is kept apart from NotJson because readArchive refuses the whole archive for the first
// and skips just the entry for the second.
struct ParsedText {
    enum class Kind { Json, NotJson, TooDeep };
    Kind kind = Kind::NotJson;
    ordered_json json;
};

ParsedText parseText(const QByteArray &bytes) {
    if (!isUtf8(bytes))
        return {};
    // Parser exceptions end here and become a kind, so the callers need no handlers of their own.
    try {
        return {ParsedText::Kind::Json, parseBoundedJson(bytes)};
    } catch (const JsonTooDeeplyNested &) {
        return {ParsedText::Kind::TooDeep, {}};
    } catch (const ordered_json::exception &) {
        return {};
    }
}

// Reads entries of one archive within the per-entry and total bounds; past either, the whole
// archive counts as hostile.
class BoundedEntryReader {
public:
    // Keeps a reference, so the ZipReader must outlive this object.
    explicit BoundedEntryReader(const ZipReader &zip) : m_zip(zip) {}

    // Nothing for an entry to skip; sets exceeded() when a bound was passed.
    std::optional<QByteArray> read(qint64 index) {
        // The smaller of the entry bound and what is left of the total: after 15.5 MiB have been
        // read, the next entry may unpack to 0.5 MiB at most.
        const qint64 room =
            std::min(macrofile::MaxEntryBytes, macrofile::MaxTotalEntryBytes - m_total);
        ZipReader::ReadResult result = m_zip.read(index, room);
        if (result.status == ZipReader::ReadStatus::TooLarge) {
            // A passed bound and an entry to skip both return nothing, so a caller must ask
            // exceeded() after each read before it treats the entry as skipped.
            m_exceeded = true;
            return std::nullopt;
        }
        if (result.status != ZipReader::ReadStatus::Ok)
            return std::nullopt;
        m_total += result.data.size();
        return std::move(result.data);
    }
    bool exceeded() const { return m_exceeded; }

private:
    const ZipReader &m_zip;
    qint64 m_total = 0;
    bool m_exceeded = false;
};

// The `file` texts of a manifest, in order; none when it is no list.
QList<QString> manifestFiles(const ordered_json &manifest) {
    QList<QString> files;
    if (!manifest.is_array())
        return files;
    for (const ordered_json &item : manifest) {
        if (!item.is_object())
            continue;
        const auto file = item.find("file");
        if (file != item.end() && file->is_string())
            files.append(QString::fromStdString(file->get<std::string>()));
    }
    return files;
}

// The manifest is told by its exact name, so "Manifest.json" counts as an ordinary entry.
bool isJsonEntry(const QString &name) {
    return !name.endsWith(u'/') && name.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) &&
           name != ManifestName;
}

MacroCandidates readArchive(const QByteArray &bytes) {
    const MacroCandidates unreadable{MacroCandidates::Kind::Unreadable, {}};
    const MacroCandidates tooLarge{MacroCandidates::Kind::TooLarge, {}};
    const auto zip = ZipReader::open(bytes);
    if (!zip)
        return unreadable;
    const QList<QString> names = zip->names();
    // Checked before any entry is unpacked.
    if (names.size() > macrofile::MaxZipEntries) {
        qCWarning(lcMacros) << "macro archive refused: it has" << names.size() << "entries";
        return tooLarge;
    }
    BoundedEntryReader reader(*zip);

    // Each entry is tried at most once, in the order the manifest and then the archive give.
    QList<qint64> order;
    QSet<qint64> chosen;
    // A name the archive does not hold arrives as -1 and is ignored. The set works on indexes, not
    // names, so a second entry with the same name is still picked up by the archive loop below.
    const auto choose = [&](qint64 index) {
        if (index >= 0 && !chosen.contains(index)) {
            chosen.insert(index);
            order.append(index);
        }
    };
    // The manifest goes through the same reader, so its size counts towards the total as well.
    if (const qint64 manifest = names.indexOf(ManifestName); manifest >= 0) {
        const auto text = reader.read(manifest);
        if (reader.exceeded()) {
            qCWarning(lcMacros) << "macro archive refused: its manifest is larger than a macro "
                                   "file can be";
            return tooLarge;
        }
        // A manifest that cannot be read or parsed leaves an empty result, which lists no files;
        // the entries are then tried in archive order.
        const ParsedText parsed = text ? parseText(*text) : ParsedText{};
        if (parsed.kind == ParsedText::Kind::TooDeep) {
            qCWarning(lcMacros) << "macro archive refused: its manifest is nested deeper than"
                                << MaxJsonNestingDepth << "levels";
            return unreadable;
        }
        // Files listed here need not end in ".json". With a, b and c in the archive and a manifest
        // listing b then a, the order becomes b, a, c.
        for (const QString &file : manifestFiles(parsed.json)) {
            if (file != ManifestName)
                choose(names.indexOf(file));
        }
    }
    for (qint64 i = 0; i < names.size(); ++i) {
        if (isJsonEntry(names[i]))
            choose(i);
    }

    MacroCandidates candidates{MacroCandidates::Kind::Read, {}};
    for (qint64 index : order) {
        const auto text = reader.read(index);
        if (reader.exceeded()) {
            qCWarning(lcMacros) << "macro archive refused: entry" << names[index]
                                << "is larger than a macro file can be";
            return tooLarge;
        }
        ParsedText parsed = text ? parseText(*text) : ParsedText{};
        if (parsed.kind == ParsedText::Kind::TooDeep) {
            // As hostile as an oversized entry: the rest of the archive is not trusted either.
            qCWarning(lcMacros) << "macro archive refused: entry" << names[index]
                                << "is nested deeper than" << MaxJsonNestingDepth << "levels";
            return unreadable;
        }
        // An entry is one record as a whole: an array inside it is not spread out as readDocument
        // does.
        if (parsed.kind == ParsedText::Kind::Json)
            candidates.records.push_back(std::move(parsed.json));
        else
            qCInfo(lcMacros) << "skipped archive entry" << names[index] << ": no UTF-8 JSON";
    }
    return candidates;
}

MacroCandidates readDocument(const QByteArray &bytes) {
    ParsedText parsed = parseText(bytes);
    if (parsed.kind == ParsedText::Kind::TooDeep)
        qCWarning(lcMacros) << "macro file refused: nested deeper than" << MaxJsonNestingDepth
                            << "levels";
    if (parsed.kind != ParsedText::Kind::Json)
        return {MacroCandidates::Kind::Unreadable, {}};
    // An empty array gives the kind Read with no records, so a caller has to test for both.
    MacroCandidates candidates{MacroCandidates::Kind::Read, {}};
    if (parsed.json.is_array()) {
        for (ordered_json &element : parsed.json)
            candidates.records.push_back(std::move(element));
    } else {
        candidates.records.push_back(std::move(parsed.json));
    }
    return candidates;
}

} // namespace

std::optional<ordered_json> parseUtf8Json(const QByteArray &bytes) {
    ParsedText parsed = parseText(bytes);
    if (parsed.kind != ParsedText::Kind::Json)
        return std::nullopt;
    return std::move(parsed.json);
}

// The name alone decides how the bytes are read; their content is not looked at to choose between
// archive and document.
MacroCandidates readMacroCandidates(const QByteArray &bytes, const QString &fileName) {
    const bool zip = fileName.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
    const bool json = fileName.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
    if (!zip && !json)
        return {MacroCandidates::Kind::NotAMacroFile, {}};
    // Comes before any parsing or unpacking. For an archive this is the packed size; the unpacked
    // sizes are bounded while its entries are read.
    if (bytes.size() > macrofile::MaxFileBytes) {
        qCWarning(lcMacros) << "macro file refused: it has" << bytes.size() << "bytes";
        return {MacroCandidates::Kind::TooLarge, {}};
    }
    return zip ? readArchive(bytes) : readDocument(bytes);
}

} // namespace t3orb
