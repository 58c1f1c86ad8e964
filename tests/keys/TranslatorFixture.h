#pragma once

#include "i18n/Translator.h"
#include "store/LocalStore.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace t3orb::test {

// A translator over a throw-away store, switched to English so expectations read as the texts.
class TranslatorFixture : public ::testing::Test {
protected:
    TranslatorFixture() { translator.applyLanguage(QStringLiteral("en_US")); }

    QTemporaryDir dir;
    LocalStore store{dir.filePath(QStringLiteral("store.sqlite"))};
    Translator translator{store};
};

} // namespace t3orb::test
