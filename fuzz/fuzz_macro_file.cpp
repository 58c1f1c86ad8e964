// A macro file chosen by the user: ZIP sets (with or without manifest) and JSON documents.
#include "macros/MacroImport.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace t3orb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)readMacroImport({}, bytes, QStringLiteral("macros.zip"));
    (void)readMacroImport({}, bytes, QStringLiteral("macro.json"));
    return 0;
}
