#pragma once

#include "context/ContextFixture.h"

#include "MacroSamples.h"

#include "macros/MacroJson.h"
#include "protocol/MouseKey.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace t3orb::test {

// A connected virtual mouse whose stored macro list is `macros`, with the buttons as the layout
// has them; the mouse has forgotten the frames of the connect.
struct MacroContext : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();

    explicit MacroContext(const MacroList &macros = {}) {
        if (!macros.isEmpty())
            store.setValue(QStringLiteral("macro_20251124094022"), macroListToText(macros));
        locateMouse();
        EXPECT_TRUE(connect());
        mouse->clearFrames();
    }

    DeviceContext &c() { return context(); }

    // The mouse closes and stays closed (no automatic connect).
    void goOffline() {
        c().setDeviceName(QString());
        c().disconnectMouse();
        mouse->clearFrames();
    }

    // Binds button `index` to macro `position` without writing to the mouse.
    void bind(int index, int position, int loopMode = 2, const QString &name = {}) {
        MouseKeyList keys = c().mouseKeys();
        keys[index].type = assignment::macro;
        keys[index].code1 = position;
        keys[index].code2 = 0;
        keys[index].code3 = loopMode;
        keys[index].keyName = name;
        c().setMouseKeys(keys);
    }

    // The four bytes the mouse holds for button `index`.
    QList<int> mouseButton(int index) const {
        const QByteArray bytes = mouse->state().buttons.mid(4 * index, 4);
        return {quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3])};
    }

    // The button list the current profile holds.
    MouseKeyList profileKeys() {
        const nlohmann::ordered_json profiles = c().profile().profiles();
        MouseKeyList keys;
        for (const auto &key : profiles.at(c().profileIndex()).at("mouseKeys"))
            keys.append(MouseKey::fromJson(key));
        return keys;
    }

    QStringList names() {
        QStringList result;
        for (const Macro &macro : c().macro().macroList())
            result << macro.name;
        return result;
    }
};

inline MacroList namedMacros(const QStringList &names) {
    MacroList macros;
    for (const QString &name : names)
        macros.append(testing::macroNamed(name));
    return macros;
}

} // namespace t3orb::test
