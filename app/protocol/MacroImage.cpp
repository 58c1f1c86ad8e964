#include "MacroImage.h"

#include "MoveText.h"

#include <algorithm>

namespace t3orb::macroimage {

namespace {

constexpr quint8 KindModifier = 1;
constexpr quint8 KindKeyOrPause = 2;
constexpr quint8 KindMouseButton = 3;
constexpr quint8 PressBit = 0x40;
constexpr quint8 LastBit = 0x80;
constexpr quint8 MoveFlags = 0x46;
constexpr int DefaultPause = 10;
constexpr int DefaultMoveDelay = 10;

struct Event {
    int delay = 0;
    quint8 flags = 0; // kind and press bit; the last-event bit is added at the end
    quint8 code = 0;
    bool isMove = false;
    bool left = false;
    bool up = false;
    int dx = 0;
    int dy = 0;
};

int delayOf(const MacroAction &action, int whenMissingOrZero) {
    const qint64 delay = action.delay.value_or(0);
    return delay == 0 ? whenMissingOrZero : static_cast<int>(std::clamp<qint64>(delay, 0, 0xFFFF));
}

quint8 mouseButtonMask(const QVariant &webCode) {
    bool ok = false;
    const int button = webCode.toString().toInt(&ok);
    switch (ok ? button : -1) {
    case 1:
        return 0x04; // middle
    case 2:
        return 0x02; // right
    case 3:
        return 0x08; // back
    case 4:
        return 0x10; // forward
    default:
        return 0x01; // left, and anything unknown
    }
}

void append(QByteArray &bytes, const Event &e, bool last) {
    const quint8 lastBit = last ? LastBit : 0;
    if (e.isMove) {
        const int delay = std::min(e.delay, 0x3FFF);
        bytes.append(char(delay & 0xFF));
        bytes.append(char(((delay >> 8) & 0x3F) | (e.left ? 0x40 : 0) | (e.up ? 0x80 : 0)));
        bytes.append(char(MoveFlags | lastBit));
        bytes.append(char((e.dx << 4) | e.dy));
        return;
    }
    const int delay = e.delay == 0 ? 2 : e.delay;
    bytes.append(char(delay & 0xFF));
    bytes.append(char((delay >> 8) & 0xFF));
    bytes.append(char(e.flags | lastBit));
    bytes.append(char(e.code));
}

QList<Event> eventsOf(const Macro &macro, UsageLookup usageOfCode) {
    QList<Event> events;
    for (const MacroAction &action : macro.actions) {
        switch (action.type) {
        case MacroAction::Key: {
            const int usage = usageOfCode ? usageOfCode(action.webCode.toString()) : 0;
            const bool modifier = usage >= 0xE0 && usage <= 0xE7;
            Event e;
            e.delay = delayOf(action, 0);
            e.flags = (modifier ? KindModifier : KindKeyOrPause) |
                      (action.action == u"keydown" ? PressBit : 0);
            e.code = modifier ? quint8(1u << (usage & 0x0F)) : quint8(usage & 0xFF);
            events.append(e);
            break;
        }
        case MacroAction::MouseButton: {
            Event e;
            e.delay = delayOf(action, 0);
            e.flags = KindMouseButton | (action.action == u"mousedown" ? PressBit : 0);
            e.code = mouseButtonMask(action.webCode);
            events.append(e);
            break;
        }
        case MacroAction::Pause: {
            const int pause = delayOf(action, DefaultPause);
            if (!events.isEmpty() && !events.last().isMove &&
                events.last().delay + pause <= MaxPauseMerge) {
                events.last().delay += pause;
            } else {
                Event e;
                e.delay = pause;
                e.flags = KindKeyOrPause;
                events.append(e);
            }
            break;
        }
        case MacroAction::Move: {
            const auto move =
                parseMoveText(action.webCode.toString(), false).value_or(std::pair{0, 0});
            Event e;
            e.isMove = true;
            e.delay = delayOf(action, DefaultMoveDelay);
            e.left = move.first < 0;
            e.up = move.second < 0;
            e.dx = std::clamp(std::abs(move.first), 0, 15);
            e.dy = std::clamp(std::abs(move.second), 0, 15);
            events.append(e);
            break;
        }
        default:
            break; // other kinds play nothing
        }
    }
    return events;
}

} // namespace

ImageTooLarge::ImageTooLarge(int size, int events)
    : std::runtime_error("the macros need " + std::to_string(size) + " bytes (" +
                         std::to_string(events) + " events) of macro memory; the mouse has " +
                         std::to_string(BankSize)),
      imageSize(size), eventCount(events) {}

QByteArray encodeEvents(const Macro &macro, UsageLookup usageOfCode) {
    const QList<Event> events = eventsOf(macro, usageOfCode);
    QByteArray bytes;
    bytes.reserve(4 * events.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        append(bytes, events[i], i + 1 == events.size());
    return bytes;
}

QByteArray buildImage(const MacroList &macros, UsageLookup usageOfCode) {
    QByteArray table(EmptyEventOffset, 0);
    QByteArray events;
    for (qsizetype m = 0; m < macros.size(); ++m) {
        const QByteArray own = encodeEvents(macros[m], usageOfCode);
        const int start = own.isEmpty() ? EmptyEventOffset : FirstEventOffset + int(events.size());
        if (m < TableSlots) {
            table[2 * m] = char(start & 0xFF);
            table[2 * m + 1] = char((start >> 8) & 0xFF);
        }
        events += own;
    }
    const int size = FirstEventOffset + int(events.size());
    if (size > BankSize || macros.size() > TableSlots)
        throw ImageTooLarge(size, int(events.size() / 4));
    return table + QByteArray::fromHex("00008000") + events;
}

QList<QByteArray> blocks(const QByteArray &image) {
    QList<QByteArray> result;
    for (qsizetype at = 0; at < image.size(); at += BlockSize)
        result.append(image.mid(at, BlockSize));
    return result;
}

} // namespace t3orb::macroimage
