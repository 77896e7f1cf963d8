/*
 * Puts messages, questions and long work before the user through the installed Platform and turns
 * its answers into plain results. The message and question functions set the pointer cursor first,
 * so that a box raised during work does not come up under the wait cursor. LongWork opens its box
 * when constructed and closes it when destroyed. In between, Run keeps an event loop going on the
 * calling thread while a worker does the job; the WorkMeter brings progress to the box and takes
 * the decision on a cancel back.
 */
#include "app/Dialogs.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>
#include <exception>
#include <thread>

#include "app/App.h"
#include "app/Platform.h"
#include "app/WorkMeter.h"

namespace {

// How often the box of long work shows its steps and looks for a Cancel.
constexpr int kTickMs = 40;

// Callers write "~" where a message breaks its line.
QString WithLineBreaks(QString message) {
    return message.replace('~', '\n');
}

}  // namespace

namespace Globals {

void ShowMsg(const QString& message, const QString& explanation) {
    SetPointerCursor();
    // Only the message has its "~" turned into line breaks; a path given as the explanation keeps
    // its own.
    Platform::Current().ShowMessage(WithLineBreaks(message), explanation);
}

bool YesNo(const QString& title, const QString& message, const QString& explanation) {
    SetPointerCursor();
    Platform::Question question{title, WithLineBreaks(message), explanation, "Yes", "No", {}, true};
    // The empty cancel caption leaves two buttons, and whatever is not Action counts as "No".
    return Platform::Current().Ask(question) == Platform::Answer::Action;
}

Kept AskWhichToKeep(const QString& field, const QString& stored, const QString& mine) {
    SetPointerCursor();
    // The values do not pass through WithLineBreaks, so a "~" in either is shown as it stands.
    const Platform::Question question{
        "Changed Elsewhere",
        "The " + field + " was changed elsewhere after this page showed it.\n\nStored now: \"" +
            stored + "\"\nYours: \"" + mine + "\"",
        "Which do you want to keep?",
        "Keep Yours",
        "Keep Stored",
        "Cancel",
        true};
    switch (Platform::Current().Ask(question)) {
        case Platform::Answer::Action:
            return Kept::Mine;
        case Platform::Answer::Alternate:
            return Kept::Stored;
        case Platform::Answer::Cancel:
            break;
    }
    return Kept::Neither;
}

bool MayReplace(const QString& path) {
    return !QFileInfo::exists(path) ||
           YesNo("Replace File?", QFileInfo(path).fileName() + " already exists.",
                 "Do you want to replace it?");
}

QString CompletedSaveName(const QString& chosen, const QString& extension) {
    // With "sqlite", "Tree" becomes "Tree.sqlite", while "Tree.SQLITE" is kept as typed.
    const QString suffix = '.' + extension;
    if (chosen.isEmpty() || chosen.endsWith(suffix, Qt::CaseInsensitive)) return chosen;
    const QString path = chosen + suffix;
    return MayReplace(path) ? path : QString();
}

bool OpenAddress(const QString& address, const QString& failure, const QString& shown) {
    if (Platform::Current().OpenUrl(address)) return true;
    ShowMsg(failure, shown);
    return false;
}

void SetWaitCursor() {
    Platform::Current().SetCursor(Platform::Cursor::Wait);
}

void SetPointerCursor() {
    Platform::Current().SetCursor(Platform::Cursor::Pointer);
}

LongWork::LongWork(const QString& label, bool cancellable)
    : m_label(label), m_cancellable(cancellable) {
    SetWaitCursor();
    Platform::Current().BeginWork(label, cancellable);
}

LongWork::~LongWork() {
    Platform::Current().EndWork();
}

void LongWork::Run(WorkMeter& meter, const std::function<void()>& work) const {
    QEventLoop loop;
    // BeginWork was given this label, so the box is told only of a line that differs.
    QString shown = m_label;
    bool serving = false;
    const auto serve = [&] {
        // The box's own event handling may bring the next turn inside this one.
        if (serving) return;
        const QScopedValueRollback nested(serving, true);
        const WorkMeter::Seen seen = meter.Take();
        const QString line = meter.Line();
        if (line != shown) Platform::Current().WorkLabel(shown = line);
        bool cancel = false;
        for (const auto& [done, total] : seen.steps) {
            if (Platform::Current().WorkProgress(done, total)) continue;
            // Work that cannot be cancelled goes on even when the box reports false.
            cancel = m_cancellable;
            break;
        }
        if (seen.state == WorkMeter::State::Finished)
            loop.quit();
        else
            meter.Decide(cancel);
    };
    // The tick keeps the box's line going; the work's end, and its wait for
    // the commit, are served at once.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, serve);
    // Queued, so that serve runs on the loop's thread whichever thread wakes it.
    meter.WakeOn([&] { QMetaObject::invokeMethod(&loop, serve, Qt::QueuedConnection); });
    std::exception_ptr thrown;
    std::thread worker([&] {
        if (workerHook) workerHook();
        try {
            work();
        } catch (...) {
            // An exception that left the thread function would end the program, so it is kept here
            // and thrown again after the join.
            thrown = std::current_exception();
        }
        // Reached after a failure too; serve quits the loop only once it sees the Finished state.
        meter.Finish();
    });
    tick.start(kTickMs);
    loop.exec();
    worker.join();
    // The wake function refers to the local loop and serve, and a caller's meter may outlive both.
    meter.WakeOn({});
    if (thrown) std::rethrow_exception(thrown);
}

void LongWork::Run(const std::function<void(WorkMeter&)>& work) const {
    WorkMeter meter(m_label);
    meter.Phase(m_label);
    Run(meter, [&] { work(meter); });
}

}  // namespace Globals

bool App::YesNoQuit(const QString& title, const QString& message, const QString& explanation,
                    const QString& action, const QString& alternate, const QString& cancel) {
    Globals::SetPointerCursor();
    Platform::Question question{
        title, WithLineBreaks(message), explanation, action, alternate, cancel, true};
    switch (Platform::Current().Ask(question)) {
        case Platform::Answer::Action:
            return true;
        // The caller gets false here as for the alternate answer; only the call of Quit sets the
        // two apart.
        case Platform::Answer::Cancel:
            Quit();
            return false;
        case Platform::Answer::Alternate:
            break;
    }
    return false;
}
