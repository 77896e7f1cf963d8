#pragma once

// The routine that gives undetermined segments (side "?", no MRCA names) the
// side and group of the segments with a known MRCA that overlap them on the
// same profile and chromosome: first those whose relatives triangulate there,
// then, on request, those of ICW relatives. Known segments act by the
// generation of their MRCA marks, oldest first, then by ascending Id; a
// segment takes the first side and group it is offered.
namespace MRCAGroupAssignment {

// The three questions, the assignment of every profile's segments saved in one
// transaction, then "None found" or the two counts. Database errors are thrown
// with nothing changed.
void AssignSegmentsToMRCAGroups();

}  // namespace MRCAGroupAssignment
