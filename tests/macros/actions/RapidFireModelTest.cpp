/*
 * Checks the rapid-fire settings form: how stored and typed values become interval and count, and
 * what a save reports and leaves behind. The first show takes in the remembered settings; later
 * edits replace them, and save acts on the button selected in the context.
 */
#include "macros/MacroContextFixture.h"

#include "macros/actions/RapidFireModel.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

struct Tab : MacroContext {
    std::unique_ptr<RapidFireModel> model = std::make_unique<RapidFireModel>(c());
    QList<Notice> notices;

    Tab() {
        QObject::connect(model.get(), &RapidFireModel::notice,
                         [this](const Notice &n) { notices.append(n); });
    }
};

} // namespace

TEST(RapidFireModel, RememberedSettingsFillTheFieldsOnTheFirstShowOnly) {
    Tab f;
    f.store.setValue(QStringLiteral("fireKey_delayTime"), QStringLiteral("200000"));
    f.store.setValue(QStringLiteral("fireKey_times"), QStringLiteral("7"));
    f.model->show();
    // 200000 lies outside the accepted range and gives way to the default of 10, while the count
    // of 7 is kept.
    EXPECT_EQ(f.model->interval(), 10);
    EXPECT_EQ(f.model->count(), 7);

    f.model->editInterval(QStringLiteral("20000"));
    f.model->editCount(QStringLiteral("150"));
    EXPECT_EQ(f.model->interval(), 16000);
    EXPECT_EQ(f.model->count(), 100);
    f.model->editInterval({});
    EXPECT_EQ(f.model->interval(), 1);
    f.model->show();
    // A second fill from the store would have put 10 back here.
    EXPECT_EQ(f.model->interval(), 1);
}

TEST(RapidFireModel, SaveWorksForAButtonOtherThanTheLeftAndSaysHowItWent) {
    Tab f;
    EXPECT_FALSE(f.model->canSave());
    f.c().setSelKeyIndex(0);
    EXPECT_FALSE(f.model->canSave());
    EXPECT_EQ(run(f.model->save()), rapidfire::SaveResult::LeftButton);
    EXPECT_EQ(f.notices.last(),
              (Notice{Notice::Kind::Error,
                      "The left button cannot be configured as a rapid-fire key", 3000, "Tip"}));

    f.c().setSelKeyIndex(3);
    EXPECT_TRUE(f.model->canSave());
    f.model->editInterval(QStringLiteral("25"));
    f.model->editCount(QStringLiteral("0"));
    EXPECT_EQ(run(f.model->save()), rapidfire::SaveResult::Saved);
    EXPECT_EQ(f.notices.last(), (Notice{Notice::Kind::Success,
                                        "Rapid-fire key configured successfully", 3000, "Tip"}));
    // A count of 0 makes a macro of type 2, the last number here.
    EXPECT_EQ(f.mouseButton(3), (QList<int>{0x70, 0, 0, 2}));
    EXPECT_EQ(f.store.value(QStringLiteral("fireKey_delayTime")), "25");
}
