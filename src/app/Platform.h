#pragma once

#include <QColor>
#include <QString>

// Everything that talks to the desktop outside our own windows goes through
// here: message boxes, questions, file dialogs, the cursor, the clipboard, the
// browser and quitting. The program installs the Qt implementation; tests
// install a scripted one.
class Platform {
public:
    enum class Cursor { Wait, Pointer };
    enum class Answer { Action, Alternate, Cancel };

    struct Question {
        QString title;
        QString message;
        QString explanation;
        QString actionCaption;
        QString alternateCaption;  // empty: no alternate button
        QString cancelCaption;     // empty: no cancel button
        bool questionIcon = true;
    };

    struct FileDialog {
        QString title;
        QString folder;
        QString suggestedName;  // save dialogs only
        QString filter;         // e.g. "sqlite database (*.sqlite)"
    };

    virtual ~Platform() = default;

    virtual void ShowMessage(const QString& message, const QString& explanation) = 0;
    virtual Answer Ask(const Question& question) = 0;
    // The chosen native path, or empty when the user cancelled.
    virtual QString OpenFileName(const FileDialog& dialog) = 0;
    virtual QString SaveFileName(const FileDialog& dialog) = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // Long work: a box over the window names the work and shows how far it
    // is, with a Cancel button when the work can be cancelled; the window
    // repaints before the work starts.
    virtual void BeginWork(const QString& label, bool cancellable) = 0;
    // done of total (total 0: no measure, a busy indicator); false once the
    // user has asked to cancel.
    virtual bool WorkProgress(qint64 done, qint64 total) = 0;
    // The box's label as the work goes on ("Restoring Big.sqlite: 140 of 330 MB").
    virtual void WorkLabel(const QString& label) = 0;
    virtual void EndWork() = 0;
    virtual void SetClipboard(const QString& text, const QString& html) = 0;
    virtual QString ClipboardText() = 0;
    virtual QString ClipboardHtml() = 0;
    // Hands the address to the desktop's browser or registered application;
    // false when the desktop could not open it.
    virtual bool OpenUrl(const QString& url) = 0;
    // A modal colour picker with the prompt, starting at the colour; gives the
    // colour it ends with, which is the starting one after a cancel.
    virtual QColor ChooseColor(const QString& prompt, const QColor& start) = 0;
    // Asks the event loop to end; the caller returns normally afterwards.
    // False when the main window refused to close (the user kept unsaved text).
    virtual bool Quit() = 0;

    static Platform& Current();
    // Installs the platform used from now on; the caller keeps ownership.
    static void Install(Platform* platform);
};
