#pragma once

#include <QString>
#include <QVector>

// The MRCA tab's writes to many segments of a relative at once. Each runs in
// one transaction, so a database error (a DatabaseError, passed to the caller)
// leaves every segment as it was.
namespace MRCAMarking {

// What the MRCA box shows, taken before the writes begin.
struct Assignment {
    QString group;       // as typed; stored in its clean form
    QString buttonSide;  // the code of the side button that is on; empty for none
    QString paternal;    // the chosen male MRCA's text; empty for none
    QString maternal;    // the chosen female MRCA's text; empty for none
    bool hidden = false;
};

struct Segment {
    qint64 id = -1;
    qint64 profileId = -1;
};

// Gives the segments the group, the side, the MRCAs and the hidden flag, each
// adjusted to the tree of the segment's own profile (read once per profile):
// "Both" gives "B"; otherwise a group that the tree places on the father's or
// the mother's side gives "P" or "M", else the side button, else the stored
// side. An MRCA's generation becomes the group's generation in that tree, when
// the tree holds the group.
void MarkSideGroup(const QVector<Segment>& segments, const Assignment& assignment);
// Gives every segment of the relative, of every profile, the group in its clean form.
void MarkGroupNames(qint64 relativeId, const QString& group);

}  // namespace MRCAMarking
