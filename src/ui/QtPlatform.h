#pragma once

#include <QPointer>
#include <QProgressDialog>

#include "app/Platform.h"

class QWidget;

// The desktop side of the platform layer: Qt's dialogs, cursor, clipboard and
// browser. Every dialog belongs to the window the user works in, so that the
// window stays in front of the main window while it asks.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    void SetParentWindow(QWidget* window) { m_parent = window; }

    void ShowMessage(const QString& message, const QString& explanation) override;
    Answer Ask(const Question& question) override;
    QString OpenFileName(const FileDialog& dialog) override;
    QString SaveFileName(const FileDialog& dialog) override;
    void SetCursor(Cursor cursor) override;
    void BeginWork(const QString& label, bool cancellable) override;
    bool WorkProgress(qint64 done, qint64 total) override;
    void WorkLabel(const QString& label) override;
    void EndWork() override;
    void SetClipboard(const QString& text, const QString& html) override;
    QString ClipboardText() override;
    QString ClipboardHtml() override;
    bool OpenUrl(const QString& url) override;
    QColor ChooseColor(const QString& prompt, const QColor& start) override;
    bool Quit() override;

    // The window a dialog belongs to: the open modal window, else the active
    // window, else the main window; a window that is not shown owns nothing.
    QWidget* DialogOwner() const;

private:
    QWidget* m_parent = nullptr;
    // Its owner may close while the work runs, and takes the box with it.
    QPointer<QProgressDialog> m_work;
};
