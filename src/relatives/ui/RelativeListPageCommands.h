#pragma once

#include "relatives/ui/RelativeListCommand.h"

// The commands of the relative list's context menu that change what the list
// shows, hand relatives over or export them; the bulk commands have their own
// table.
namespace RelativeListPageCommands {

// Open, capitalise and the display narrowing and e-mail commands.
const QVector<RelativeListCommand>& Display();
// The ICW lists, the top relationships and the hand-over to the analyses.
const QVector<RelativeListCommand>& Analysis();
// The hand-over to the relative page's Merge tab.
const QVector<RelativeListCommand>& Merge();

}  // namespace RelativeListPageCommands
