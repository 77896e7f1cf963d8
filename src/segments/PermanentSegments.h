#pragma once

#include <QString>

#include "segments/MapSegmentSelection.h"

// The commands that make map segments permanent or temporary. Each runs in
// one transaction and gives true only when every statement succeeded; after a
// failure (reported) nothing is kept. The segments themselves never change:
// the map is reloaded afterwards.
namespace PermanentSegments {

// The segments of the group (letter case ignored) are stored: a temporary one
// through MapSegment::AddToDatabase, a stored one gets the confirmed flag, the
// permanent flag and the colour text; new rows and the group's GroupNames rows
// take the colour text too, all in one transaction. Errors of the latter are
// reported under the context.
bool MarkGroup(const MapSegmentList& segments, const QString& group, bool confirmed,
               const QString& colorText, const QString& context);
// Deletes the stored rows of the group's segments.
bool UnMarkGroup(const MapSegmentList& segments, const QString& group);
// The questions before marking and unmarking a group: true for "Yes".
bool AskMarkGroup(const QString& group);
bool AskUnMarkGroup(const QString& group);
// The question before one stored map segment is deleted: true for "Yes".
bool AskDeleteMapSegment();
// Deletes every stored map segment of the profile.
bool DeleteProfileSegments(qint64 profileId);

}  // namespace PermanentSegments
