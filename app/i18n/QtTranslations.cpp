/*
 * Loads Qt's own translation for a language and swaps it into the application. One translator
 * object is reused: the old texts are taken out before the next load, and the language is recorded
 * only after installing succeeds.
 */
#include "QtTranslations.h"

#include "I18nLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

namespace t3orb {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() {
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

QStringList QtTranslations::folders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool QtTranslations::use(const QString &code) {
    // While nothing is installed m_current is empty, so a language that failed before is tried
    // again, and an empty code returns false at once.
    if (code == m_current && (m_installed || code.isEmpty()))
        return m_installed;
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    m_current.clear();
    // "pt_BR" finds qtbase_pt_BR, "de_DE" falls back to qtbase_de, as QTranslator does.
    const QLocale locale(code);
    for (const QString &folder : folders()) {
        if (m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            m_installed = QCoreApplication::installTranslator(&m_translator);
            break;
        }
    }
    if (m_installed)
        m_current = code;
    else
        qCInfo(lcI18n).noquote() << "Qt's own texts stay in English: no Qt translation for" << code;
    return m_installed;
}

} // namespace t3orb
