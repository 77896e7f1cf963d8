#pragma once

#include <QString>

// The lines that "Add MRCA to MRCA Note" adds to a relative's MRCA note:
// the couple of the profile's tree who carry the group, "m." between them,
// and " thru " the relative's person of the group when the relative's tree
// has one. The note stores the names as stored.
namespace MRCANotes {

QString CoupleLine(const QString& father, const QString& mother, const QString& thru);
// The note as it is shown: the names on each such line pass the privacy
// disguise, one disguise for each stored name; other lines are unchanged.
QString Shown(const QString& note);

}  // namespace MRCANotes
