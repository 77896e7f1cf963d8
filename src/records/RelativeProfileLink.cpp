#include "common/ProfileLookups.h"
#include "common/Relationships.h"
#include "common/RelativeTotals.h"
#include "common/Sides.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/RowSet.h"
#include "records/ProfileLinkWrite.h"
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

namespace {

// The columns of a stored link that its update compares, in the order they are read.
enum LinkColumn { kLinkId, kSegments, kShared, kRelationship, kSide };

}  // namespace

void Relative::LinkToProfile(std::optional<qint64> currentProfileId, bool replaceDecidedSide) {
    WriteProfileLink(DecideProfileLink(currentProfileId, replaceDecidedSide));
}

Relative::ProfileLinkWrite Relative::DecideProfileLink(std::optional<qint64> currentProfileId,
                                                       bool replaceDecidedSide) {
    if (!currentProfileId || *currentProfileId < 0) return {};
    if (ProfileId == -1) {
        ProfileId = *currentProfileId;
        if (!ProfileKey.isEmpty()) {
            const qint64 owner = Globals::ToProfileId(ProfileKey);
            if (owner == -1) return {};
            ProfileId = owner;
        }
    }
    ProfileLinkWrite write;
    const std::optional<QVector<QVariant>> pair = StoredProfileLink();
    if (!pair) {
        write.inserts = true;
        write.side = SideCode();
        return write;
    }
    write.id = RowSet::ToInteger(pair->at(kLinkId));
    write.changes = ProfileLinkChanges(
        *pair, SideToStore(pair->at(kSide).toString(), SideCode(), replaceDecidedSide));
    return write;
}

Relative::ProfileLinkWrite Relative::DecideSide(bool replaceDecidedSide) const {
    const std::optional<QVector<QVariant>> pair = StoredProfileLink();
    if (!pair) return {};
    const QString stored = pair->at(kSide).toString();
    const QString side = SideToStore(stored, SideCode(), replaceDecidedSide);
    ProfileLinkWrite write;
    write.id = RowSet::ToInteger(pair->at(kLinkId));
    if (side != stored) write.changes.Set("Side", side);
    return write;
}

void Relative::WriteProfileLink(const ProfileLinkWrite& write) {
    if (write.inserts)
        InsertProfileLink(write.side);
    else
        write.changes.Write("RelativeToProfile", write.id);
}

std::optional<QVector<QVariant>> Relative::StoredProfileLink() const {
    return Writer::FirstRow(
        "SELECT Id, Segments, DNA_Shared, Relationship, Side FROM RelativeToProfile WHERE "
        "ProfileId = ? AND RelativeId = ? ORDER BY Id LIMIT 1",
        ProfileId, Id);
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

Writer::Changes Relative::ProfileLinkChanges(const QVector<QVariant>& pair,
                                             const QString& side) const {
    const QVariant& storedSegments = pair.at(kSegments);
    const QVariant& storedShared = pair.at(kShared);
    const QVariant& storedRelationship = pair.at(kRelationship);
    QVariant segments = storedSegments;
    QVariant shared = storedShared;
    if (RowSet::ToInteger(storedSegments) < TotalSegments) segments = TotalSegments;
    if (TotalCMS > 0 &&
        (DataSource == kArchivedSource || RowSet::ToDouble(storedShared) < TotalCMS)) {
        shared = TotalCMS;
        if (DataSource == kArchivedSource) segments = TotalSegments;
    }
    // The band follows the total that the row now holds; a typed relationship stays.
    QString relationship = storedRelationship.toString();
    if (shared != storedShared)
        relationship = Globals::FollowedRelationship(relationship, RowSet::ToDouble(storedShared),
                                                     TotalCMS);
    Writer::Changes changes;
    changes.SetIfDiffers("Segments", storedSegments, segments);
    changes.SetIfDiffers("DNA_Shared", storedShared, shared);
    changes.SetIfDiffers("Relationship", storedRelationship,
                         relationship.isEmpty() ? storedRelationship : QVariant(relationship));
    changes.SetIfDiffers("Side", pair.at(kSide), side);
    return changes;
}
