#pragma once

// What the commands share, and the commands themselves; the table in CliCommands.cpp names them.

#include "CliCommands.h"
#include "CliOutput.h"

#include "protocol/Macro.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

namespace t3orb {
class DeviceContext;
class ProfilePanelModel;
struct MouseConfig;
} // namespace t3orb

namespace t3orb::cli {

using json = nlohmann::ordered_json;

std::optional<int> parseNumber(const QString &text);
// The usage of the command being run, as a bad-usage error.
int usageError(CliCommandContext &c);
// How a mouse is attached, in the words of the command line: "cable" or "receiver".
QString connection(int vendorId);
QString connection(const DeviceContext &context);

json configJson(const MouseConfig &config);
json profilesJson(ProfilePanelModel &panel);
json macrosJson(const MacroList &macros);

QCoro::Task<int> listMice(CliCommandContext &c);
QCoro::Task<int> showMouse(CliCommandContext &c);
QCoro::Task<int> setDpi(CliCommandContext &c);
QCoro::Task<int> profileCommand(CliCommandContext &c);
QCoro::Task<int> setPerformance(CliCommandContext &c);
QCoro::Task<int> buttonCommand(CliCommandContext &c);
QCoro::Task<int> resetButtons(CliCommandContext &c);
QCoro::Task<int> macroCommand(CliCommandContext &c);
QCoro::Task<int> factoryReset(CliCommandContext &c);
QCoro::Task<int> report(CliCommandContext &c);
QCoro::Task<int> firmwareCommand(CliCommandContext &c);
// Button `button` (from 0) runs the named (or numbered) macro; "--loop MODE" and "--repeat N"
// change the macro first, as its editor would.
QCoro::Task<int> bindMacro(CliCommandContext &c, int button, QString name, QStringList options);
// Button `button` (from 0) clicks the left button every `interval` ms, `count` times (0: while
// held).
QCoro::Task<int> bindRapidFire(CliCommandContext &c, int button, QString interval, QString count);

} // namespace t3orb::cli
