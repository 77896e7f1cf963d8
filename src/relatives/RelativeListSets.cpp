/*
 * Answers questions about relatives with one query a call on the shared database connection, and
 * keeps nothing between calls. The plain id queries run through one helper that gathers the first
 * column into a set. The e-mail search lets SQL pick candidates and then compares whole addresses
 * in code. Partners are read in Id order with a band worked out from their summed cM, and the
 * message builder, which reads no database, filters and ranks them by that band's text.
 */
#include "relatives/RelativeListSets.h"

#include <algorithm>

#include "app/App.h"
#include "common/Relationships.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"

namespace RelativeList {

namespace {

QSet<qint64> IdSet(const QString& sql, const QVariantList& values = {}) {
    QSet<qint64> ids;
    Statement rows(*App::db, sql);
    rows.Bind(values);
    while (rows.Step()) ids.insert(rows.Integer(0));
    return ids;
}

// "Close Family" sorts before the bands that begin with a digit.
QString RankOf(const QString& band) {
    // A space sorts below the digits, so " Close Family" comes before "3rd Cousin"; the prefix
    // serves the comparison only and is never shown.
    return band.startsWith('C', Qt::CaseInsensitive) ? ' ' + band : band;
}

// Bands are told apart by their first letter alone, so rewording them in CalcRelationship can
// change what passes here and in RankOf.
bool IsTopBand(const QString& band) {
    return !band.isEmpty() && !band.startsWith('D', Qt::CaseInsensitive) && !band.startsWith('4');
}

}  // namespace

QSet<qint64> RelativesWithTriangulations() {
    // Each half reads its column's index; the set drops the repeats.
    return IdSet(
        "SELECT DISTINCT RelativeId1 FROM Triangulations UNION ALL SELECT DISTINCT "
        "RelativeId2 FROM Triangulations");
}

QSet<qint64> RelativesLinkedToOtherProfiles(qint64 profileId) {
    return IdSet("SELECT RelativeId FROM RelativeToProfile WHERE ProfileId <> ?", {profileId});
}

// The id is bound twice, once for each half; a relative linked to this profile and to another is
// taken out by the EXCEPT.
QSet<qint64> RelativesLinkedOnlyTo(qint64 profileId) {
    return IdSet(
        "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = ? EXCEPT "
        "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId <> ?",
        {profileId, profileId});
}

QSet<qint64> RelativesWithTreeLinks() {
    return IdSet(
        "SELECT RelativeId FROM RelativeLinks WHERE Type_URL = 'Tree' AND "
        "The_URL LIKE '%http%'");
}

QSet<qint64> RelativesWithAhnentafel() {
    // Each relative once: the index is read in order and, once analysed, the
    // rest of each tree is skipped.
    return IdSet("SELECT DISTINCT RelativeId FROM Ahnentafel");
}

QStringList EmailAddresses(const QString& contactEmail) {
    QStringList addresses;
    for (const QString& part : contactEmail.split(';')) {
        const QString address = part.trimmed();
        if (!address.isEmpty()) addresses.append(address);
    }
    return addresses;
}

QVector<qint64> RelativesWithEmails(const QStringList& addresses) {
    // Without an address the WHERE clause below would be empty and the SQL invalid.
    if (addresses.isEmpty()) return {};
    // Candidates hold one of the addresses somewhere; whole addresses are compared below.
    QStringList conditions;
    QVariantList patterns;
    for (const QString& address : addresses) {
        // One condition and one pattern are added per address, in step, so the placeholders and
        // bound values match in number and order.
        conditions.append("CaseFold(Contact_Email) LIKE ? ESCAPE '\\'");
        patterns.append('%' + Globals::LikeLiteral(Globals::CaseFold(address)) + '%');
    }
    Statement rows(*App::db, "SELECT Id, Contact_Email FROM Relatives WHERE " +
                                 conditions.join(" OR ") + " ORDER BY Id");
    rows.Bind(patterns);
    QVector<QVector<qint64>> byAddress(addresses.size());
    while (rows.Step()) {
        const QStringList own = EmailAddresses(rows.Value(1).toString());
        for (qsizetype at = 0; at < addresses.size(); ++at) {
            if (own.contains(addresses.at(at), Qt::CaseInsensitive)) {
                byAddress[at].append(rows.Value(0).toLongLong());
                // A relative holding several of the given addresses is listed under the earliest
                // only, which keeps each Id single in the result.
                break;
            }
        }
    }
    QVector<qint64> found;
    for (const QVector<qint64>& ids : byAddress) found += ids;
    return found;
}

QVector<Partner> TriangulationPartners(qint64 relativeId) {
    // The relative may stand in either column, so the two halves turn each row to show the other
    // one as Partner. HAVING drops partners with ICW rows only, while the LEFT JOIN keeps a
    // partner without a Relatives row, its name empty.
    Statement rows(*App::db,
                   "SELECT t.Partner, sum(t.cMs), r.Relative_Name, r.FamilyGroup FROM "
                   "(SELECT RelativeId2 AS Partner, cMs, Chr FROM Triangulations WHERE "
                   "RelativeId1 = ? UNION ALL SELECT RelativeId1, cMs, Chr FROM "
                   "Triangulations WHERE RelativeId2 = ?) t LEFT JOIN Relatives r ON "
                   "r.Id = t.Partner GROUP BY t.Partner HAVING max(t.Chr) > 0 "
                   "ORDER BY t.Partner");
    rows.Bind({relativeId, relativeId});
    QVector<Partner> partners;
    while (rows.Step()) {
        partners.append({rows.Value(0).toLongLong(),
                         Globals::CalcRelationship(rows.Value(1).toDouble()),
                         rows.Value(2).toString(), rows.Value(3).toString()});
    }
    return partners;
}

QString TopRelationshipsText(const QString& name, const QVector<Partner>& partners) {
    QVector<Partner> ranked;
    for (const Partner& partner : partners) {
        if (IsTopBand(partner.band)) ranked.append(partner);
    }
    // Being stable, the sort leaves partners of one band in the order given.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Partner& a, const Partner& b) {
        return RankOf(a.band) < RankOf(b.band);
    });
    constexpr qsizetype kShown = 32;
    QString text = name + "'s Top DNA Relationships~";
    for (qsizetype at = 0; at < std::min(kShown, ranked.size()); ++at) {
        const Partner& partner = ranked.at(at);
        text += "~(" + partner.band + ") \t" + partner.name + " \t" + partner.familyGroup;
    }
    return text;
}

}  // namespace RelativeList
