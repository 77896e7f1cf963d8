/*
 * Decides how a relative's row in RelativeToProfile must change and writes it in a separate step.
 * The decision comes back as a ProfileLinkWrite, so a caller can see whether anything will be
 * written, and copy the stored rows, before WriteProfileLink touches them. A new link takes its
 * totals from the record only when it is inserted, so Id, ProfileId and the totals must not change
 * between the two steps.
 */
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
    // With "?" stored, the incoming side is taken whatever the flag says; the flag matters only
    // once a side is decided.
    if (isUndecidedSide(stored)) return incoming;
    return replaceDecided && !incoming.isEmpty() ? incoming : stored;
}

}  // namespace

void Relative::AddProfileToRelative(std::optional<qint64> currentProfileId) {
    try {
        // A decided side is kept here. The error ends in the report, as the method has no result
        // to carry it.
        LinkToProfile(currentProfileId, false);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Relative/AddProfileToRelative", error, false);
    }
}

namespace {

// The columns of a stored link that its update compares, in the order they are read.
enum LinkColumn { kLinkId, kSegments, kShared, kRelationship, kSide };

}  // namespace

// Holds only a reference to the locked row, so it must not outlive the callback that receives the
// row.
struct Relative::StoredLink {
    const Statement::LockedRow& row;

    QVariant Value(LinkColumn column) const { return row.Value(column); }
};

namespace {

// Gives read the relative's first link to the profile; false when there is none.
template <typename Read>
bool ReadStoredLink(qint64 profileId, qint64 relativeId, const Read& read) {
    // The selected columns must keep the order of LinkColumn, whose values serve as their indexes.
    // Ordering by Id makes every reader pick the same row when a pair is stored twice.
    static const QString sql =
        "SELECT Id, Segments, DNA_Shared, Relationship, Side FROM RelativeToProfile WHERE "
        "ProfileId = ? AND RelativeId = ? ORDER BY Id LIMIT 1";
    return Writer::ReadFirstRow(sql, read, profileId, relativeId);
}

}  // namespace

void Relative::LinkToProfile(std::optional<qint64> currentProfileId, bool replaceDecidedSide) {
    WriteProfileLink(DecideProfileLink(currentProfileId, replaceDecidedSide));
}

Relative::ProfileLinkWrite Relative::DecideProfileLink(std::optional<qint64> currentProfileId,
                                                       bool replaceDecidedSide) {
    // This comes before the record's own ProfileId is looked at: even a record that names its
    // profile gets no link without a current one.
    if (!currentProfileId || *currentProfileId < 0) return {};
    if (ProfileId == -1) {
        ProfileId = *currentProfileId;
        // Add has filled ProfileId before it comes here, so the lookup by ProfileKey serves calls
        // through AddProfileToRelative.
        if (!ProfileKey.isEmpty()) {
            const qint64 owner = Globals::ToProfileId(ProfileKey);
            if (owner == -1) return {};
            ProfileId = owner;
        }
    }
    ProfileLinkWrite write;
    const bool stored = ReadStoredLink(ProfileId, Id, [&](const Statement::LockedRow& row) {
        const StoredLink pair{row};
        write.id = RowSet::ToInteger(pair.Value(kLinkId));
        // The changes are worked out while the row can still be read; only the finished result
        // leaves the callback.
        write.changes = ProfileLinkChanges(
            pair, SideToStore(pair.Value(kSide).toString(), SideCode(), replaceDecidedSide));
    });
    if (!stored) {
        write.inserts = true;
        write.side = SideCode();
    }
    return write;
}

Relative::ProfileLinkWrite Relative::DecideSide(bool replaceDecidedSide) const {
    ProfileLinkWrite write;
    // Without a stored link the callback does not run and the result stays empty: this path never
    // inserts one.
    ReadStoredLink(ProfileId, Id, [&](const Statement::LockedRow& row) {
        const StoredLink pair{row};
        const QString stored = pair.Value(kSide).toString();
        const QString side = SideToStore(stored, SideCode(), replaceDecidedSide);
        write.id = RowSet::ToInteger(pair.Value(kLinkId));
        if (side != stored) write.changes.Set("Side", side);
    });
    return write;
}

void Relative::WriteProfileLink(const ProfileLinkWrite& write) {
    if (write.inserts)
        InsertProfileLink(write.side);
    else
        write.changes.Write("RelativeToProfile", write.id);
}

QString Relative::SideCode() const {
    return Side.isEmpty() ? QString() : Globals::ToRelativeSideCode(Side);
}

void Relative::InsertProfileLink(const QString& side) {
    // Without a total there is no band to calculate, so the relationship is stored as null.
    const QVariant relationship =
        TotalCMS > 0 ? QVariant(Globals::CalcRelationship(TotalCMS)) : QVariant();
    static const Writer::InsertInto insert(
        "RelativeToProfile", {"ProfileId", "RelativeId", "Segments", "DNA_Shared",
                              "Shared_23andMe_Status", "Side", "Relationship"});
    Writer::InsertRow(insert, ProfileId, Id, TotalSegments, TotalCMS, M23_Sharing, side,
                      relationship);
}

Writer::Changes Relative::ProfileLinkChanges(const StoredLink& pair, const QString& side) const {
    const QVariant storedSegments = pair.Value(kSegments);
    const QVariant storedShared = pair.Value(kShared);
    // Starting from the stored values keeps a null as null while no new total replaces it.
    QVariant segments = storedSegments;
    QVariant shared = storedShared;
    if (RowSet::ToInteger(storedSegments) < TotalSegments) segments = TotalSegments;
    // With 5 segments and 80 cM stored, an incoming 3 and 95 gives 5 and 95. From the archived
    // source, 3 and 60 gives 3 and 60; a total of 0 never replaces the stored one, and the
    // segments are then only raised.
    if (TotalCMS > 0 &&
        (DataSource == kArchivedSource || RowSet::ToDouble(storedShared) < TotalCMS)) {
        shared = TotalCMS;
        if (DataSource == kArchivedSource) segments = TotalSegments;
    }
    Writer::Changes changes;
    changes.SetIfDiffers("Segments", storedSegments, segments);
    changes.SetIfDiffers("DNA_Shared", storedShared, shared);
    // The band follows the total that the row now holds; a typed relationship
    // stays. A text or null beside a total that stays is left unread.
    if (shared != storedShared || !(pair.row.IsText(kRelationship) || pair.row.IsNull(kRelationship))) {
        const QVariant storedRelationship = pair.Value(kRelationship);
        QString relationship = storedRelationship.toString();
        // The shared total differs from the stored one only after taking TotalCMS, so TotalCMS is
        // the new total here.
        if (shared != storedShared)
            relationship = Globals::FollowedRelationship(
                relationship, RowSet::ToDouble(storedShared), TotalCMS);
        // An empty result puts the stored value back, so a null is not turned into an empty text.
        changes.SetIfDiffers("Relationship", storedRelationship,
                             relationship.isEmpty() ? storedRelationship : QVariant(relationship));
    }
    changes.SetIfDiffers("Side", pair.Value(kSide), side);
    return changes;
}
