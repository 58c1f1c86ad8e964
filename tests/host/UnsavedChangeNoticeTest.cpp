#include "host/UnsavedChangeNotice.h"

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
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    t3orb::host::tellUnsavedChanges(store, &window);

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
    QTest::qWait(10);
    ASSERT_EQ(errorNotices().size(), 1);
    EXPECT_TRUE(errorNotices().first().contains(QLatin1String("not saved")));
    EXPECT_TRUE(errorNotices().first().contains(QLatin1String("can only be read")));

    store.remove(QStringLiteral("lang"));
    QTest::qWait(10);
    EXPECT_EQ(errorNotices().size(), 2);

    // A store that writes tells nothing.
    store.setUnsavedChangeHandler({});
    LocalStore writable(dir.filePath(QStringLiteral("other.sqlite")));
    t3orb::host::tellUnsavedChanges(writable, &window);
    writable.setValue(QStringLiteral("lang"), QStringLiteral("de_DE"));
    QTest::qWait(10);
    EXPECT_EQ(errorNotices().size(), 2);
    writable.setUnsavedChangeHandler({});
}
