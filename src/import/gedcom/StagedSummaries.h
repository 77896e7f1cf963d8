#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "import/gedcom/EventType.h"

class Database;

// The marriages and event summaries of the staged persons marked for a
// profile. Lines of a summary end with "\n". A database error passes to the caller.
namespace StagedSummaries {

// Gives both partners of every couple with a marked child each other as
// spouse and the couple's first marriage date and place, when both partners
// are marked ancestors; empties the summaries of the profile's rows.
void UpdateMarriages(Database& staging, qint64 profileId);
// Writes the summary of each of the profile's rows: name, parents, birth,
// spouse, marriage, residences (sorted, each once) and death, one a line.
void UpdateEventSummary(Database& staging, qint64 profileId);
// The same, except that the summaries of the rows of generation handOverUpTo
// or below are not written but given by Id (for rows about to be taken away).
QHash<qint64, QString> UpdateEventSummary(Database& staging, qint64 profileId,
                                          std::optional<qint64> handOverUpTo);
// Adds one line of a summary with its line break; nothing when both texts are blank.
void AppendEvent(QString& summary, Globals::eEventType kind, const QString& first,
                 const QString& second);

}  // namespace StagedSummaries
