#include "CliCommandSet.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "macros/MacroStore.h"

namespace t3orb::cli {

// --- macro ---
QCoro::Task<int> macroCommand(CliCommandContext &c) {
    if (c.words.size() != 2 || c.words[1] != QLatin1String("list"))
        co_return usageError(c);
    const MacroList macros = c.session.context().macro().macroList();
    for (qsizetype i = 0; i < macros.size(); ++i)
        c.out.line(QStringLiteral("%1  %2  (%3 actions%4)")
                       .arg(i + 1)
                       .arg(macros[i].name)
                       .arg(macros[i].actions.size())
                       .arg(macros[i].isFireKey.value_or(false) ? QStringLiteral(", rapid fire")
                                                                : QString()));
    if (macros.isEmpty())
        c.out.line(QStringLiteral("no macros"));
    c.out.result()["macros"] = macrosJson(macros);
    co_return Success;
}

} // namespace t3orb::cli
