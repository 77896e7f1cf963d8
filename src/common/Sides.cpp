/*
 * Reduces side texts to a small set of codes, stores them for a segment or a relative, and derives
 * a side from a person's number or from a profile's tree. The two segment setters share one helper
 * that returns the text for the edited cell, which is empty when the update fails.
 */
#include "common/Sides.h"

#include <QStringList>

#include "app/App.h"
#include "common/FieldAccess.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

namespace Globals {

namespace {

const QString kSideLetters = QStringLiteral("MPB?I");
const QStringList kLineCodes = {"MGM", "MGF", "PGM", "PGF", "MGP", "PGP"};

bool isSideLetter(const QString& text) {
    // The length test is needed because contains alone would also accept the empty text and runs
    // such as "MP".
    return text.size() == 1 && kSideLetters.contains(text, Qt::CaseInsensitive);
}

// Stores a column of the segment and gives the text for its cell.
QString StoreSegmentColumn(const QString& context, const QString& column, qint64 segmentId,
                           const QString& stored, const QString& given) {
    if (!DatabaseReady()) return given;
    return UpdateRowById(context, "Matches", {{column, stored}}, segmentId) ? given : QString();
}

}  // namespace

QString ToSideCode(const QString& text) {
    const QString first = text.left(1).toUpper();
    return isSideLetter(first) ? first : QStringLiteral("?");
}

QString SetMatchSide(qint64 segmentId, const QString& side) {
    // Letter case is kept here: "m" is stored as "m", whereas ToRelativeSideCode turns it into
    // "M".
    const QString code = isSideLetter(side) ? side : QStringLiteral("?");
    return StoreSegmentColumn("SetMatchSide", "Side", segmentId, code, code);
}

QString SetMatchGroup(qint64 segmentId, const QString& groupName) {
    return StoreSegmentColumn("SetMatchGroup", "Grp", segmentId, NoQuote(groupName), groupName);
}

QString ToRelativeSideCode(const QString& side) {
    const QString upper = side.toUpper();
    return kLineCodes.contains(upper) || isSideLetter(upper) ? upper : QStringLiteral("?");
}

QString SetRelativeSide(qint64 relativeId, const QString& side) {
    return SetRTPField(relativeId, "Side", ToRelativeSideCode(side));
}

// Halving steps from a person to their child until a parent of the root is reached: 13, 6, 3 gives
// "M", and 9, 4, 2 gives "P". Numbers of 1 and below skip the loop and give "B".
QString isSideorX(qint64 number, bool isX) {
    if (isX) return {};
    while (number > 3) number /= 2;
    if (number == 2) return "P";
    if (number == 3) return "M";
    return "B";
}

QString GetProfileGroupSide(qint64 profileId, const QString& groupName) {
    if (groupName.trimmed().isEmpty() || !DatabaseReady()) return "?";
    try {
        const RowSet row = App::db->Query(
            "SELECT isPaternal, isMaternal FROM ProfileAhnentafel WHERE ProfileId = ? AND "
            "GrpName = ? ORDER BY Id LIMIT 1",
            {profileId, groupName});
        if (row.AfterLastRow()) return "?";
        // The group's row with the lowest Id decides alone, and the paternal flag wins when both
        // are set.
        if (row.Boolean("isPaternal")) return "P";
        return row.Boolean("isMaternal") ? "M" : "?";
    } catch (const DatabaseError& error) {
        myDatabaseException("GetProfileGroupSide", error, false);
        return {};
    }
}

}  // namespace Globals
