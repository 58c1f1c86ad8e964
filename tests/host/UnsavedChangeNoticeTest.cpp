#include "host/UnsavedChangeNotice.h"

#include "i18n/Translator.h"
#include "store/LocalStore.h"
#include "widgets/Toast.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using t3orb::LocalStore;
using t3orb::ui::Toast;

// A change the settings file does not take is told in the window, once for the writes of one
// action, and again for the next action.
TEST(UnsavedChangeNoticeTest, EachActionTheFileRefusesShowsOneErrorNotice) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("local-store.sqlite"));
    LocalStore(path).setValue(QStringLiteral("lang"), QStringLiteral("en_US"));
    LocalStore store(path, {.readOnly = true});
    t3orb::Translator translator(store);
    translator.useLanguage(QStringLiteral("zh_CN"));
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    t3orb::host::tellUnsavedChanges(store, translator, &window);

    auto errorNotices = [&] {
        QStringList texts;
        for (Toast *toast : Toast::shownIn(&window)) {
            if (toast->kind() == Toast::Kind::Error)
                texts << toast->text();
        }
        return texts;
    };
    store.setValue(QStringLiteral("lang"), QStringLiteral("de_DE"));
    store.setValue(QStringLiteral("mouse_color"), QStringLiteral("#fff"));
    EXPECT_TRUE(errorNotices().isEmpty()) << "told once the action's writes are done";
    QCoreApplication::processEvents(); // the notice is posted to the event loop
    ASSERT_EQ(errorNotices().size(), 1);
    // In the person's language, like every other notice.
    EXPECT_EQ(errorNotices().first(), translator.t(QStringLiteral("notSavedText")));
    EXPECT_TRUE(errorNotices().first().startsWith(QStringLiteral("此更改未保存")));

    store.remove(QStringLiteral("lang"));
    QCoreApplication::processEvents();
    EXPECT_EQ(errorNotices().size(), 2);

    // A store that writes tells nothing.
    store.setUnsavedChangeHandler({});
    LocalStore writable(dir.filePath(QStringLiteral("other.sqlite")));
    t3orb::host::tellUnsavedChanges(writable, translator, &window);
    writable.setValue(QStringLiteral("lang"), QStringLiteral("de_DE"));
    QCoreApplication::processEvents();
    EXPECT_EQ(errorNotices().size(), 2);
    writable.setUnsavedChangeHandler({});
}
