#pragma once

#include "sim/VirtualMouse.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace t3orb::testing {

using json = nlohmann::ordered_json;

// Successive calls of the built program over one virtual mouse (kept in a state file) and one
// home folder, as a script runs them: the home is the test's own, so the program meets neither
// the user's store nor a window they have open.
struct Cli {
    QTemporaryDir folder;
    QString state = folder.filePath(QStringLiteral("mouse.json"));
    QString out, err;
    qint64 elapsedMs = 0;

    // Where the program keeps its store (and the window its lock) in this home.
    QString dataFolder() const { return folder.filePath(QStringLiteral("ferronix/t3orb")); }

    // The program with exactly these arguments; its exit code (-1 when it crashed).
    int runPlain(const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            env.insert(QString::fromLatin1(variable), folder.path());
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(T3ORB_CLI_EXECUTABLE), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
        elapsedMs = clock.elapsed();
        out = QString::fromUtf8(process.readAllStandardOutput());
        err = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // The program on the virtual mouse of the state file.
    int run(QStringList arguments) {
        arguments.prepend(QStringLiteral("--virtual=") + state);
        return runPlain(arguments);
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
