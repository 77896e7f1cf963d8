/*
 * Puts the names of a group's couple into the ancestor texts of its segments while keeping the
 * bracketed ending. UpdateMRCAs reads the couple from GroupNames and passes it to UpdateGroup,
 * which rebuilds the texts in Matches with Rename and Tail and then writes the last rebuilt text
 * of each side to Segments. The writes share one transaction.
 */
#include "ancestors/MRCANames.h"

#include "ancestors/TreeReports.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/RecordAccess.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace MRCANames {
namespace {

struct Couple {
    QString group;
    QString man;
    QString woman;
};

// The side's text renamed when it has a tail; the new text is carried on.
bool Rename(QString& text, const QString& name, QString& carried) {
    const std::optional<QString> tail = Tail(text);
    if (!tail) return false;
    text = name + *tail;
    carried = text;
    return true;
}

void UpdateGroup(qint64 profileId, const Couple& couple) {
    QString carriedMale, carriedFemale;
    RowSet segments = App::db->Query(
        "SELECT Id, Paternal_MRCA, Maternal_MRCA FROM Matches WHERE ProfileId = ? AND Grp = ?",
        {profileId, couple.group});
    Statement save(*App::db,
                   "UPDATE Matches SET Paternal_MRCA = ?, Maternal_MRCA = ? WHERE Id = ?");
    for (; !segments.AfterLastRow(); segments.MoveToNextRow()) {
        QString male = segments.Text("Paternal_MRCA");
        QString female = segments.Text("Maternal_MRCA");
        // The two calls stand apart because inside the || below the woman's side would be skipped
        // whenever the man's was renamed.
        const bool maleRenamed = Rename(male, couple.man, carriedMale);
        const bool femaleRenamed = Rename(female, couple.woman, carriedFemale);
        if (maleRenamed || femaleRenamed) save.Run(male, female, segments.Integer("Id"));
    }
    // Still empty when no text of this side had a "(", and the map segments then keep theirs.
    if (!carriedMale.isEmpty())
        App::db->Execute(
            "UPDATE Segments SET Paternal_Ancestor = ? WHERE ProfileId = ? AND SegmentName = ?",
            {carriedMale, profileId, couple.group});
    if (!carriedFemale.isEmpty())
        App::db->Execute(
            "UPDATE Segments SET Maternal_Ancestor = ? WHERE ProfileId = ? AND SegmentName = ?",
            {carriedFemale, profileId, couple.group});
}

}  // namespace

std::optional<QString> Tail(const QString& text) {
    const qsizetype at = text.indexOf('(');
    if (at < 0) return std::nullopt;
    // In "Smith, John (5)" the bracket is at 12, so the tail starts at 11 and takes the blank
    // along.
    return text.mid(at == 0 ? 0 : at - 1);
}

void UpdateMRCAs(qint64 profileId, const QString& groupName) {
    if (groupName.isEmpty() || !Globals::DatabaseReady()) return;
    std::optional<RowSet> groups = App::GetData(
        "SELECT GroupName, Paternal_MRCA, Maternal_MRCA FROM GroupNames WHERE GroupName = ? "
        "ORDER BY Id",
        {groupName});
    if (!groups) return;
    Globals::SetWaitCursor();
    try {
        Transaction update(*App::db);
        // Several rows with the same group name are applied in Id order, so the last couple ends
        // up in front.
        for (; !groups->AfterLastRow(); groups->MoveToNextRow())
            UpdateGroup(profileId, {groups->Text("GroupName"), groups->Text("Paternal_MRCA"),
                                    groups->Text("Maternal_MRCA")});
        update.Commit();
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
    }
    // Placed after the catch, so the cursor is also restored when an error was reported.
    Globals::SetPointerCursor();
}

}  // namespace MRCANames
