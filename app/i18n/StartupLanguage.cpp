/*
 * Settles the language code needed before the translation service runs; a stored value is returned
 * as it is, and a fresh guess is written back for the next start.
 */
#include "StartupLanguage.h"

#include "store/LocalStore.h"

namespace t3orb {

QString guessStartupLanguage(LocalStore &store, const QString &systemLanguageTag) {
    if (const auto stored = store.value(QStringLiteral("lang")))
        return *stored;
    const QString guess = systemLanguageTag.contains(QStringLiteral("zh"))
                              ? QStringLiteral("zh_CN")
                              : QStringLiteral("en_US");
    store.setValue(QStringLiteral("lang"), guess);
    return guess;
}

} // namespace t3orb
