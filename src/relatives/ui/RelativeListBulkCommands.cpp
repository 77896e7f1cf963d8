#include "relatives/ui/RelativeListCommand.h"

const QVector<RelativeListCommand>& RelativeListBulkCommands() {
    static const QVector<RelativeListCommand> commands;
    return commands;
}
