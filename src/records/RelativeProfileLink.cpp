#include "common/ProfileLookups.h"
#include "common/Relationships.h"
#include "common/RelativeTotals.h"
#include "common/Sides.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "records/Relative.h"
#include "records/WriterSession.h"

namespace {

// The totals of the archived source replace the stored ones; other sources only raise them.
constexpr qint64 kArchivedSource = 5;

bool isUndecidedSide(const QString& side) {
    return side.isEmpty() || side == "?";
}

// An undecided stored side takes the incoming one, even an empty one; a decided
// one gives way only to a given side that may replace it.
QString SideToStore(const QString& stored, const QString& incoming, bool replaceDecided) {
    if (isUndecidedSide(stored)) return incoming;
    return replaceDecided && !incoming.isEmpty() ? incoming : stored;
}

}  // namespace

void Relative::AddProfileToRelative(std::optional<qint64> currentProfileId) {
    try {
        LinkToProfile(currentProfileId, false);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Relative/AddProfileToRelative", error, false);
    }
}

void Relative::LinkToProfile(std::optional<qint64> currentProfileId, bool replaceDecidedSide,
                             const RowSet* profileLinks) {
    if (!currentProfileId || *currentProfileId < 0) return;
    if (ProfileId == -1) {
        ProfileId = *currentProfileId;
        if (!ProfileKey.isEmpty()) {
            const qint64 owner = Globals::ToProfileId(ProfileKey);
            if (owner == -1) return;
            ProfileId = owner;
        }
    }
    const RowSet pair = StoredProfileLink(profileLinks);
    if (pair.AfterLastRow())
        InsertProfileLink(SideCode());
    else
        UpdateProfileLink(pair, SideToStore(pair.Text("Side"), SideCode(), replaceDecidedSide));
}

void Relative::StoreSide(bool replaceDecidedSide, const RowSet* profileLinks) {
    const RowSet pair = StoredProfileLink(profileLinks);
    if (pair.AfterLastRow()) return;
    const QString stored = pair.Text("Side");
    const QString side = SideToStore(stored, SideCode(), replaceDecidedSide);
    if (side != stored)
        Writer::Execute("UPDATE RelativeToProfile SET Side = ? WHERE Id = ?",
                        {side, pair.Integer("Id")});
}

RowSet Relative::StoredProfileLink(const RowSet* profileLinks) const {
    if (profileLinks) {
        RowSet pair = *profileLinks;
        int first = pair.RowCount();
        qint64 firstId = 0;
        for (int row = 0; row < pair.RowCount(); ++row) {
            pair.MoveToRow(row);
            if (pair.Value("ProfileId").isNull() || pair.Integer("ProfileId") != ProfileId)
                continue;
            if (first == pair.RowCount() || pair.Integer("Id") < firstId) {
                first = row;
                firstId = pair.Integer("Id");
            }
        }
        pair.MoveToRow(first);
        return pair;
    }
    return Writer::Query(
        "SELECT * FROM RelativeToProfile WHERE ProfileId = ? AND RelativeId = ? ORDER BY Id "
        "LIMIT 1",
        {ProfileId, Id});
}

QString Relative::SideCode() const {
    return Side.isEmpty() ? QString() : Globals::ToRelativeSideCode(Side);
}

void Relative::InsertProfileLink(const QString& side) {
    const QVariant relationship =
        TotalCMS > 0 ? QVariant(Globals::CalcRelationship(TotalCMS)) : QVariant();
    static const Writer::InsertInto insert(
        "RelativeToProfile", {"ProfileId", "RelativeId", "Segments", "DNA_Shared",
                              "Shared_23andMe_Status", "Side", "Relationship"});
    Writer::InsertRow(insert, ProfileId, Id, TotalSegments, TotalCMS, M23_Sharing, side,
                      relationship);
}

void Relative::UpdateProfileLink(const RowSet& pair, const QString& side) {
    QVariant segments = pair.Value("Segments");
    QVariant shared = pair.Value("DNA_Shared");
    if (pair.Integer("Segments") < TotalSegments) segments = TotalSegments;
    if (TotalCMS > 0 && (DataSource == kArchivedSource || pair.Double("DNA_Shared") < TotalCMS)) {
        shared = TotalCMS;
        if (DataSource == kArchivedSource) segments = TotalSegments;
    }
    // The band follows the total that the row now holds; a typed relationship stays.
    QString relationship = pair.Text("Relationship");
    if (shared != pair.Value("DNA_Shared"))
        relationship =
            Globals::FollowedRelationship(relationship, pair.Double("DNA_Shared"), TotalCMS);
    Writer::UpdateChanged(
        "RelativeToProfile", pair,
        {{"Segments", segments},
         {"DNA_Shared", shared},
         {"Relationship", relationship.isEmpty() ? pair.Value("Relationship") : relationship},
         {"Side", side}});
}
