#pragma once

#include <QString>
#include <QVector>

class RelativeListContainer;

// A command of the relative list's context menu: the item's text and what it runs.
// run returns true when the command ran to its end (the dispatcher then applies the
// common end: pointing-hand cursor, result true) and false after its own stop.
// A database failure is thrown as DatabaseError and reported by the dispatcher.
struct RelativeListCommand {
    QString text;
    bool (*run)(RelativeListContainer& page, const QString& text);
};

// The bulk commands: ahnentafel lists, side marking, family groups and shared cM,
// name clean-up and deletion.
const QVector<RelativeListCommand>& RelativeListBulkCommands();
