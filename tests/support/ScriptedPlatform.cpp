/*
 * Answers the program's dialogs from queues that a test fills beforehand and records what was
 * shown, so nothing waits for a user. A request takes the front entry of its queue; an empty queue
 * gives Alternate, an empty file name or the start colour. The object is the installed platform
 * while it lives and then puts the previous one back, so nested ones must end in reverse order.
 */
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

#include "app/App.h"
#include "db/Database.h"

namespace {
Platform* CurrentOrNull() {
    try {
        return &Platform::Current();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}
// A modal dialog while this thread holds a write transaction would keep the
// import and every other use of the connection waiting until it is answered.
// A transaction holds the connection's lock for its life, so the lock taken
// here means that the open transaction is this thread's.
void ExpectNoTransaction(const QString& shown) {
    Database* db = App::db.get();
    if (!db || !db->InTransaction()) return;
    // Tried, not waited for: while another thread's transaction holds the lock, the attempt fails
    // and nothing is reported.
    const std::unique_lock lock(db->Mutex(), std::try_to_lock);
    if (lock.owns_lock())
        ADD_FAILURE() << "shown while a transaction is open: " << shown.toStdString();
}

}  // namespace

ScriptedPlatform::ScriptedPlatform() : m_previous(CurrentOrNull()) {
    Install(this);
}

ScriptedPlatform::~ScriptedPlatform() {
    Install(m_previous);
}

void ScriptedPlatform::ShowMessage(const QString& message, const QString& explanation) {
    if (expectNoTransaction) ExpectNoTransaction(message);
    messages.append(message);
    explanations.append(explanation);
}

Platform::Answer ScriptedPlatform::Ask(const Question& question) {
    if (expectNoTransaction) ExpectNoTransaction(question.message);
    questions.append(question);
    if (answers.empty()) return Answer::Alternate;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedPlatform::OpenFileName(const FileDialog& dialog) {
    fileDialogs.append(dialog);
    if (fileNames.empty()) return {};
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedPlatform::SaveFileName(const FileDialog& dialog) {
    return OpenFileName(dialog);
}

void ScriptedPlatform::SetCursor(Cursor cursor) {
    cursors.append(cursor);
    if (cursor == Cursor::Wait) questionsBeforeWait.append(int(questions.size()));
}

void ScriptedPlatform::BeginWork(const QString& label, bool cancellable) {
    works.append(cancellable ? label + " [Cancel]" : label);
    m_workAt = {0, 0};
}

bool ScriptedPlatform::WorkProgress(qint64 done, qint64 total) {
    const QPair<qint64, qint64> step{done, total};
    // Repeated values count as asks but not as steps: after BeginWork, (0,0), (1,5), (1,5), (2,5)
    // add two steps and four asks.
    if (step != m_workAt) workSteps.append(step);
    m_workAt = step;
    ++workAsks;
    // Both limits count across works, since BeginWork resets neither count. With cancelAtAsk 3 the
    // third call and later ones return false; cancelAtStep 0 cancels at the first call, a negative
    // one never.
    if (cancelAtAsk > 0 && workAsks >= cancelAtAsk) return false;
    return cancelAtStep < 0 || workSteps.size() < cancelAtStep;
}

void ScriptedPlatform::SetClipboard(const QString& text, const QString& html) {
    clipboardText = text;
    clipboardHtml = html;
}

QColor ScriptedPlatform::ChooseColor(const QString& prompt, const QColor& start) {
    colorPrompts.append(prompt);
    if (colors.empty()) return start;
    const QColor color = colors.front();
    colors.pop_front();
    return color;
}
