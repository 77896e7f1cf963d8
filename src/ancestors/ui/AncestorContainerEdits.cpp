// What an edit of an Ancestors list cell stores, the page's two buttons and
// the MRCA tab's ancestor lists that follow the tree.

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "common/Dates.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/RecordLookups.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "import/gedcom/ui/NewGedcomImport.h"
#include "import/gedcom/ui/UpdateSurnames.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

using namespace AncestorListing;

namespace {

// The stored column of each date and place cell.
QString DateOrPlaceColumn(int column) {
    switch (column) {
        case Born:
            return "Birth_Date";
        case BirthPlace:
            return "Birth_Location";
        case Died:
            return "Death_Date";
        case DeathPlace:
            return "Death_Location";
        default:
            return {};
    }
}

// The stored text behind an editable column.
QString ProfileTreeRow::*StoredField(int column) {
    // A pointer to the field lets one mapping serve both reading in StoredText and writing in
    // AncestorList_CellAction. Columns without an editable text give nullptr, which must be tested
    // before use.
    switch (column) {
        case Name:
            return &ProfileTreeRow::Name;
        case Born:
            return &ProfileTreeRow::Birth_Date;
        case BirthPlace:
            return &ProfileTreeRow::Birth_Location;
        case Died:
            return &ProfileTreeRow::Death_Date;
        case DeathPlace:
            return &ProfileTreeRow::Death_Location;
        case GroupName:
            return &ProfileTreeRow::GrpName;
        case StandardSurname:
            return &ProfileTreeRow::StandardSurname;
        default:
            return nullptr;
    }
}

// What a cell shows of a stored text.
QString ShownText(int column, const QString& stored) {
    // The cell can therefore differ from the stored text, so an edit has to be compared with
    // StoredText and not with what the list showed before.
    if (column == Name || column == StandardSurname) return Globals::ToPrivitizedName(stored);
    if (column == Born || column == Died) return Globals::ToYear(stored);
    return stored;
}

}  // namespace

// Falls back to the cell's own text when the row has no stored row or the column has no stored
// field, so callers get a usable text either way.
QString AncestorContainer::StoredText(int row, int column) const {
    const ProfileTreeRow* const stored = StoredRow(row);
    QString ProfileTreeRow::*const field = StoredField(column);
    if (!stored || !field) return AncestorList->Cell(row, column);
    return stored->*field;
}

void AncestorContainer::AncestorList_CellAction(int row, int column) {
    if (row < 0 || row >= AncestorList->RowCount() || column >= ColumnCount) return;
    const qint64 id = IdOf(row);
    const QString text = AncestorList->Cell(row, column);
    ProfileTreeRow* const shown = StoredRow(row);
    // An editor closed without a change writes nothing and shows what it showed.
    if (shown && text == StoredText(row, column)) {
        // At this point the cell holds the full stored text, so it is put back into its shown
        // form, a date through ToYear for instance.
        AncestorList->SetCell(row, column, ShownText(column, text));
        return;
    }
    // Keeps the row in memory in step with the database. Call it only for columns that StoredField
    // maps to a field, as the date, place and group branches below do.
    const auto remember = [shown, column](const QString& value) {
        if (shown) shown->*StoredField(column) = value;
    };
    if (column == Name) {
        StoreName(row, id, text);
    } else if (const QString field = DateOrPlaceColumn(column); !field.isEmpty()) {
        // The value handed back by the write, not the typed text, goes into both the row and the
        // cell.
        const QString value = Globals::SetProfileAhnentafelField(id, field, text);
        remember(value);
        AncestorList->SetCell(row, column, value);
    } else if (column == GroupName) {
        const QString name = UpdateGroupName(id, text);
        remember(name);
        AncestorList->SetCell(row, column, Globals::NoQuote(name));
    } else if (column == StandardSurname) {
        UpdateStdName(id, Globals::NoQuote(text));
    }
}

// Saving a name also carries its surname along: the Surname field is always rewritten from it, the
// standard surname only when it is blank.
void AncestorContainer::StoreName(int row, qint64 id, const QString& name) {
    const QString stored = Globals::SetProfileAhnentafelField(id, "Name", name);
    if (ProfileTreeRow* const shown = StoredRow(row)) shown->Name = stored;
    AncestorList->SetCell(row, Name, Globals::ToPrivitizedName(stored));
    // The surname is taken from the text before the first space, so "Smith John" passes "Smith"
    // on. An empty name still splits into one empty part, so first() has an element.
    const QString surname = Globals::FixSurname(name.split(' ').first());
    // Without a surname the name alone is saved, and both surname fields keep their values.
    if (surname.isEmpty()) return;
    Globals::SetProfileAhnentafelField(id, "Surname", surname);
    // A standard surname that is already there is kept, so correcting a name does not overwrite
    // it.
    if (StoredText(row, StandardSurname).isEmpty()) {
        const QString standard = Globals::SetProfileAhnentafelField(id, "StandardSurname",
                                                                    Globals::ToStdSurname(surname));
        if (ProfileTreeRow* const shown = StoredRow(row)) shown->StandardSurname = standard;
        AncestorList->SetCell(row, StandardSurname, ShownText(StandardSurname, standard));
    }
    // Read again here, after the block above, so that a standard surname just filled in is passed
    // and not the blank one.
    Globals::SaveMySurname(surname, StoredText(row, StandardSurname));
    UpdateNewProfileSurnames();
}

void AncestorContainer::btnLoadGedcom_MouseUp(int, int) {
    GedcomOpener::btnLoadGedcom_MouseUp(GedcomWindow, window());
}

void AncestorContainer::btnUpdateSurnames_MouseUp(int, int) {
    AncestorPage::btnUpdateSurnames_MouseUp(window());
}

// Gives null when the page does not sit in a Main window or that window has no relative page yet,
// so callers must test the result.
MRCAContainer* AncestorContainer::MRCATab() const {
    const auto* main = qobject_cast<const Main*>(window());
    return main && main->RelativePage() ? main->RelativePage()->AssignMRCAs : nullptr;
}

void AncestorContainer::UpdateDropDownList() {
    MRCAContainer* const tab = MRCATab();
    if (!tab) return;
    // Reset before the selection is checked, so the old match id is dropped even when no match is
    // selected and nothing is reloaded.
    tab->MatchProfileId = -1;
    if (tab->SelectedMatch < 0 || tab->SelectedMatch >= tab->MatchList->RowCount()) return;
    const std::optional<RowSet> match =
        Globals::GetMatch(tab->MatchList->RowTag(int(tab->SelectedMatch)).toLongLong());
    if (match) tab->LoadAncestorList(match->Integer("ProfileId"));
}

