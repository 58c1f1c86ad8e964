// The whole user actions hand their first frame to the mouse before the store writes to disk, and
// still keep every change as before: a failed send and a failed store end as they always did.

#include "ContextFixture.h"

#include "keys/actions/AssignButton.h"
#include "keys/actions/ResetKeys.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "settings/actions/DpiScreenModel.h"
#include "settings/actions/FactoryReset.h"
#include "settings/actions/PerformanceScreenModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// A connected virtual mouse that notes, for every request as it arrives, its command byte and the
// profile list the store held at that moment.
struct Watched : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    struct Arrival {
        int command;
        QString storedProfiles;
    };
    QList<Arrival> arrivals;

    Watched() {
        locateMouse();
        EXPECT_TRUE(connect());
        const sim::SimDevice::Responder answer = mouse->responder();
        mouse->setResponder([this, answer](quint8 reportId, const QByteArray &data) {
            arrivals.append({data.size() > 1 ? quint8(data[1]) : -1, storedProfiles()});
            return answer(reportId, data);
        });
    }
    QString profilesKey() { return ProfileStore::storageKey(context().deviceId()); }
    QString storedProfiles() { return store.value(profilesKey()).value_or(QString()); }
    std::optional<Arrival> firstArrival(int command) const {
        for (const Arrival &arrival : arrivals) {
            if (arrival.command == command)
                return arrival;
        }
        return std::nullopt;
    }
    // Until every write started and not awaited has ended.
    void settle() { run(context().work().settled()); }
};

Assignment ctrlA() {
    return {QStringLiteral("Ctrl+A"), 0x10, 0x01, 0x04, 0};
}

struct Action {
    const char *what;
    std::function<void(Watched &)> setUp; // may be empty
    std::function<void(Watched &)> act;
    int firstWrite; // the command byte of the action's first write
};

const QList<Action> &actions() {
    static const QList<Action> list{
        {"a DPI level",
         {},
         [](Watched &w) {
             DpiScreenModel dpi(w.context());
             dpi.commit(1, 1850);
         },
         0x0F},
        {"a performance setting",
         {},
         [](Watched &w) {
             PerformanceScreenModel performance(w.context(), Features::fromBuild());
             performance.show(*w.context().mouseConfigInfo());
             performance.setDebounce(12);
         },
         0x0F},
        {"a button",
         {},
         [](Watched &w) { EXPECT_TRUE(run(assignButton(w.context(), 3, ctrlA()))); },
         0x09},
        {"a profile switch",
         [](Watched &w) {
             ProfilePanelModel panel(w.context());
             panel.show();
             ASSERT_TRUE(panel.create(QStringLiteral("Work")));
         },
         [](Watched &w) {
             ProfilePanelModel panel(w.context());
             EXPECT_TRUE(run(panel.switchTo(1)));
         },
         0x09},
        {"a button back to its default",
         [](Watched &w) { run(assignButton(w.context(), 3, ctrlA())); },
         [](Watched &w) { run(resetSingleKey(w.context(), w.context().connectedMouse(), 3)); },
         0x09},
        {"every button back to its default",
         [](Watched &w) { run(assignButton(w.context(), 3, ctrlA())); },
         [](Watched &w) { run(resetAllMouseKeys(w.context(), w.context().connectedMouse())); },
         0x09},
        {"a factory reset",
         [](Watched &w) {
             MouseConfig changed = *w.context().mouseConfigInfo();
             changed.dpi1_value = 400;
             w.context().storeConfigInProfile(changed);
         },
         [](Watched &w) { run(restoreFactorySettings(w.context(), w.context().connectedMouse())); },
         0x0F},
    };
    return list;
}

const Action &action(const char *what) {
    for (const Action &a : actions()) {
        if (qstrcmp(a.what, what) == 0)
            return a;
    }
    throw std::logic_error("no such action");
}

TEST(WriteOrder, EveryActionSendsItsFirstFrameBeforeTheStoreWritesAndThenKeepsTheChange) {
    for (const Action &a : actions()) {
        SCOPED_TRACE(a.what);
        Watched w;
        if (a.setUp)
            a.setUp(w);
        w.settle();
        const QString before = w.storedProfiles();
        w.arrivals.clear();

        a.act(w);
        w.settle();

        const auto first = w.firstArrival(a.firstWrite);
        ASSERT_TRUE(first) << "the mouse got no write";
        // Compared whole but not printed: the lists are long.
        EXPECT_TRUE(first->storedProfiles == before) << "the store wrote before the frame left";
        EXPECT_NE(w.storedProfiles(), before) << "the change was not stored";
        // On disk, not only in the store's copy.
        EXPECT_EQ(LocalStore(w.store.path()).value(w.profilesKey()), w.storedProfiles());
        EXPECT_EQ(w.store.unsavedChanges(), 0);
    }
}

// What happens when one side fails is what happened before the order changed: the store keeps a
// change the mouse never got (the screens show it, and the next write or connect brings them
// together), and a change the store refuses is counted for the person who made it, while the
// mouse has it already.
TEST(WriteOrder, AFailedSendStillStoresAndAFailedStoreIsToldWhileTheMouseHasTheChange) {
    const struct {
        const char *action;
        int writeRequest; // which request of the action is its first write (1: the first)
    } cases[] = {
        {"a DPI level", 1},
        {"a performance setting", 2}, // after the read of the mouse's record
        {"a button", 1},
        {"a profile switch", 1},
    };
    for (const auto &c : cases) {
        const Action &a = action(c.action);
        {
            SCOPED_TRACE(std::string(c.action) + ": the mouse vanishes at the write");
            Watched w;
            if (a.setUp)
                a.setUp(w);
            w.settle();
            const QString before = w.storedProfiles();
            w.mouse->faults().unplugBeforeRequest = w.mouse->requestCount() + c.writeRequest;
            a.act(w);
            w.settle();
            EXPECT_FALSE(w.firstArrival(a.firstWrite)) << "the write reached the mouse";
            EXPECT_NE(w.storedProfiles(), before);
            EXPECT_EQ(LocalStore(w.store.path()).value(w.profilesKey()), w.storedProfiles());
            EXPECT_EQ(w.store.unsavedChanges(), 0);
        }
        {
            SCOPED_TRACE(std::string(c.action) + ": the store refuses the write");
            Watched w;
            if (a.setUp)
                a.setUp(w);
            w.settle();
            const QString before = w.storedProfiles();
            const qsizetype framesBefore = w.mouse->receivedReports().size();
            w.store.failNextWrites(1);
            a.act(w);
            w.settle();
            EXPECT_TRUE(w.firstArrival(a.firstWrite));
            EXPECT_GT(w.mouse->receivedReports().size(), framesBefore);
            EXPECT_EQ(w.storedProfiles(), before);
            EXPECT_EQ(LocalStore(w.store.path()).value(w.profilesKey()), before);
            EXPECT_EQ(w.store.unsavedChanges(), 1);
            EXPECT_TRUE(w.store.lastUnsavedReason().contains(QLatin1String("could not be written")))
                << w.store.lastUnsavedReason().toStdString();
        }
    }
}

} // namespace
