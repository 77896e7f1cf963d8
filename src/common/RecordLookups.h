#pragma once

#include <optional>

#include "db/RowSet.h"

// Lookups of the rows that belong to one record or key. Each gives the rows
// with every column, standing on the first, or nothing when no row matches,
// no database is open, the program is closing or the query failed (reported).
namespace Globals {

std::optional<RowSet> ToRelative(qint64 relativeId);
std::optional<RowSet> ToMatchKeyRecords(qint64 relativeId);
std::optional<RowSet> GetMatch(qint64 segmentId);
// The relative's segments of every profile, by chromosome, start and end.
std::optional<RowSet> ToMatches(qint64 relativeId);
std::optional<RowSet> ToRelativeAhnentafel(qint64 relativeId);
// The pair's rows; a negative profile Id gives the relative's rows of every profile.
std::optional<RowSet> ToProfileToRelative(qint64 relativeId, qint64 profileId);
// Selector 0 finds by Name, selector 5 by Id written as decimal text; the text
// is trimmed first. Any other selector finds nothing.
std::optional<RowSet> ToProfile(const QString& text, qint64 selector);
// A person staged by the GEDCOM import: by its Id, or by its GEDCOM number in
// the current profile's tree. Nothing while no profile is current.
std::optional<RowSet> ToAncestor(qint64 id, bool byId);

}  // namespace Globals
