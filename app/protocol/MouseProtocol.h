#pragma once

#include "Frames.h"
#include "Macro.h"
#include "MacroImage.h"

#include "BuildSettings.h"
#include "hid/CommandTransport.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace t3orb {

// What the dispatcher decoded from one report; which members are set depends on the report.
struct DispatchRecord {
    std::optional<int> dpi;         // status: current level, from 0
    std::optional<int> reportRate;  // status: polling-rate code, from 0
    std::optional<int> battery;     // battery: charge level
    std::optional<int> charge_flag; // battery
    QString version;                // firmware version "1.0.5"
    QString dongleVersion;          // receiver version text
    std::optional<int> online;      // online state: 2 = the mouse behind the receiver is on
    std::optional<int> mouse_status;
};

struct ListenerRecord {
    QString name;
    std::function<void(const DispatchRecord &)> fb;
    quint64 id = 0; // tells two records of one name apart
};

struct BatteryInfo {
    int battery_value = 0;
    int charge_flag = 0;
};

// Everything the program says to one mouse: queries, whole-record writes, and the dispatcher of
// the reports the mouse sends on its own. The newest protocol object made for a device takes the
// device's dispatcher over; an older one can still write and query through the queue.
class MouseProtocol {
public:
    explicit MouseProtocol(CommandTransport transport);
    ~MouseProtocol();
    MouseProtocol(const MouseProtocol &) = delete;
    MouseProtocol &operator=(const MouseProtocol &) = delete;

    int vendorId = -1;
    int productId = -1;
    QString productName;
    CommandTransport api;
    // Reported in place of the id the mouse gives, when not empty.
    QString fixedDeviceId = QString::fromLatin1(build::FIXED_DEVICE_ID);

    // The listeners in order of addition; callers add and remove records directly.
    QList<ListenerRecord> &onListeners();
    quint64 addListener(const QString &name, std::function<void(const DispatchRecord &)> fb);
    void removeListeners(const QString &name);
    void removeListener(quint64 id);

    // Installs the dispatcher in the device's single handler slot (done once when made).
    void addListeners();

    // Decodes one input report and calls the listeners it is for.
    void dispatch(const Report &report);

    // --- queries ---
    QString getConnectMode() const;
    QCoro::Task<std::optional<QString>> getVersionInfo();
    QCoro::Task<std::optional<QString>> getDongleVersion();
    QCoro::Task<std::optional<BatteryInfo>> getBatteryInfo();
    QCoro::Task<std::optional<MouseKeyList>> getMouseKeys(int count);
    QCoro::Task<std::optional<MouseConfig>> getMouseConfigInfo();
    QCoro::Task<QString> getDeviceId();
    QCoro::Task<std::optional<int>> getDeviceOnline();

    // --- writes; each completes after its exchange, whatever the mouse answered ---
    QCoro::Task<void> setMouseConfigData(MouseConfig config);
    QCoro::Task<void> setLightMode(int effect);
    QCoro::Task<void> setMouseKeys(MouseKeyList keys);
    QCoro::Task<void> resetAllMouseKeys(MouseKeyList keys);
    // Throws macroimage::ImageTooLarge, before sending anything, for a list that does not fit.
    // The key tables sit above this layer, so the caller brings the key-code lookup
    // (keys::macroUsageOfCode).
    QCoro::Task<void> setMacro(MacroList macros, macroimage::UsageLookup usageOfCode, int bank = 0);

    static constexpr int MaxDeviceIdAttempts = 3;
    static constexpr int OnlineAttempts = 3;

private:
    struct Listeners;
    static void dispatchTo(const Listeners &listeners, const Report &report);
    // A query answered through the dispatcher under `name`: ends with the dispatched record, or
    // with nothing once the request is over and no report came.
    QCoro::Task<std::optional<DispatchRecord>> oneShot(QString name, CommandList request);

    std::shared_ptr<Listeners> m_listeners;
};

// Connection modes, compared literally by the screens.
inline const QString WiredMode = QStringLiteral("有线连接");
inline const QString ReceiverMode = QStringLiteral("2.4G连接");
QString connectModeOf(int vendorId, int productId);

} // namespace t3orb
