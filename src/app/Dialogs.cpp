#include "app/Dialogs.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <exception>
#include <thread>

#include "app/App.h"
#include "app/Platform.h"
#include "app/WorkMeter.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

namespace {

// Callers write "~" where a message breaks its line.
QString WithLineBreaks(QString message) {
    return message.replace('~', '\n');
}

}  // namespace

namespace Globals {

void ShowMsg(const QString& message, const QString& explanation) {
    SetPointerCursor();
    Platform::Current().ShowMessage(WithLineBreaks(message), explanation);
}

bool YesNo(const QString& title, const QString& message, const QString& explanation) {
    SetPointerCursor();
    Platform::Question question{title, WithLineBreaks(message), explanation, "Yes", "No", {}, true};
    return Platform::Current().Ask(question) == Platform::Answer::Action;
}

bool MayReplace(const QString& path) {
    return !QFileInfo::exists(path) ||
           YesNo("Replace File?", QFileInfo(path).fileName() + " already exists.",
                 "Do you want to replace it?");
}

QString CompletedSaveName(const QString& chosen, const QString& extension) {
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

bool LongWork::Step(qint64 done, qint64 total) {
    return Platform::Current().WorkProgress(done, total);
}

void LongWork::Run(const std::function<void(WorkMeter&)>& work) const {
    WorkMeter meter(m_label);
    QEventLoop loop;
    std::exception_ptr thrown;
    std::thread worker([&] {
        try {
            work(meter);
        } catch (...) {
            thrown = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QString shown = m_label;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const QString line = meter.Line();
        if (line != shown) Platform::Current().WorkLabel(shown = line);
        if (!Platform::Current().WorkProgress(meter.Done(), meter.Total()) && m_cancellable)
            meter.Cancel();
    });
    tick.start();
    loop.exec();
    worker.join();
    if (thrown) std::rethrow_exception(thrown);
}

bool LongWork::RunTransaction(const std::function<void(WorkMeter&)>& work) const {
    bool committed = false;
    Run([&](WorkMeter& meter) {
        meter.InterruptOnCancel(App::db->Handle());
        try {
            Transaction transaction(*App::db);
            work(meter);
            if (meter.Cancelled()) return;
            transaction.Commit();
            committed = true;
        } catch (const DatabaseError&) {
            if (!meter.Cancelled()) throw;
        }
    });
    return committed;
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
        case Platform::Answer::Cancel:
            Quit();
            return false;
        case Platform::Answer::Alternate:
            break;
    }
    return false;
}
