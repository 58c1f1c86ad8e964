/*
 * Runs the words after `profile` against a ProfilePanelModel built on the session's context. The
 * second word and the word count pick one branch; whatever matches none is a usage error. Profiles
 * are numbered from 1 on the command line and from 0 in the model, and indexAt() converts between
 * them. A refused branch returns early with its exit code, while a branch that succeeds falls
 * through to the end, where the profile list is added to the JSON result.
 */
#include "CliCommandSet.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileStore.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "profiles/actions/ProfileProgramsModel.h"

#include <QSaveFile>

namespace t3orb::cli {

// --- profile ---
// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> profileCommand(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    ProfilePanelModel panel(context);
    panel.show();
    const QStringList &w = c.words;
    const QString action = w.value(1);
    // Turns the word at a position into a row index, or nullopt when it is no number or outside
    // the list. With five profiles, "3" gives 2, while "0" and "6" give nullopt. Callers must test
    // the result before using it, as panel.rows() is indexed with it unchecked.
    auto indexAt = [&](int position) -> std::optional<int> {
        const auto number = parseNumber(w.value(position));
        if (!number || *number < 1 || *number > panel.rows().size())
            return std::nullopt;
        return *number - 1;
    };
    // A refused name counts as bad input (exit code 2), worded in the language chosen for this
    // run.
    auto refused = [&](ProfileNameNotice notice) {
        return c.out.fail(BadUsage, profileNameNoticeText(notice, context.translator()));
    };

    if (action == QLatin1String("list") && w.size() == 2) {
        // The number printed is i + 1, the same one that indexAt() accepts for the other actions.
        for (qsizetype i = 0; i < panel.rows().size(); ++i)
            c.out.line(QStringLiteral("%1  %2%3")
                           .arg(i + 1)
                           .arg(panel.rows()[i].name,
                                panel.rows()[i].active ? QStringLiteral("  (active)") : QString()));
    } else if (action == QLatin1String("create") && w.size() == 3) {
        // Tested before the name, so a full list is reported as such whatever name was given.
        if (!panel.canAdd())
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("maxLimit")));
        if (const auto notice = panel.createNotice(w[2]); notice != ProfileNameNotice::None)
            co_return refused(notice);
        panel.create(w[2]);
        c.out.line(context.t(QStringLiteral("createSuccess")));
    } else if (action == QLatin1String("rename") && w.size() == 4) {
        const auto index = indexAt(2);
        // Index 0, the profile shown as number 1, cannot be renamed: `profile rename 1 X` ends as
        // a usage error before the model is asked.
        if (!index || *index == 0)
            co_return usageError(c);
        if (const auto notice = panel.renameNotice(*index, w[3]); notice != ProfileNameNotice::None)
            co_return refused(notice);
        panel.rename(*index, w[3]);
        c.out.line(context.t(QStringLiteral("succeededRename")));
    } else if (action == QLatin1String("delete") && w.size() == 3) {
        const auto index = indexAt(2);
        if (!index)
            co_return usageError(c);
        // Only Deleted goes on to the profile list at the end; both refusals leave the command
        // here with exit code 2.
        switch (panel.remove(*index)) {
        case ProfilePanelModel::DeleteOutcome::Deleted:
            c.out.line(context.t(QStringLiteral("deleteSuccess")));
            break;
        case ProfilePanelModel::DeleteOutcome::ActiveRefused:
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("noAllowDel")));
        case ProfilePanelModel::DeleteOutcome::NotAllowed:
            co_return c.out.fail(BadUsage, QStringLiteral("the onboard profile cannot be deleted"));
        }
    } else if (action == QLatin1String("activate") && w.size() == 3) {
        const auto index = indexAt(2);
        if (!index)
            co_return usageError(c);
        co_await panel.switchTo(*index);
        c.out.line(QStringLiteral("active profile: %1").arg(panel.rows()[*index].name));
    } else if (action == QLatin1String("export") && w.size() == 4) {
        const auto index = indexAt(2);
        if (!index)
            co_return usageError(c);
        const auto file = panel.exportFile(*index);
        QSaveFile saved(w[3]);
        // The order matters: the content is used only once the optional is known to hold a file.
        // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure
        // before that leaves an existing file as it was.
        if (!file || !saved.open(QIODevice::WriteOnly) || saved.write(file->content) < 0 ||
            !saved.commit())
            co_return c.out.fail(
                BadUsage, QStringLiteral("cannot write %1: %2").arg(w[3], saved.errorString()));
        c.out.line(QStringLiteral("exported to %1").arg(w[3]));
    } else if (action == QLatin1String("import") && w.size() == 3) {
        const ProfileImportNotice notice = profileImportNotice(panel.importFile(w[2]));
        if (!notice.success) {
            // An import refused without a text key has no translated message, so a fixed text
            // stands in for it.
            const QString text = notice.textKey.isEmpty() ? QStringLiteral("the file is empty")
                                                          : context.t(notice.textKey);
            co_return c.out.fail(BadUsage, text);
        }
        c.out.line(context.t(notice.textKey));
    } else if (action == QLatin1String("programs") && (w.size() == 3 || w.size() == 5)) {
        // Three words only list the programs, five change them first; four, such as `profile
        // programs 2 add`, match no branch.
        const auto index = indexAt(2);
        const QString verb = w.value(3);
        if (!index ||
            (w.size() == 5 && verb != QLatin1String("add") && verb != QLatin1String("remove")))
            co_return usageError(c);
        ProfileProgramsModel programs(context);
        if (w.size() == 5) {
            const auto result = verb == QLatin1String("add") ? programs.add(*index, w[4])
                                                             : programs.remove(*index, w[4]);
            // A change that could not be stored is a failure of the program (exit code 1); other
            // refusals are put down to the input (exit code 2).
            if (result.outcome != ProfileProgramsModel::Outcome::Done)
                co_return c.out.fail(result.outcome == ProfileProgramsModel::Outcome::NotStored
                                         ? DeviceFailure
                                         : BadUsage,
                                     programs.outcomeText(result, w[4]));
        }
        // Read after any add or remove, so the output shows the programs that result from the
        // change.
        nlohmann::json list = nlohmann::json::array();
        for (const QString &program : programs.programs(*index)) {
            c.out.line(program);
            list.push_back(program.toStdString());
        }
        c.out.result()["programs"] = std::move(list);
    } else if (action == QLatin1String("follow") && w.size() == 3 &&
               (w[2] == QLatin1String("on") || w[2] == QLatin1String("off"))) {
        // The branch condition lets only "on" and "off" through, so false here means "off".
        const bool on = w[2] == QLatin1String("on");
        if (!ProfileProgramsModel(context).setFollowing(on))
            co_return c.out.fail(DeviceFailure, context.t(QStringLiteral("notSavedText")));
        c.out.line(QStringLiteral("profiles follow the program in front: %1").arg(w[2]));
        c.out.result()["follow"] = on;
    } else {
        co_return usageError(c);
    }
    c.out.result()["profiles"] = profilesJson(panel);
    co_return Success;
}

} // namespace t3orb::cli
