/*
 * Checks typed false-positive regions and maintains the stored ones. The warnings judge one field
 * at a time while CheckRegion judges the whole region, both through the same parsing and range
 * tests, so they agree on what a valid value is. Points are typed in megabases and leave
 * CheckRegion in base pairs. The remaining functions reset or delete stored regions, or clear
 * their segments from the map.
 */
#include "options/FalsePositiveRegions.h"

#include <QLocale>
#include <cmath>

#include "app/App.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace FalsePositiveRegions {

namespace {

constexpr double kLastChromosome = 23;
// In megabases and exclusive for both points: 248.9 passes, 249 is refused.
constexpr double kChromosomeEnd = 249;

const char* const kChromosomeRefusal = "Chromosome can only be 1-23";
const char* const kStartRefusal = "Chromosome start point can only be 0-249";
const char* const kEndRefusal = "Chromosome end point can only be less than 249";
const char* const kOrderRefusal = "End point may not be less that start point";

// The chromosome is written with "." as the decimal mark.
std::optional<double> ChromosomeValue(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // The parser accepts "inf" and "nan" as numbers; they are turned away here.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// A point is written in the user's number format, or with ".".
std::optional<double> PointValue(const QString& text) {
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    // Tried only when the user's format fails; with a decimal comma, "12,5" has already been read
    // as 12.5.
    if (!ok) value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

bool isChromosome(std::optional<double> value) {
    // The comparison with the truncated value refuses 7.5, and together with the bounds leaves the
    // whole numbers 1 to 23.
    return value && *value > 0 && *value <= kLastChromosome && *value == std::trunc(*value);
}

bool isStart(std::optional<double> value) {
    return value && *value >= 0 && *value < kChromosomeEnd;
}

bool isEnd(std::optional<double> value) { return value && *value > 0 && *value < kChromosomeEnd; }

// An empty field gives no warning, although CheckRegion refuses it.
QString Warning(const QString& text, bool accepted, const char* refusal) {
    return text.trimmed().isEmpty() || accepted ? QString() : QString(refusal);
}

}  // namespace

QString ChromosomeWarning(const QString& text) {
    return Warning(text, isChromosome(ChromosomeValue(text)), kChromosomeRefusal);
}

QString StartWarning(const QString& text) {
    return Warning(text, isStart(PointValue(text)), kStartRefusal);
}

QString EndWarning(const QString& text) {
    return Warning(text, isEnd(PointValue(text)), kEndRefusal);
}

// The first refusal wins. The range tests must precede the order test, since they ensure that both
// points hold a value. Chromosome "7" with "10.5" and "12" gives 10500000 to 12000000; equal
// points are refused.
Checked CheckRegion(qint64 profileId, const QString& chr, const QString& start,
                    const QString& end) {
    const std::optional<double> chromosome = ChromosomeValue(chr);
    const std::optional<double> startPoint = PointValue(start);
    const std::optional<double> endPoint = PointValue(end);
    if (!isChromosome(chromosome)) return {std::nullopt, kChromosomeRefusal};
    if (!isStart(startPoint)) return {std::nullopt, kStartRefusal};
    if (!isEnd(endPoint)) return {std::nullopt, kEndRefusal};
    if (*endPoint <= *startPoint) return {std::nullopt, kOrderRefusal};
    return {FalsePositive(qint64(*chromosome), profileId, *startPoint * 1000000.0,
                          *endPoint * 1000000.0, -1),
            {}};
}

bool ResetToDefaults(qint64 profileId) {
    if (!Globals::DatabaseReady()) return false;
    try {
        // Deletion and inserts share the transaction, so an error leaves the profile's earlier
        // regions in place; it is reported here and returned as false.
        Transaction transaction(*App::db);
        App::db->Execute("DELETE FROM FalsePositiveSegments WHERE ProfileId = ?", {profileId});
        Statement add(*App::db,
                      "INSERT INTO FalsePositiveSegments (Chr, ProfileId, Start_Point, End_Point) "
                      "VALUES (?, ?, ?, ?)");
        for (const FalsePositive& region : App::FalsePositiveDefault)
            add.Run(region.Chr, profileId, region.StartPoint, region.EndPoint);
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("FalsePositiveList/MenuAction", error, false);
        return false;
    }
    return true;
}

void DeleteRegion(qint64 id) {
    App::dbExecute("DELETE FROM FalsePositiveSegments WHERE Id = ?", {id});
}

void DeleteProfileRegions(qint64 profileId) {
    App::dbExecute("DELETE FROM FalsePositiveSegments WHERE ProfileId = ?", {profileId});
}

// Selects by segment name with no profile condition, so the map of every profile is cleared; the
// regions in FalsePositiveSegments stay.
bool RemoveFromSegmentMap() {
    return App::dbExecute("Delete from Segments where SegmentName = 'False_Positive_Region'");
}

}  // namespace FalsePositiveRegions
