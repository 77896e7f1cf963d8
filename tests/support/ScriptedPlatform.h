#pragma once

#include <QStringList>
#include <QVector>
#include <deque>

#include "app/Platform.h"

// A platform for tests: answers come from queues filled by the test, and every
// message, question and cursor change is recorded for the test to read back.
// A message or question shown while this thread holds a write transaction
// fails the test.
class ScriptedPlatform : public Platform {
public:
    ScriptedPlatform();
    ~ScriptedPlatform() override;

    void ShowMessage(const QString& message, const QString& explanation) override;
    Answer Ask(const Question& question) override;
    QString OpenFileName(const FileDialog& dialog) override;
    QString SaveFileName(const FileDialog& dialog) override;
    void SetCursor(Cursor cursor) override;
    void BeginWork(const QString& label, bool cancellable) override;
    bool WorkProgress(qint64 done, qint64 total) override;
    void WorkLabel(const QString& label) override { workLabels.append(label); }
    void EndWork() override { ++endedWorks; }
    void SetClipboard(const QString& text, const QString& html) override;
    QString ClipboardText() override { return clipboardText; }
    QString ClipboardHtml() override { return clipboardHtml; }
    bool OpenUrl(const QString& url) override {
        openedUrls.append(url);
        return openUrlSucceeds;
    }
    QColor ChooseColor(const QString& prompt, const QColor& start) override;
    bool Quit() override {
        ++quitCount;
        return true;
    }

    // Scripted answers, taken from the front; an empty queue answers the
    // alternate button (questions) or a cancel (file dialogs).
    std::deque<Answer> answers;
    std::deque<QString> fileNames;
    // Colours that the colour picker ends with; an empty queue is a cancel.
    std::deque<QColor> colors;

    QStringList messages;
    QStringList explanations;
    QVector<Question> questions;
    QVector<FileDialog> fileDialogs;
    QVector<Cursor> cursors;
    // How many questions had been asked when each wait cursor was set.
    QVector<int> questionsBeforeWait;
    QString clipboardText;
    QString clipboardHtml;
    QStringList openedUrls;
    bool openUrlSucceeds = true;
    QStringList colorPrompts;
    int quitCount = 0;
    // Long work: the labels begun (with " [Cancel]" when cancellable), every
    // progress step that moves the box on (the box of a work starts at 0 of
    // 0), and the step (1 the first; 0 at once, before the box moves) at which
    // the user cancels.
    QStringList works;
    QVector<QPair<qint64, qint64>> workSteps;
    int cancelAtStep = -1;
    // How often the box was asked where the work stands, moved on or not, and
    // the ask (1 the first) at which the user cancels.
    int workAsks = 0;
    int cancelAtAsk = -1;
    // The labels that running work gave its box after the one it began with.
    QStringList workLabels;
    int endedWorks = 0;
    // A message or question while this thread holds a write transaction is a
    // failure; a benchmark that undoes a command inside its own transaction
    // turns the check off.
    bool expectNoTransaction = true;

private:
    QPair<qint64, qint64> m_workAt{0, 0};
    Platform* m_previous = nullptr;
};
