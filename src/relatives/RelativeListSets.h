#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The sets of relatives that the relative list's commands narrow or fill the
// list by, each read by one query for the whole list. Database errors pass to
// the caller.
namespace RelativeList {

// The relatives of any Triangulations row, ICW rows and segments alike.
QSet<qint64> RelativesWithTriangulations();
// The relatives linked to a profile other than the given one.
QSet<qint64> RelativesLinkedToOtherProfiles(qint64 profileId);
// The relatives linked to the given profile and to no other.
QSet<qint64> RelativesLinkedOnlyTo(qint64 profileId);
// The relatives with a tree link whose address holds "http".
QSet<qint64> RelativesWithTreeLinks();
// The relatives with any row in their tree.
QSet<qint64> RelativesWithAhnentafel();

// The addresses of a stored e-mail text: split at ";", trimmed, empty ones dropped.
QStringList EmailAddresses(const QString& contactEmail);
// The relatives one of whose addresses equals one of the given ones, case
// ignored: those of the first address first, each relative once.
QVector<qint64> RelativesWithEmails(const QStringList& addresses);

// A relative sharing triangulated segments with the one asked about.
struct Partner {
    qint64 id = -1;
    // The band of all the pair's rows, ICW rows included.
    QString band;
    QString name;
    QString familyGroup;
};
// The relatives with whom the relative has a row on a chromosome, by Id.
QVector<Partner> TriangulationPartners(qint64 relativeId);
// The message of a relative's top relationships: the partners of the bands
// from "Close Family" to "3rd Cousin", closest first, at most 32. "~" ends a
// line.
QString TopRelationshipsText(const QString& name, const QVector<Partner>& partners);

}  // namespace RelativeList
