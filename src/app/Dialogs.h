#pragma once

#include <QString>
#include <functional>

class WorkMeter;

namespace Globals {
// A message with one "Okay" button; "~" in the message becomes a line break.
void ShowMsg(const QString& message, const QString& explanation = {});
// A question answered with "Yes" (true) or "No"; "~" in the message becomes a line break.
bool YesNo(const QString& title, const QString& message, const QString& explanation = {});
// What a save keeps of a field that the user changed and another writer changed
// too since the form read it: the user's value, the stored one, or, after a
// Cancel, neither (the save stops with the edits still pending).
enum class Kept { Mine, Stored, Neither };
// Asks which of the two values of the field to keep, naming both.
Kept AskWhichToKeep(const QString& field, const QString& stored, const QString& mine);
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
// lives.
class LongWork {
public:
    LongWork(const QString& label, bool cancellable);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;
    // Runs the work on a worker thread while this thread keeps the window and
    // the box going, and returns when the work has ended; what the work threw
    // is thrown here. The box shows every step and the line of the meter, and
    // a Cancel goes to the meter. The work touches no widget and shows nothing.
    void Run(WorkMeter& meter, const std::function<void()>& work) const;
    // As above, with a meter whose line tells from the start how long the
    // work has run.
    void Run(const std::function<void(WorkMeter&)>& work) const;

    // Tests look into the work from its own thread: called there before each work begins.
    static inline std::function<void()> workerHook;

private:
    QString m_label;
    bool m_cancellable;
};
}  // namespace Globals
