#pragma once

#include <QString>

namespace Globals {
// A message with one "Okay" button; "~" in the message becomes a line break.
void ShowMsg(const QString& message, const QString& explanation = {});
// A question answered with "Yes" (true) or "No"; "~" in the message becomes a line break.
bool YesNo(const QString& title, const QString& message, const QString& explanation = {});
void SetWaitCursor();
void SetPointerCursor();
}  // namespace Globals
