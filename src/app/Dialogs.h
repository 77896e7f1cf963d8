#pragma once

#include <QString>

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
};
}  // namespace Globals
