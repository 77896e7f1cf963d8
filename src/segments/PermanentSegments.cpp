/*
 * Turns map segments into permanent rows of the Segments table, deletes such rows again, and asks
 * the questions that go before. Every writing command hands its statements to InOneTransaction as
 * a callback: giving false or throwing a DatabaseError there leaves the transaction uncommitted. A
 * segment's Id decides the path, since a negative one has no stored row yet. Group names are
 * compared case folded.
 */
#include "segments/PermanentSegments.h"

#include <functional>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "common/TextHelpers.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "records/WriterSession.h"

namespace PermanentSegments {

namespace {

bool isOfGroup(const MapSegment& segment, const QString& foldedGroup) {
    return Globals::CaseFold(segment.Grp) == foldedGroup;
}

// Runs the writes in one transaction, kept only when they all succeeded. A
// database error is reported after the rollback.
bool InOneTransaction(const QString& context, const std::function<bool()>& writes) {
    if (!App::db) return false;
    try {
        // Declared inside the try block so that unwinding destroys it, uncommitted, before the
        // handler runs.
        Transaction transaction(*App::db);
        if (!writes()) return false;
        transaction.Commit();
        return true;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(context, error, false);
        return false;
    }
}

bool Store(const MapSegment& segment, bool confirmed, const QString& colorText) {
    MapSegment stored = segment;
    stored.isPermanent = true;
    stored.isConfirmed = confirmed;
    stored.SetSegmentColor(Globals::TextToColor(colorText));
    // A result of kNoProfile counts as a failure; the false it becomes here makes MarkGroup give
    // up the whole group.
    return stored.Store(-1) != MapSegment::kNoProfile;
}

void Confirm(qint64 id, bool confirmed, const QString& colorText) {
    Writer::Run("UPDATE Segments SET isConfirmed = ?, IsStatic = 1, ColorMe = ? WHERE Id = ?",
                confirmed, colorText, id);
}

// The marked group's rows in GroupNames, whatever their letter case, take the
// colour; a group without one gets a row.
void StoreMarkedColor(const QString& group, const QString& colorText) {
    if (colorText.isEmpty()) return;
    const QString folded = Globals::CaseFold(group);
    // Only asks whether a row exists under any spelling; AfterLastRow on the fresh result means
    // there is none.
    if (Writer::Query("SELECT Id FROM GroupNames WHERE CaseFold(GroupName) = ? LIMIT 1", {folded})
            .AfterLastRow()) {
        Globals::StoreGroupColor(group, colorText);
        return;
    }
    Writer::Run("UPDATE GroupNames SET ColorMe = ? WHERE CaseFold(GroupName) = ?", colorText,
                folded);
    // The UPDATE above goes straight to the table, so the remembered colours are dropped and the
    // change is announced here.
    Globals::ClearGroupColors();
    Globals::TellGroupNames();
}

}  // namespace

bool MarkGroup(const MapSegmentList& segments, const QString& group, bool confirmed,
               const QString& colorText, const QString& context) {
    const QString folded = Globals::CaseFold(group);
    const bool marked = InOneTransaction(context, [&] {
        // Each statement is prepared once for the whole group.
        WriterSession session;
        bool any = false;
        for (const auto& segment : segments) {
            if (!isOfGroup(*segment, folded)) continue;
            any = true;
            if (segment->Id < 0) {
                // One failed insert ends the loop, and the rows already written for the group are
                // rolled back with it.
                if (!Store(*segment, confirmed, colorText)) return false;
            } else {
                Confirm(segment->Id, confirmed, colorText);
            }
        }
        // Without a matching segment the colour stays as it is, yet the command still gives true.
        if (any) StoreMarkedColor(group, colorText);
        return true;
    });
    // A rolled back colour must not stay remembered.
    if (!marked) Globals::ClearGroupColors();
    return marked;
}

bool UnMarkGroup(const MapSegmentList& segments, const QString& group) {
    const QString folded = Globals::CaseFold(group);
    return InOneTransaction("dbExecute", [&] {
        WriterSession session;
        for (const auto& segment : segments) {
            // A temporary segment has no row to delete, so it is skipped before its group is
            // compared.
            if (segment->Id < 0 || !isOfGroup(*segment, folded)) continue;
            Writer::Run("DELETE FROM Segments WHERE Id = ?", segment->Id);
        }
        return true;
    });
}

bool AskMarkGroup(const QString& group) {
    return Globals::YesNo("Mark As Permanent?",
                          "Mark all segments with group named " + group + " as permanent?",
                          "If yes, temporary segments will be set to same confirmed and color "
                          "flags as this one.");
}

bool AskDeleteMapSegment() {
    return Globals::YesNo("Delete Map Segment", "Do you want to delete this permanent map segment?",
                          "Note that a temporary map segment may replace it if there are MRCAs "
                          "set on this Segment.");
}

bool AskUnMarkGroup(const QString& group) {
    return Globals::YesNo("Remove Permanent Segments?",
                          "Remove all permanent segments for the group named " + group + "?",
                          "Warning:  This may have unintended results so backup before using.");
}

bool DeleteProfileSegments(qint64 profileId) {
    return InOneTransaction("dbExecute", [profileId] {
        // App::db needs no test of its own here, because InOneTransaction returns before calling
        // the lambda when it is null.
        App::db->Execute("DELETE FROM Segments WHERE ProfileId = ?", {profileId});
        return true;
    });
}

}  // namespace PermanentSegments
