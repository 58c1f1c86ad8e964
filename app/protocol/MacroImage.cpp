/*
 * Turns macros into the byte image for the mouse's macro memory: a table of 16-bit start
 * addresses, one shared empty event, then the events of all macros back to back. buildImage()
 * encodes each macro through its own EventList and notes where it begins, and blocks() cuts the
 * image into pieces for sending. Events are collected first and written as bytes later, because a
 * pause may still lengthen the event before it and the last event is known only at the end.
 */
#include "MacroImage.h"

#include "MoveText.h"

#include <algorithm>
#include <optional>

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

constexpr int MaxDelay = 0xFFFF;     // the 16-bit delay field of every event but a move
constexpr int MaxMoveDelay = 0x3FFF; // a move's delay field has 14 bits

// A missing delay and a delay of 0 both take the fallback. Others are limited before the cast to
// int: 70000 becomes 65535 and a negative delay becomes 0.
int delayOf(const MacroAction &action, int whenMissingOrZero) {
    const qint64 delay = action.delay.value_or(0);
    return delay == 0 ? whenMissingOrZero
                      : static_cast<int>(std::clamp<qint64>(delay, 0, MaxDelay));
}

// The button number of `webCode`: exactly the text "0" to "4", or a number of that value.
// Text such as "04", "+4" or " 4" names no button.
std::optional<int> buttonNumber(const QVariant &webCode) {
    constexpr int LastButton = 4;
    switch (webCode.typeId()) {
    case QMetaType::QString: {
        const QString text = webCode.toString();
        if (text.size() == 1 && text[0] >= u'0' && text[0].unicode() <= u'0' + LastButton)
            return text[0].unicode() - u'0';
        return std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = webCode.toDouble();
        // Compares as floating point, so 2.0 names button 2 and 2.5 names none.
        for (int button = 0; button <= LastButton; ++button) {
            if (number == button)
                return button;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Gives each button a bit of its own; a code that names no button falls back to 0 and so to the
// left one.
quint8 mouseButtonMask(const QVariant &webCode) {
    switch (buttonNumber(webCode).value_or(0)) {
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

} // namespace

void EventList::add(const MacroAction &action) {
    switch (action.type) {
    case MacroAction::Key: {
        // Without a lookup function each key gets usage 0.
        const int usage = m_usageOfCode ? m_usageOfCode(action.webCode.toString()) : 0;
        // The HID usages 0xE0 to 0xE7 are the eight modifier keys. They are sent as one bit each:
        // 0xE1, left Shift, becomes 1 << 1 = 0x02. Other keys send the usage itself.
        const bool modifier = usage >= 0xE0 && usage <= 0xE7;
        Event e;
        e.delay = delayOf(action, 0);
        // Anything but "keydown" counts as a release.
        e.flags = (modifier ? KindModifier : KindKeyOrPause) |
                  (action.action == u"keydown" ? PressBit : 0);
        e.code = modifier ? quint8(1u << (usage & 0x0F)) : quint8(usage & 0xFF);
        m_events.append(e);
        break;
    }
    case MacroAction::MouseButton: {
        Event e;
        e.delay = delayOf(action, 0);
        e.flags = KindMouseButton | (action.action == u"mousedown" ? PressBit : 0);
        e.code = mouseButtonMask(action.webCode);
        m_events.append(e);
        break;
    }
    case MacroAction::Pause: {
        // A pause is added to the delay of the event before it where possible, which saves an
        // event: a key with delay 20 and a pause of 30 become one event with delay 50. It gets an
        // event of its own at the start of a macro, after a move, or when the sum would pass
        // MaxPauseMerge.
        const int pause = delayOf(action, DefaultPause);
        if (!m_events.isEmpty() && !m_events.last().isMove &&
            m_events.last().delay + pause <= MaxPauseMerge) {
            m_events.last().delay += pause;
        } else {
            Event e;
            e.delay = pause;
            e.flags = KindKeyOrPause;
            m_events.append(e);
        }
        break;
    }
    case MacroAction::Move: {
        // Text that cannot be read as a move becomes a move by 0, 0.
        const auto move = parseMoveText(action.webCode.toString(), false).value_or(std::pair{0, 0});
        Event e;
        e.isMove = true;
        e.delay = delayOf(action, DefaultMoveDelay);
        e.left = move.first < 0;
        e.up = move.second < 0;
        // The distance is capped at 15 because bytes() packs both into four bits each; the
        // direction is kept apart in left and up. A move of -20, 5 becomes left with 15 and 5.
        e.dx = std::clamp(std::abs(move.first), 0, 15);
        e.dy = std::clamp(std::abs(move.second), 0, 15);
        m_events.append(e);
        break;
    }
    default:
        break; // other kinds play nothing
    }
}

QByteArray EventList::bytes() const {
    QByteArray bytes;
    bytes.reserve(EventBytes * m_events.size());
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        const Event &e = m_events[i];
        // Marks the end of the macro, so exactly one event of a non-empty list carries it.
        const quint8 lastBit = i + 1 == m_events.size() ? LastBit : 0;
        if (e.isMove) {
            // The top two bits of the second byte hold the direction, which leaves 14 for the
            // delay. A move of -3, 5 after 10 ms gives 0x0A, 0x40, 0x46, 0x35, with 0xC6 as third
            // byte if it is the last event.
            const int delay = std::min(e.delay, MaxMoveDelay);
            bytes.append(char(delay & 0xFF));
            bytes.append(char(((delay >> 8) & 0x3F) | (e.left ? 0x40 : 0) | (e.up ? 0x80 : 0)));
            bytes.append(char(MoveFlags | lastBit));
            bytes.append(char((e.dx << 4) | e.dy));
            continue;
        }
        // A delay of 0 is written as 2. Doing this only here lets add() merge pauses from the true
        // value: 0 plus a pause of 10 stays 10.
        const int delay = e.delay == 0 ? 2 : e.delay;
        bytes.append(char(delay & 0xFF));
        bytes.append(char((delay >> 8) & 0xFF));
        bytes.append(char(e.flags | lastBit));
        bytes.append(char(e.code));
    }
    return bytes;
}

ImageTooLarge::ImageTooLarge(int size, int events)
    : std::runtime_error("the macros need " + std::to_string(size) + " bytes (" +
                         std::to_string(events) + " events) of macro memory; the mouse has " +
                         std::to_string(BankSize)),
      imageSize(size), eventCount(events) {}

QByteArray encodeEvents(const Macro &macro, UsageLookup usageOfCode) {
    // A fresh list for each macro keeps a pause from merging into the macro before it.
    EventList events(usageOfCode);
    for (const MacroAction &action : macro.actions)
        events.add(action);
    return events.bytes();
}

QByteArray buildImage(const MacroList &macros, UsageLookup usageOfCode) {
    QByteArray table(EmptyEventOffset, 0);
    QByteArray events;
    for (qsizetype m = 0; m < macros.size(); ++m) {
        const QByteArray own = encodeEvents(macros[m], usageOfCode);
        // Taken before the macro's own events are appended. If the first macro has 3 events, 12
        // bytes, the second starts at FirstEventOffset + 12. A macro without events points to the
        // shared empty event.
        const int start = own.isEmpty() ? EmptyEventOffset : FirstEventOffset + int(events.size());
        // Macros beyond the table get no slot but are still encoded, so the error below reports
        // the full size.
        if (m < TableSlots) {
            table[2 * m] = char(start & 0xFF);
            table[2 * m + 1] = char((start >> 8) & 0xFF);
        }
        events += own;
    }
    const int size = FirstEventOffset + int(events.size());
    if (size > BankSize || macros.size() > TableSlots)
        throw ImageTooLarge(size, int(events.size() / EventBytes));
    // The four bytes are the empty event: no delay, only the last-event bit, code 0. The table's
    // length puts it at EmptyEventOffset, and the start addresses hold only while FirstEventOffset
    // lies right behind it.
    return table + QByteArray::fromHex("00008000") + events;
}

QList<QByteArray> blocks(const QByteArray &image) {
    QList<QByteArray> result;
    // The last block may be shorter, as mid() stops at the end of the image; an empty image gives
    // no blocks.
    for (qsizetype at = 0; at < image.size(); at += BlockSize)
        result.append(image.mid(at, BlockSize));
    return result;
}

} // namespace t3orb::macroimage
