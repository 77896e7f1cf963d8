#pragma once

#include <QString>
#include <functional>

class WorkMeter;

namespace Globals {
// A message with one "Okay" button; "~" in the message becomes a line break.
void ShowMsg(const QString& message, const QString& explanation = {});
// A question answered with "Yes" (true) or "No"; "~" in the message becomes a line break.
bool YesNo(const QString& title, const QString& message, const QString& explanation = {});
// True when no file is at the path or the user agrees to replace it ("Replace File?").
bool MayReplace(const QString& path);
// The path a save dialog gave, with "." and the extension put on when it lacks them. The
// dialog asked only about the name as typed, so an existing file under the completed name is
// asked about here; empty when the user keeps that file or cancelled the dialog.
QString CompletedSaveName(const QString& chosen, const QString& extension);
// Hands the address to the desktop; when nothing opens it, a message says so
// and gives the address or path to copy. True when the desktop took it.
bool OpenAddress(const QString& address, const QString& failure, const QString& shown);
void SetWaitCursor();
void SetPointerCursor();

// Long work with the wait cursor and a box that names it while the object
// lives; Step gives how far it is and false once the user cancelled.
class LongWork {
public:
    LongWork(const QString& label, bool cancellable);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;
    bool Step(qint64 done, qint64 total);
    // Runs the work on a worker thread while this thread keeps the window and
    // the box going, and returns when the work has ended; what the work threw
    // is thrown here. The box shows the meter's line, and a Cancel asks the
    // meter to stop. The work touches no widget and shows nothing.
    void Run(const std::function<void(WorkMeter&)>& work) const;
    // Runs the work on the worker in one transaction of the open database,
    // which a Cancel undoes whole: true when it was committed. What the work
    // threw, other than the stop that a Cancel makes, is thrown here.
    bool RunTransaction(const std::function<void(WorkMeter&)>& work) const;

private:
    QString m_label;
    bool m_cancellable;
};
}  // namespace Globals
