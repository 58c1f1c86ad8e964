#pragma once

#include <QString>

namespace t3orb {

class LocalStore;

// The language guess made before anything is shown: the stored "lang" when there is one, else
// Chinese when the system's language tag mentions "zh", else English. A first start stores the
// guess under "lang". Returns the guess.
//
// The guess only sets the document language until the translation service applies its own
// choice (see Translator::initialLanguage), which inside this program does not depend on it.
QString guessStartupLanguage(LocalStore &store, const QString &systemLanguageTag);

} // namespace t3orb
