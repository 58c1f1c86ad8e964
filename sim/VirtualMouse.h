#pragma once

#include "SimDevice.h"

#include "hid/HidTypes.h"

#include <QString>

#include <array>

namespace t3orb::sim {

class UpdateInterface;

// The mouse's firmware on its vendor interface, written from the device's side: it keeps its
// settings, button table and macro memory as bytes, answers every command, and sends the
// reports a real mouse sends on its own when told to. Independent of the program's protocol
// code, so each checks the other: it reads the frames by their documented layout, never through
// the program's frame code.
//
// Every request's header (offsets 0 to 7 and the report id) is checked against the layout of
// its command; a frame that differs is logged and counted as malformed. In strict mode (what
// tests use) such a frame is also refused: it changes nothing and gets no answer.
class VirtualMouse : public SimDevice {
    Q_OBJECT
public:
    enum class Link { Cable, Receiver };

    static constexpr int ProductId = MOUSE_PRODUCT_ID;
    static constexpr int CableVendorId = CABLE_VENDOR_ID;
    static constexpr int ReceiverVendorId = RECEIVER_VENDOR_ID;
    static constexpr int ButtonCount = 8;
    static constexpr int MacroBankSize = 2048;
    static constexpr int MacroBanks = 2;

    // Which update interface a mouse on its cable offers beside its vendor interface (behind
    // the receiver it has none).
    enum class UpdatePort { Update, Fallback, None };

    explicit VirtualMouse(Link link = Link::Cable, UpdatePort port = UpdatePort::Update);

    // The boot loader's interface; none behind the receiver.
    std::shared_ptr<UpdateInterface> updateInterface() const { return m_update; }

    // One decoded macro event as the mouse will play it.
    struct MacroEvent {
        int kind = 0; // 1 modifier, 2 key or pause, 3 mouse button, 6 pointer move
        bool press = false;
        bool last = false;
        int code = 0;       // usage, modifier bit, button mask; 0 for a pause
        int delay = 0;      // ms after the event
        int dx = 0, dy = 0; // pointer move, signed
        bool operator==(const MacroEvent &) const = default;
    };

    struct State {
        // Settings payload as the 0x0F write carries it, data offsets 8..63. Offset 9 is the
        // lighting effect: the 0x21 write changes it here as well.
        QByteArray config = QByteArray(56, 0);
        // Four bytes per button: type, code1, code2, code3.
        QByteArray buttons = QByteArray(qsizetype(4) * ButtonCount, 0);
        // Macro memory in use, and what the data blocks wrote since the last commit.
        QByteArray macroMemory = QByteArray(qsizetype(MacroBankSize) * MacroBanks, 0);
        QByteArray macroStaging = QByteArray(qsizetype(MacroBankSize) * MacroBanks, 0);
        int battery = 100;
        bool charging = false;
        QString deviceId = QStringLiteral("20251124094022"); // empty: no id yet
        QString firmwareVersion = QStringLiteral("105");     // three digits
        QString receiverVersion = QStringLiteral("RX-1.0.2");
        bool online = true;
        int mouseStatus = 0;
    };

    State &state() { return m_state; }
    const State &state() const { return m_state; }

    // Settings in the mouse's own terms (DPI level and rate code from 1).
    int dpiLevel() const; // 1-based
    int dpiCount() const;
    int reportRateCode() const;    // 1-based
    int dpiValue(int level) const; // level from 1
    void setDpiValue(int level, int value);
    int lightingEffect() const;

    // Strict: a request with a malformed header is refused as well as counted.
    void setStrict(bool strict) { m_strict = strict; }
    bool strict() const { return m_strict; }
    int malformedFrames() const { return m_malformedFrames; }

    // What the last macro data blocks did: rejected blocks are not written.
    int rejectedBlocks() const { return m_rejectedBlocks; }
    int commits() const { return m_commits; }
    // The events of macro slot m in the memory in use, as the mouse would play them.
    QList<MacroEvent> macroEvents(int slot, int bank = 0) const;

    // Reports the mouse sends unasked.
    void pressDpiButton(); // moves to the next DPI level and sends the status report
    void sendBattery();
    void sendOnline();
    void sendPairing();

    // The whole state as JSON; loading keeps what the file does not mention. Files of earlier
    // versions kept the lighting effect apart from the settings; their settings' own effect
    // byte wins, as it is what the mouse reported, and the separate value fills in only for a
    // file without settings.
    QByteArray saveState() const;
    bool loadState(const QByteArray &json, QString *error = nullptr);

    // Factory defaults: the settings and buttons the mouse ships with.
    static State factoryState();

private:
    QList<Report> answer(quint8 reportId, const QByteArray &data);
    QList<Report> receive(quint8 reportId, const QByteArray &data);
    Report reply(quint8 command) const;
    Report statusReport() const;

    State m_state = factoryState();
    std::shared_ptr<UpdateInterface> m_update;
    int m_rejectedBlocks = 0;
    int m_commits = 0;
    bool m_strict = false;
    int m_malformedFrames = 0;
};

} // namespace t3orb::sim
