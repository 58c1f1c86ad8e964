/*
 * Asks for a path through replaceable pickers and writes bytes there, with a second place to go
 * when the first fails. saveFileAs() tries the chosen path, then a numbered name in the fallback
 * folder, and records the course of it in a SaveOutcome. showSaveOutcome() later turns that record
 * into a toast. The pickers and the fallback folder live in one shared object, so a replacement
 * affects the calls that follow it.
 */
#include "FileDialogs.h"

#include "Toast.h"

#include "i18n/Translator.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace t3orb::ui {

namespace {

QString systemSavePicker(QWidget *parent, const QString &suggestedPath, const QString &filter) {
    return QFileDialog::getSaveFileName(parent, QString(), suggestedPath, filter);
}

QString systemOpenPicker(QWidget *parent, const QString &filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// A folder set in the pickers wins, then the downloads folder, then home when the platform names
// no downloads folder.
QString fallbackFolder() {
    if (!filePickers().fallbackFolder.isEmpty())
        return filePickers().fallbackFolder;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

// "name.json", else "name (1).json", "name (2).json" … in `folder`.
QString freePath(const QString &folder, const QString &fileName) {
    // The split is at the last dot: "a.b.json" gives "a.b" and "json", so the next name tried is
    // "a.b (1).json".
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QDir dir(folder);
    QString candidate = dir.filePath(fileName);
    for (int n = 1; QFileInfo::exists(candidate) && n < 1000; ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    return candidate;
}

// Writes the whole content or leaves the place as it was.
QString writeWhole(const QString &path, const QByteArray &content) {
    // QSaveFile writes to a temporary file and puts it in place at commit(). Returning before that
    // discards it, so an older file at `path` survives a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(content) != content.size())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

FilePickers &filePickers() {
    static FilePickers pickers{systemSavePicker, systemOpenPicker, {}};
    return pickers;
}

QString fileFilterFor(const QString &suggestedName) {
    const qsizetype dot = suggestedName.lastIndexOf(QLatin1Char('.'));
    // Only what follows the last dot counts: "a.tar.GZ" gives "gz" and so "GZ (*.gz)".
    const QString extension = (dot < 0 ? suggestedName : suggestedName.mid(dot + 1)).toLower();
    return QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension);
}

QString chooseFileToOpen(QWidget *parent, const QString &filter) {
    return filePickers().open ? filePickers().open(parent, filter) : QString();
}

SaveOutcome saveFileAs(QWidget *parent, const QString &suggestedName, const QByteArray &content) {
    SaveOutcome outcome;
    // A picker that is not set counts as a cancel: the path is empty and the outcome keeps its
    // default, Cancelled.
    const QString chosen =
        filePickers().save ? filePickers().save(parent, QDir(startFolder()).filePath(suggestedName),
                                                fileFilterFor(suggestedName))
                           : QString();
    if (chosen.isEmpty())
        return outcome;
    outcome.error = writeWhole(chosen, content);
    if (outcome.error.isEmpty()) {
        outcome.result = SaveOutcome::Result::Saved;
        outcome.path = chosen;
        return outcome;
    }
    // `error` keeps the reason the chosen place failed; an error from the fallback write is not
    // recorded.
    outcome.wanted = chosen;
    // Keeps the file name the user settled on in the picker, not the suggested one.
    const QString elsewhere = freePath(fallbackFolder(), QFileInfo(chosen).fileName());
    // The fallback folder may not exist yet; mkpath() also succeeds when it does.
    if (QDir().mkpath(QFileInfo(elsewhere).absolutePath()) &&
        writeWhole(elsewhere, content).isEmpty()) {
        outcome.result = SaveOutcome::Result::SavedElsewhere;
        outcome.path = elsewhere;
    } else {
        outcome.result = SaveOutcome::Result::Failed;
    }
    return outcome;
}

void showSaveOutcome(QWidget *anyWidgetOfTheWindow, Translator &translator,
                     const SaveOutcome &outcome) {
    using Result = SaveOutcome::Result;
    if (outcome.result == Result::SavedElsewhere) {
        Toast::show(
            anyWidgetOfTheWindow,
            Notice{Notice::Kind::Warning,
                   translator.t(
                       QStringLiteral("saveElsewhere"),
                       {{QStringLiteral("path"), QDir::toNativeSeparators(outcome.wanted)},
                        {QStringLiteral("fallback"), QDir::toNativeSeparators(outcome.path)}}),
                   6000, QString()});
    } else if (outcome.result == Result::Failed) {
        Toast::show(anyWidgetOfTheWindow,
                    Notice{Notice::Kind::Error,
                           translator.t(QStringLiteral("saveFailed"),
                                        {{QStringLiteral("reason"), outcome.error}}),
                           6000, QString()});
    }
}

} // namespace t3orb::ui
