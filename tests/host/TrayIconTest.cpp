/*
 * Drives the tray icon with nobody at the tray: the tests emit QSystemTrayIcon's activated signal,
 * trigger menu actions and emit aboutToShow themselves, then read the menu, the signals and the
 * state behind them. The quit item, the virtual mouse items, the status item and the profiles menu
 * are all reached through tray.menu(). updateTrayLanguage replaces that menu, so pointers to it or
 * to its actions must be fetched again afterwards. Items that mirror outside state are checked
 * after a rebuild or after aboutToShow, when they have to be current.
 */
#include "host/TrayIcon.h"
#include "context/ContextFixture.h"
#include "context/actions/TrayStatus.h"
#include "host/TrayLanguage.h"
#include "host/TrayProfileItems.h"
#include "host/TrayStatusItems.h"
#include "host/VirtualMouseMenu.h"
#include "i18n/Translator.h"
#include "sim/Simulation.h"
#include "store/LocalStore.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace t3orb::host;

// The code must match a listed spelling exactly. "fr_CH" gives the default although "fr" is known,
// and a change of case, a hyphen or a leading space misses in the same way.
TEST(TrayLanguageTest, EveryCodeGivesItsQuitText) {
    const QList<QPair<QStringList, QString>> table{
        {{"en", "en_US"}, "Quit"},
        {{"fr", "fr_FR", "fr_CA", "fr_BE"}, "Quitter"},
        {{"ja", "ja_JP"}, "終了"},
        {{"ko", "ko_KR"}, "종료"},
        {{"pl", "pl_PL"}, "Zakończ"},
        {{"ru", "ru_RU"}, "Выйти"},
        {{"it", "it_IT"}, "Esci"},
        {{"pt", "pt_PT", "pt_BR"}, "Sair"},
        {{"es", "es_ES", "es_MX"}, "Salir"},
        {{"de", "de_DE"}, "Beenden"},
        {{"zh", "zh_CN", "zh-Hans"}, "退出"},
        {{"zh_TW", "zh_HK", "zh-Hant"}, "離開"},
        {{"nl", "nl_NL"}, "Afsluiten"},
        {{"sv", "sv_SE"}, "Avsluta"},
        {{"da", "da_DK"}, "Afslut"},
        {{"fi", "fi_FI"}, "Lopeta"},
        {{"no", "nb_NO", "nn_NO"}, "Avslutt"},
        {{"cs", "cs_CZ"}, "Ukončit"},
        {{"el", "el_GR"}, "Έξοδος"},
        {{"uk", "uk_UA"}, "Вийти"},
        {{"tr", "tr_TR"}, "Çıkış"},
        {{"ar", "ar_SA"}, "الخروج"},
        {{"ro", "ro_RO"}, "Ieșire"},
        {{"fl", "fil", "fl_PH", "fil_PH"}, "Lumabas"},
        {{"id", "id_ID", "ms", "ms_MY"}, "Keluar"},
        {{"th", "th_TH"}, "ออก"},
        {{"vi", "vi_VN"}, "Thoát"},
        // No row of their own, or not an exact match: the default.
        {{"", "hi_IN", "my_MM", "EN", "en_us", "en-US", " en", "zh-TW", "fr_CH", "english"},
         "退出"},
    };
    // The failing code is printed in quotes so that the empty code and " en" can be recognised in
    // the output.
    for (const auto &[codes, text] : table)
        for (const QString &code : codes)
            EXPECT_EQ(trayQuitText(code), text) << '"' << code.toStdString() << '"';
}

TEST(TrayIconTest, StartsWithOneChineseQuitItemAndReplacesTheMenuOnALanguage) {
    TrayIcon tray;
    EXPECT_EQ(tray.trayIcon().toolTip(), QStringLiteral("FERRONIX T3ORB"));
    EXPECT_FALSE(tray.trayIcon().icon().isNull());
    // Kept to compare with the menu after the language change; from then on only the pointer's
    // value is used, not the menu behind it.
    QMenu *first = tray.menu();
    ASSERT_EQ(first->actions().size(), 1);
    QAction *quit = tray.quitAction();
    EXPECT_EQ(quit->objectName(), QStringLiteral("quit"));
    EXPECT_EQ(quit->text(), QStringLiteral("退出"));
    EXPECT_TRUE(quit->isEnabled());
    EXPECT_TRUE(quit->shortcut().isEmpty());
    EXPECT_EQ(tray.trayIcon().contextMenu(), first);

    tray.updateTrayLanguage(QStringLiteral("en_US"));
    EXPECT_NE(tray.menu(), first);
    // The system icon holds its own reference to a context menu, so a rebuild has to hand it the
    // new one as well.
    EXPECT_EQ(tray.trayIcon().contextMenu(), tray.menu());
    ASSERT_EQ(tray.menu()->actions().size(), 1);
    EXPECT_EQ(tray.quitAction()->text(), QStringLiteral("Quit"));

    // The new menu's item still quits.
    QSignalSpy quitRequested(&tray, &TrayIcon::quitRequested);
    // The connection belongs to the action, so a rebuilt item needs its own. trigger() emits
    // triggered just as a click does.
    tray.quitAction()->trigger();
    EXPECT_EQ(quitRequested.size(), 1);
}

TEST(TrayIconTest, OnlyALeftClickBringsTheWindowBack) {
    TrayIcon tray;
    QSignalSpy restore(&tray, &TrayIcon::restoreRequested);
    for (const auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick,
                              QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown})
        emit tray.trayIcon().activated(reason);
    // Checked before the left click is sent, so the count of 1 below can only come from Trigger.
    EXPECT_EQ(restore.size(), 0);
    emit tray.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(restore.size(), 1);
    // Leaves no popup open when the test ends; hiding a menu that is not showing does nothing.
    tray.menu()->hide();
}

TEST(TrayIconTest, APictureThatDoesNotDecodeIsReportedAndTheIconStillWorks) {
    // The message is written during construction, so the capture starts before it. Reading the
    // captured text also ends the capture, which is why the second icon starts another.
    testing::internal::CaptureStderr();
    TrayIcon broken(QStringLiteral(":/no/such/picture.png"));
    const std::string err = testing::internal::GetCapturedStderr();
    // The expected text names icons/favicon.png although another path was passed, so the message
    // does not repeat the constructor's argument.
    EXPECT_EQ(err, "⚠️ 无法加载图标 icons/favicon.png\n");
    EXPECT_TRUE(broken.trayIcon().icon().isNull());
    EXPECT_EQ(broken.quitAction()->text(), QStringLiteral("退出"));

    // The counterpart: the default picture must print nothing, which ties the message to the
    // failed picture rather than to every construction.
    testing::internal::CaptureStderr();
    TrayIcon good;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// With --simulate the tray offers the virtual mouse's cable, receiver and unplugging, in the
// program's language, with the choice that holds checked; "quit" stays.
TEST(TrayIconTest, TheVirtualMouseItemsUnplugAndPlugItInAndFollowTheLanguage) {
    // The order of these locals matters. They are destroyed in reverse, so the tray, whose
    // callback holds references to the mouse and the translator, goes first, and the store goes
    // before its folder is removed.
    QTemporaryDir folder;
    t3orb::LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    t3orb::Translator translator(store);
    translator.useLanguage(QStringLiteral("en_US"));
    t3orb::sim::SimBackend backend;
    t3orb::sim::SimulatedMouse mouse(backend, QString(), false);
    TrayIcon tray(QStringLiteral(":/icons/favicon.png"));
    // The callback fills the present menu at once and has to fill the one made by
    // updateTrayLanguage too, or the items would be lost with the old menu.
    tray.addExtraItems([&](QMenu &menu) { addVirtualMouseMenu(menu, mouse, translator); });

    // Searches from tray.menu() on each call instead of keeping a pointer, because the language
    // change below replaces the submenu and its actions. Gives null when either is missing.
    auto item = [&](const char *name) {
        auto *sub = tray.menu()->findChild<QMenu *>(QStringLiteral("virtualMouse"));
        return sub ? sub->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
    };
    ASSERT_TRUE(item("virtualMouseCable"));
    EXPECT_TRUE(item("virtualMouseCable")->isChecked());
    EXPECT_EQ(item("virtualMouseReceiver")->text(), QStringLiteral("2.4 GHz receiver"));
    ASSERT_TRUE(tray.quitAction());
    // Quit still has its starting text: the translator's language reaches the extra items, while
    // quit changes only through updateTrayLanguage.
    EXPECT_EQ(tray.quitAction()->text(), QStringLiteral("退出"));

    item("virtualMouseUnplugged")->trigger();
    EXPECT_FALSE(mouse.plugged());
    EXPECT_TRUE(backend.getDevices().isEmpty());
    // Choosing a link while unplugged does two things: it plugs the mouse in again and selects
    // that link.
    item("virtualMouseReceiver")->trigger();
    EXPECT_TRUE(mouse.plugged());
    EXPECT_EQ(mouse.link(), t3orb::sim::VirtualMouse::Link::Receiver);

    // The translator is switched first so that it already answers in German when the extra items
    // are made again. The tray takes the code separately for its quit text.
    translator.useLanguage(QStringLiteral("de_DE"));
    tray.updateTrayLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(item("virtualMouseCable")->text(), QStringLiteral("Kabel"));
    EXPECT_TRUE(item("virtualMouseReceiver")->isChecked()) << "what holds now, after a rebuild";
    EXPECT_EQ(tray.quitAction()->text(), QStringLiteral("Beenden"));

    // The mouse leaves by itself (as after a firmware update): opening the menu shows it.
    mouse.unplug();
    // Qt emits aboutToShow just before a menu opens. No menu is opened here, so the signal is sent
    // by hand to bring the check marks up to date.
    emit tray.menu()->findChild<QMenu *>(QStringLiteral("virtualMouse"))->aboutToShow();
    EXPECT_TRUE(item("virtualMouseUnplugged")->isChecked());
    EXPECT_FALSE(item("virtualMouseReceiver")->isChecked());
}

TEST(TrayIconTest, TheStatusItemTurnsTheChangeNoticesOffAndTheTooltipFollows) {
    QTemporaryDir folder;
    t3orb::LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    t3orb::Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));
    t3orb::TrayStatus status(store);
    TrayIcon tray;
    showTrayStatus(tray, status, translator);
    // The status has been given no mouse state yet, so the tooltip keeps its starting text.
    EXPECT_EQ(tray.trayIcon().toolTip(), QStringLiteral("FERRONIX T3ORB"));

    QAction *notices = tray.menu()->findChild<QAction *>(QStringLiteral("trayChangeNotices"));
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->text(), QStringLiteral("Show DPI and polling rate changes"));
    // Nothing is stored in this new file, so being checked is the default.
    EXPECT_TRUE(notices->isChecked());
    // toggle() emits toggled but not triggered; a handler connected to triggered would not run
    // here and the stored choice would stay on.
    notices->toggle();
    EXPECT_FALSE(status.changeNoticesOn());
    // A menu made again (a new language) shows what is stored.
    tray.updateTrayLanguage(QStringLiteral("en_US"));
    // The earlier pointer belonged to the replaced menu, so the item is looked up again by its
    // object name.
    notices = tray.menu()->findChild<QAction *>(QStringLiteral("trayChangeNotices"));
    ASSERT_TRUE(notices);
    EXPECT_FALSE(notices->isChecked());
}

// The tray lists the mouse's profiles as the store holds them when the menu opens, switches
// without the window, and carries the switch that lets the profile follow the program in front.
TEST(TrayIconTest, TheProfilesMenuSwitchesWithoutTheWindow) {
    using namespace t3orb;
    test::ContextFixture f;
    f.plugMouse();
    AppSessionHost sessions(f.backend, f.store, f.translator);
    DeviceContext &context = sessions.session().context();
    {
        // Signals are blocked so that nothing connected to the navigation reacts to this push; the
        // braces lift the block before the connection starts.
        const QSignalBlocker quiet(&sessions.session().navigation());
        sessions.session().navigation().push(
            Navigation::withProductName(QStringLiteral("/"), QStringLiteral("T3ORB")));
    }
    ASSERT_TRUE(test::run(
        context.connectMouse(ConnectionLifecycle::deviceFilters(), QStringLiteral("T3ORB"))));
    // Takes index 1, behind the onboard profile at index 0; the checks below rely on these places.
    context.profile().createProfile(QStringLiteral("Game"), 0);

    TrayIcon tray;
    addTrayProfiles(tray, sessions, f.translator);
    auto *profiles = tray.menu()->findChild<QMenu *>(QStringLiteral("trayProfiles"));
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->title(), QStringLiteral("Profiles"));
    // The entries are read only after this signal, which stands for the person opening the menu.
    emit profiles->aboutToShow();
    QList<QAction *> items = profiles->actions();
    // A lower bound: the two profiles come first, and further items may follow them.
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Onboard Profile"));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->text(), QStringLiteral("Game"));
    EXPECT_FALSE(items[1]->isChecked());

    items[1]->trigger();
    // Triggering only starts the switch, so the active index is read once the switch is no longer
    // running.
    ASSERT_TRUE(test::spinUntil([&] { return !context.profileSwitchRunning(); }));
    EXPECT_EQ(activeProfileIndex(context.profile().profiles()), 1);
    emit profiles->aboutToShow();
    // Opening may make the entries again, so the old action pointers are not reused.
    items = profiles->actions();
    EXPECT_TRUE(items[1]->isChecked()) << "the menu shows what the store holds when it opens";

    QAction *follow = profiles->findChild<QAction *>(QStringLiteral("followPrograms"));
    ASSERT_TRUE(follow);
    follow->toggle();
    EXPECT_TRUE(context.profile().followPrograms());
}
