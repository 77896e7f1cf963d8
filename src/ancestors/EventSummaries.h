#pragma once

#include <QString>

struct ProfileTreeRow;

// The short texts of birth, death, parents and spouse that every person of a
// profile's tree carries in Event_Summary. Lines end with "\n".
namespace EventSummaries {

// The names of the person's father, mother and spouse in the tree; nullptr
// for one the tree lacks.
struct Relations {
    const QString* father = nullptr;
    const QString* mother = nullptr;
    const QString* spouse = nullptr;
};

QString SummaryText(const ProfileTreeRow& person, const Relations& relations);
// Rewrites the summary of every row of the profile's tree from the tree's
// names, dates and places, in one transaction. A failed read is reported and
// changes nothing; a failed write passes its database error to the caller and
// leaves every summary as it was.
void UpdateEventSummary(qint64 profileId);
// The summary as it is shown: the names on its "Father:", "Mother:" and
// "Spouse:" lines, and in the GEDCOM import's layout the person's name on the
// first line and the names on the "- Parents:" and "- Spouse:" lines, pass the
// privacy disguise, one disguise for each stored name.
QString Shown(const QString& summary);

}  // namespace EventSummaries
