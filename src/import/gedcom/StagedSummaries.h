#pragma once

#include <QString>

#include "import/gedcom/EventType.h"

class Database;
class StagedAncestors;

// The marriages and event summaries of the staged persons marked for a
// profile. Lines of a summary end with "\n". A database error passes to the caller.
namespace StagedSummaries {

// Gives both partners of every couple with a marked child each other as
// spouse and the couple's first marriage date and place, when both partners
// are marked ancestors; empties the summaries of the profile's rows. In
// memory, each row changed flagged as such.
void UpdateMarriages(StagedAncestors& staged, qint64 profileId);
// Puts together the summary of each of the profile's rows: name, parents,
// birth, spouse, marriage, residences (sorted, each once) and death, one a
// line. In memory, each row flagged as changed.
void UpdateEventSummary(StagedAncestors& staged, qint64 profileId);
// The same two on the staging database, the rows written.
void UpdateMarriages(Database& staging, qint64 profileId);
void UpdateEventSummary(Database& staging, qint64 profileId);
// Adds one line of a summary with its line break; nothing when both texts are blank.
void AppendEvent(QString& summary, Globals::eEventType kind, const QString& first,
                 const QString& second);

}  // namespace StagedSummaries
