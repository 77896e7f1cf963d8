/*
 * Stores a new map segment or rewrites a stored row, in one transaction with the colour of its
 * group. Save checks the preconditions, writes the colour, then branches on the sign of the Id to
 * StoreNew or Rewrite. Both helpers leave errors to Save and rely on its open transaction, so they
 * must not be called on their own.
 */
#include "segments/MapSegmentEdit.h"

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "common/RecordAccess.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "records/MapSegment.h"

namespace {

bool isStored(qint64 id) {
    return !App::db->Query("SELECT Id FROM Segments WHERE Id = ?", {id}).AfterLastRow();
}

}  // namespace

std::optional<qint64> MapSegmentEdit::Save(const QString& context) const {
    if (!App::db) return std::nullopt;
    if (id < 0 && !Globals::CurrentProfileId()) {
        Globals::ShowMsg("Add Profile first");
        return std::nullopt;
    }
    qint64 storedId = id;
    try {
        Transaction transaction(*App::db);
        // Asked inside the transaction but before the first write, so leaving here has nothing to
        // undo.
        if (id >= 0 && !isStored(id)) return std::nullopt;
        // The group's colour first: a new row takes its colour from its group.
        Globals::StoreGroupColor(group, Globals::ColorToText(color));
        if (id >= 0)
            Rewrite();
        else
            storedId = StoreNew();
        transaction.Commit();
    } catch (const DatabaseError& error) {
        // The exception has already ended the transaction, taking the group's new colour with it,
        // so the colours held in Globals must not outlive it.
        Globals::ClearGroupColors();
        Globals::myDatabaseException(context, error, false);
        return std::nullopt;
    }
    return storedId;
}

qint64 MapSegmentEdit::StoreNew() const {
    MapSegment segment;
    segment.Grp = group;
    segment.Chr = chr;
    segment.StartPoint = start;
    segment.EndPoint = end;
    segment.Generation = generation;
    segment.Side = side;
    segment.isPermanent = true;
    segment.isConfirmed = confirmed;
    segment.SetSegmentColor(color);
    segment.Notes = notes;
    segment.PaternalMRCA = paternalMRCA;
    segment.MaternalMRCA = maternalMRCA;
    return segment.Store(-1);
}

// Values are bound by position: each column added to the text needs its value appended in the same
// order, with the Id last for the WHERE clause. The MRCA names are not rewritten.
void MapSegmentEdit::Rewrite() const {
    QString sql = "UPDATE Segments SET IsStatic = ?, isConfirmed = ?, ColorMe = ?, Description = ?";
    QVariantList bound{permanent, confirmed, Globals::ColorToText(color), notes};
    if (placeEditable) {
        sql += ", SegmentName = ?, Chr = ?, Start_Point = ?, End_Point = ?, Generation = ?, "
               "Side = ?";
        bound << group << chr << start << end << generation << side;
    }
    App::db->Execute(sql + " WHERE Id = ?", bound << id);
}
