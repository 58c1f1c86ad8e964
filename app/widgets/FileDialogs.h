#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace t3orb {
class Translator;
}

namespace t3orb::ui {

// The system's file dialogs, replaceable so that tests (and the screen renderer) choose files
// without a dialog on the screen.
struct FilePickers {
    // The path to save to, starting from `suggestedPath`; empty when the user cancels.
    std::function<QString(QWidget *parent, const QString &suggestedPath, const QString &filter)>
        save;
    // The file to open; empty when the user cancels.
    std::function<QString(QWidget *parent, const QString &filter)> open;
    // Where a file goes when the chosen place cannot take it; empty: the downloads folder.
    QString fallbackFolder;
};

// The pickers the program uses; the system's dialogs unless replaced.
FilePickers &filePickers();

// "JSON (*.json)" for "Work.json": the extension in upper case, then the pattern.
QString fileFilterFor(const QString &suggestedName);

// Asks for a file to open with `filter`; empty when none was chosen.
QString chooseFileToOpen(QWidget *parent, const QString &filter);

struct SaveOutcome {
    enum class Result { Saved, Cancelled, SavedElsewhere, Failed };
    Result result = Result::Cancelled;
    QString path;   // where the file is now (Saved, SavedElsewhere)
    QString wanted; // the chosen place that could not take it (SavedElsewhere, Failed)
    QString error;  // why the chosen place failed (SavedElsewhere, Failed)
};

// Asks where to save `content` under `suggestedName` and writes it there whole or not at all.
// When that place cannot take it the file goes to the fallback folder under a name no other
// file has, so nothing the user asked to keep is lost.
SaveOutcome saveFileAs(QWidget *parent, const QString &suggestedName, const QByteArray &content);

// Tells the user when a save did not go where they asked (nothing for Saved and Cancelled).
void showSaveOutcome(QWidget *anyWidgetOfTheWindow, Translator &translator,
                     const SaveOutcome &outcome);

} // namespace t3orb::ui
