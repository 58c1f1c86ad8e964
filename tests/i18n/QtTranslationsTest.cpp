#include "i18n/QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace t3orb;

namespace {

QString cancel() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

bool qtTranslationsInstalled() {
    for (const QString &folder : QtTranslations::folders()) {
        if (QFileInfo::exists(folder + QStringLiteral("/qtbase_de.qm")))
            return true;
    }
    return false;
}

// Qt's own buttons follow the program's language where Qt has a translation, and go back to
// English where it has none; each switch replaces the last, and nothing stays installed after.
TEST(QtTranslations, QtsOwnTextsFollowTheProgramsLanguage) {
    if (!qtTranslationsInstalled())
        GTEST_SKIP() << "Qt's translations are not installed (scripts/install-deps installs them)";
    {
        QtTranslations texts;
        struct Case {
            const char *code;
            bool found;
            const char *cancel;
        };
        const Case cases[] = {
            {"de_DE", true, "Abbrechen"}, {"zh_CN", true, "取消"},
            {"pt_BR", true, "Cancelar"},  {"my_MM", false, "Cancel"},
            {"ru_RU", true, "Отмена"},    {"en_US", false, "Cancel"}, // Qt's own English
        };
        for (const Case &c : cases) {
            EXPECT_EQ(texts.use(QString::fromLatin1(c.code)), c.found) << c.code;
            EXPECT_EQ(cancel(), QString::fromUtf8(c.cancel)) << c.code;
        }
        texts.use(QStringLiteral("de_DE"));
    }
    EXPECT_EQ(cancel(), QStringLiteral("Cancel")) << "removed when it goes";
}

} // namespace
