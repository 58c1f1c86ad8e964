#pragma once

#include <QString>
#include <QTranslator>

namespace t3orb {

// Qt's own texts (the file chooser's buttons, the standard dialogs' labels, the context menus of
// text fields) in the program's language, from the translations installed with Qt. A language
// Qt has no translation for keeps Qt's English, as no text of the program's own depends on it.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    // Takes Qt's texts for the program's language `code` ("zh_CN", "pt_BR", "de_DE"); false
    // when Qt has none for it.
    bool use(const QString &code);
    // The language whose texts are in use now; empty for Qt's English.
    const QString &current() const { return m_current; }

    // Where Qt's translations are looked for: beside the program first (a Windows installation
    // puts them there), then Qt's own folder.
    static QStringList folders();

private:
    QTranslator m_translator;
    bool m_installed = false;
    QString m_current;
};

} // namespace t3orb
