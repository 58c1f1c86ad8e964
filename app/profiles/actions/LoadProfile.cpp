#include "LoadProfile.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include "keys/AssignmentLabel.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroStore.h"
#include "profiles/ProfileForMouse.h"
#include "protocol/DeviceLayout.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <vector>

namespace t3orb {

// The context is used only before the first wait.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<void> loadCustomProfile(DeviceContext &context, nlohmann::ordered_json profile) {
    std::shared_ptr<const DefaultsRecord> defaults = context.mouseConfig();
    if (!defaults) {
        if (std::optional<DefaultsRecord> loaded = loadDefaultConfig(context.deviceId()))
            defaults = std::make_shared<const DefaultsRecord>(std::move(*loaded));
    }
    if (!defaults) {
        // Without the layout nothing can say what a missing member should be: the mouse keeps
        // what it has rather than get a partial table.
        qCWarning(lcContext) << "loadCustomProfile: no layout for device id" << context.deviceId();
        co_return;
    }
    MouseSettings settings = settingsForMouse(profile, *defaults);
    const MacroList macros = context.macro().macroList();
    for (MouseKey &key : settings.keys) {
        if (!key.keyName.isEmpty())
            continue;
        const Macro *macro = boundMacro(key, macros);
        key.keyName = macro ? macro->name
                            : keys::assignmentLabel(key.type, key.code1, key.code2, key.code3,
                                                    context.translator());
    }
    const MouseConfig config = settings.config;
    const MouseKeyList keys = settings.keys;
    context.setMouseKeys(keys);
    context.replaceMouseConfigInfo(config);
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    if (!mouse)
        co_return;
    // All three are started before the first is awaited, so none waits for another's reply.
    std::vector<QCoro::Task<void>> writes;
    writes.push_back(mouse->setMouseKeys(keys));
    writes.push_back(mouse->setMouseConfigData(config));
    writes.push_back(mouse->setLightMode(config.lighting_effect));
    for (QCoro::Task<void> &write : writes) {
        try {
            co_await std::move(write);
        } catch (const std::exception &error) {
            // Nothing of this context is touched here: it may be gone by now.
            qCWarning(lcContext).noquote() << "loadCustomProfile write failed:" << error.what();
        }
    }
}

} // namespace t3orb
