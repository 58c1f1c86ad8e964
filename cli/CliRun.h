#pragma once

#include "store/LocalStore.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>

namespace t3orb {
class HidBackend;
}

namespace t3orb::cli {

// What the command line runs against. The program uses the real HID layer and the window's data
// folder; tests give a backend of virtual mice and a store of their own.
struct CliEnvironment {
    std::function<std::unique_ptr<HidBackend>()> makeBackend;
    QString storePath; // empty: the window's local store
    LocalStoreOptions storeOptions;
};

// Runs one command line (without the program name) and returns its exit code: 0 success, 1 the
// mouse failed or is missing, 2 bad usage or bad input.
int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err,
           const CliEnvironment &environment = {});

} // namespace t3orb::cli
