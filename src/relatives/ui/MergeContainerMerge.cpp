// The Merge button: the From relative folded into the To relative, then both
// lists without From and the To relative shown again.

#include <QSet>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Names.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "relatives/MergeFields.h"
#include "relatives/RelativeMerge.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

void MergeContainer::btnMergeRelatives_MouseUp() { MergeTheseTwo(); }

namespace {

// What the To relative holds after the merge, e.g. "Ann Lee now has 12 DNA
// segments, 3 keys and 4 triangulations and ICWs".
QString MergedHoldings(qint64 to, const QString& toName) {
    Statement counts(*App::db,
                     "SELECT (SELECT COUNT(*) FROM Matches WHERE RelativeId = ?1), (SELECT "
                     "COUNT(*) FROM MatchKeys WHERE RelativeId = ?1), (SELECT COUNT(*) FROM "
                     "Triangulations WHERE RelativeId1 = ?1 OR RelativeId2 = ?1)");
    counts.Bind({to});
    if (!counts.Step()) return {};
    return QString("%1 now has %2 DNA segments, %3 keys and %4 triangulations and ICWs")
        .arg(toName)
        .arg(counts.Integer(0))
        .arg(counts.Integer(1))
        .arg(counts.Integer(2));
}

}  // namespace

void MergeContainer::MergeTheseTwo() {
    if (FieldListBox->RowCount() == 0 || !ToRelative || !FromRelative || MergeFrom == MergeTo)
        return;
    RelativeContainer& relativePage = *Main::Instance().RelativePage();
    // The To relative's unsaved edits are stored first, so none is saved over the merge.
    if (!relativePage.CheckForChange(false)) return;
    const std::optional<QString> explanation = MergeExplanation();
    if (!explanation) return;
    if (!Globals::YesNo("Merge Relatives?",
                        "Merge " + Globals::ToPrivitizedName(FromRelative->Text("Relative_Name")) +
                            " into " +
                            Globals::ToPrivitizedName(ToRelative->Text("Relative_Name")) + "?",
                        *explanation))
        return;
    const qint64 from = MergeFrom;
    const qint64 to = MergeTo;
    const QString fromName = Globals::ToPrivitizedName(FromRelative->Text("Relative_Name"));
    const QString toName = Globals::ToPrivitizedName(ToRelative->Text("Relative_Name"));
    const RelativeMerge::Mode mode =
        btnSame->isChecked() ? RelativeMerge::Mode::SamePerson : RelativeMerge::Mode::Other;
    setEnabled(false);
    Globals::SetWaitCursor();
    const bool merged = RelativeMerge::Merge(from, to, mode, TickedFields());
    setEnabled(true);
    if (merged) {
        RemoveMergedRows(relativePage, from, to);
        LoadToRelative(to, relativePage.ShowRelativeList->currentText(),
                       relativePage.SelectedRelative);
        relativePage.LoadRelativeRecord(to, -1);
        try {
            Globals::ShowMsg("Merged " + fromName + " into " + toName, MergedHoldings(to, toName));
        } catch (const DatabaseError& error) {
            Globals::myDatabaseException(RelativeMerge::kTitle, error, false);
        }
    }
    Globals::SetPointerCursor();
}

// In Other mode the question says what goes with From; nullopt after a
// database error (reported).
std::optional<QString> MergeContainer::MergeExplanation() const {
    const QString deleted = "The From relative is deleted after the merge";
    const QString end = ". This cannot be undone.";
    if (btnSame->isChecked()) return deleted + end;
    try {
        const QString lost = RelativeMerge::DeletedInOtherMode(MergeFrom, MergeTo);
        return lost.isEmpty() ? deleted + end : deleted + ", with " + lost + end;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(RelativeMerge::kTitle, error, false);
        return std::nullopt;
    }
}

// The e-mail addresses are always combined: their row is ticked for all to see.
QSet<QString> MergeContainer::TickedFields() {
    QSet<QString> ticks;
    for (int row = 0; row < FieldListBox->RowCount(); ++row) {
        const QString field = FieldListBox->RowTag(row).toString();
        if (field == "Contact_Email") FieldListBox->SetCellCheck(row, kCheckColumn, true);
        if (FieldListBox->CellCheck(row, kCheckColumn) && MergeFields::IsMergeField(field))
            ticks.insert(field);
    }
    return ticks;
}

// The To relative leaves the relative page's list too when the candidates
// were its namesakes or e-mail partners and none is left.
void MergeContainer::RemoveMergedRows(RelativeContainer& relativePage, qint64 from, qint64 to) {
    const bool byNameOrEmail = DisplayChoice->currentIndex() != kSearchResults;
    const bool noCandidates = MergeFromList->RowCount() == 0;
    relativePage.RelativeList->RemoveRowsWhere([&](int row) {
        const qint64 id = relativePage.RelativeList->RowTag(row).toLongLong();
        return id == from || (id == to && byNameOrEmail && noCandidates);
    });
    MergeFromList->RemoveRowsWhere(
        [&](int row) { return MergeFromList->RowTag(row).toLongLong() == from; });
}
