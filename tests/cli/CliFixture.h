#pragma once

#include "cli/CliRun.h"

#include "sim/VirtualMouse.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace t3orb::testing {

using json = nlohmann::ordered_json;

// Successive command lines over one virtual mouse (kept in a state file) and one data folder, as
// a script would run them.
struct Cli {
    QTemporaryDir folder;
    QString state = folder.filePath(QStringLiteral("mouse.json"));
    QString out, err;

    int run(QStringList arguments) {
        out.clear();
        err.clear();
        QTextStream outStream(&out), errStream(&err);
        arguments.prepend(QStringLiteral("--virtual=") + state);
        cli::CliEnvironment environment;
        environment.storePath = folder.filePath(QStringLiteral("store.sqlite"));
        return cli::runCli(arguments, outStream, errStream, environment);
    }
    json runJson(QStringList arguments) {
        arguments.prepend(QStringLiteral("--json"));
        const int code = run(arguments);
        EXPECT_EQ(code, 0) << err.toStdString();
        return json::parse(out.toStdString(), nullptr, false);
    }
    // The mouse as the last command left it.
    std::unique_ptr<sim::VirtualMouse> mouse() {
        auto saved = std::make_unique<sim::VirtualMouse>();
        QFile file(state);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved->loadState(file.readAll()));
        return saved;
    }
};

} // namespace t3orb::testing
