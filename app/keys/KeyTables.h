#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace t3orb::keys {

// The fixed tables that connect the forms in which the program meets a key: the keyboard usage
// the mouse stores (HID Keyboard/Keypad page), the W3C key-event code name of a physical key
// ("KeyA", "ShiftLeft"; persisted in recorded macros, so compared exactly), our own symbolic
// name ("KC_A"), the short key name of an assignment and the display label.
//
// Texts are UTF-16 string views into constant data so that the tables stay constexpr and every
// lookup is allocation-free.

using Usage = std::uint8_t;

struct UsageKeyName {
    Usage usage;
    std::u16string_view name;
};

struct KcUsage {
    std::u16string_view symbol;
    Usage usage;
};

struct DomCodeToUsage {
    std::u16string_view code;
    std::u16string_view symbol;
};

struct KcLabel {
    std::u16string_view symbol;
    std::u16string_view label;
};

struct DomCodeLabel {
    std::u16string_view code;
    std::u16string_view label;
};

// The tables themselves, in usage order.
std::span<const UsageKeyName> usageKeyNames();    // usage → short key name
std::span<const KcUsage> kcUsages();              // symbolic name → usage
std::span<const DomCodeToUsage> domCodeToUsage(); // key-event code name → symbolic name
std::span<const KcLabel> kcLabels();              // symbolic name → display label
std::span<const DomCodeLabel> domCodeLabels();    // key-event code name → display label

// The short key name of a usage ("A", "Enter", "Num 1"), or empty. Takes an int because callers
// hold stored assignment bytes, which are not range-checked.
QStringView keyNameOfUsage(int usage);

// The usage whose short key name is exactly `name`; the key-combination editor saves its primary
// key this way.
std::optional<Usage> usageOfKeyName(QStringView name);

// The usage of a key-event code name ("NumpadComma" → 0x36), or none.
std::optional<Usage> usageOfCode(QStringView code);
// The same as the macro image builder takes it: 0 for a code without a usage.
int macroUsageOfCode(const QString &code);

// The display label of a key-event code name ("ShiftLeft" → "L-SHIFT"), or empty.
QStringView labelOfCode(QStringView code);

// The label of a recorded key action: the typed character upper-cased when the key text is one
// visible character, a two-character text as it is, else the code's label, else the key text.
// A null or empty `keyText` stands for an event that carried none.
QString recordedKeyLabel(QStringView code, QStringView keyText);

// Views over the constant table texts, for code that works with Qt strings.
inline QStringView toView(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace t3orb::keys
