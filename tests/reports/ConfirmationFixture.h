/*
 * Gives the report tests short helpers that insert one kind of row each, with defaults for the
 * columns a test does not care about. Relatives get their ids from the caller, and the other
 * helpers refer to them by that id, so a test can name the ids it expects back.
 */
#pragma once

#include "ancestors/TreeFixture.h"

// The data the confirmation report reads: relatives with a status and family
// group, tied to profile 1 unless told otherwise, their segments, keys, ICW
// pairs and own trees.
class ConfirmationFixture : public TreeFixture {
  protected:
    // The first three are values of Relatives.Status, while kArchived is a MatchKeys.MatchSource.
    // kMRCA and kArchived are both 5 but belong to different columns and are not interchangeable.
    static constexpr qint64 kMRCA = 5;
    static constexpr qint64 kNoMRCA = 6;
    static constexpr qint64 kNoTree = 13;
    static constexpr qint64 kArchived = 5;

    // An empty name becomes "Ann Lee Doe" plus the id, such as "Ann Lee Doe3". A profileId of 0 or
    // less leaves the relative without a link to any profile.
    static void AddRelative(qint64 id, qint64 status, const QString& familyGroup = {},
                            qint64 profileId = 1, const QString& name = {}) {
        Add("Relatives",
            {{"Id", id},
             {"Relative_Name", name.isEmpty() ? QString("Ann Lee Doe%1").arg(id) : name},
             {"Status", status},
             {"FamilyGroup", familyGroup},
             {"Short_Note", QString("Note %1").arg(id)}});
        if (profileId > 0) Add("RelativeToProfile", {{"ProfileId", profileId}, {"RelativeId", id}});
    }
    static qint64 AddSegment(qint64 relativeId, const QString& grp, qint64 chr, double start,
                             double end, double cMs = 10.0, qint64 profileId = 1) {
        return Add("Matches", {{"ProfileId", profileId},
                               {"RelativeId", relativeId},
                               {"Grp", grp},
                               {"Side", "P"},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"cMs", cMs}});
    }
    // The key text is built from both arguments, as in "K1-5", so it differs between relatives and
    // between sources of one relative.
    static void AddKey(qint64 relativeId, qint64 source) {
        Add("MatchKeys", {{"RelativeId", relativeId},
                          {"MatchSource", source},
                          {"MatchKey", QString("K%1-%2").arg(relativeId).arg(source)}});
    }
    // Writes the pair in the given direction only. Code under test that needs partners has to look
    // at both columns.
    static void AddPair(qint64 first, qint64 second) {
        Add("Triangulations", {{"RelativeId1", first}, {"RelativeId2", second}, {"Chr", 0}});
    }
    static void AddOwnTreeRow(qint64 relativeId, qint64 number, const QString& name,
                              const QString& grp, const QVariant& born = {},
                              const QVariant& died = {}) {
        Add("Ahnentafel", {{"RelativeId", relativeId},
                           {"Sequence", number},
                           {"Name", name},
                           {"GrpName", grp},
                           {"BirthYear", born},
                           {"DeathYear", died}});
    }
    // A profile tree row with a name, dates and the group of its parents.
    static void AddProfileRow(qint64 seq, const QString& name, const QString& born,
                              const QString& died, const QString& grp, qint64 profileId = 1) {
        // The remaining columns are set through the id of the new row, so rows with the same
        // number in another profile or added earlier are not touched.
        const qint64 id = AddTreeRow(seq, profileId, name);
        App::db->Execute(
            "UPDATE ProfileAhnentafel SET Birth_Date = ?, Death_Date = ?, GrpName = ? WHERE Id = ?",
            {born, died, grp, id});
    }
};
