#pragma once

#include <QString>
#include <optional>

#include "records/Sources.h"

// The Sources table behind App::SourceList: reloading the list and removing a
// source with its data.
namespace SourceRows {

// Rebuilds App::SourceList from the Sources rows in code order, after the rows
// that repeat a source's name are cleaned up (Globals::RemoveDuplicateSources). A row named
// "Ancestry" (any letter case) is renamed "Archived" in the table first, and
// so is the source name of the profile keys stored under it. An
// empty table, no open database or a database error (reported) leaves the list
// as it was.
void LoadSourceList();
// The first entry of App::SourceList with that name, letter case ignored;
// nullopt for none.
std::optional<Sources> FindSource(const QString& name);
// True when an entry of App::SourceList has that name, or that short name,
// letter case ignored.
bool IsNameInUse(const QString& name);
bool IsShortNameInUse(const QString& shortName);

// Removes, in one transaction, the templates naming the source (exact name),
// its relatives with all their rows, the segments, match keys and links of its
// code and its Sources row. A profile's own relative is kept. Gives the Ids of
// the relatives removed; nullopt after a database error (reported), when
// nothing is removed.
std::optional<QVector<qint64>> RemoveSource(const QString& name, qint64 sourceCode);

// A source as the colour list shows it: its row, name and stored colour text.
struct ColoredSource {
    qint64 Id = -1;
    QString SourceName;
    QString ColorMe;
};
// Every source of code 1 or more, in stored order; nullopt when none could be
// read (no rows, no database, or a failed read, reported).
std::optional<QVector<ColoredSource>> ColoredSources();
// Writes the colour of the source with that Id; false when no such row exists
// or the write failed (reported).
bool StoreColor(qint64 id, const QColor& color);

}  // namespace SourceRows
