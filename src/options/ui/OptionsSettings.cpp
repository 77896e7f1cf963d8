// The options list of the App Settings sub-page: its rows and their editing.
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "options/OptionRows.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

using OptionRows::Kind;

namespace {

// Section titles stand bold and centred in the label column.
bool PaintHeading(const ListBox& list, QPainter& painter, const QRect& area, int row,
                  int column) {
    // A heading is known by the Id in its row tag, not by its text. Returning false declines the
    // cell, so only headings in the label column are drawn here.
    if (column != 0 || list.RowTag(row).toLongLong() != OptionRows::kHeadingId) return false;
    // This is a copy of the list's font, so making it bold leaves the other cells alone.
    QFont font = list.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(App::ColorBlack);
    painter.drawText(area, Qt::AlignCenter, list.Cell(row, 0));
    return true;
}

}  // namespace

void OptionsContainer::ConnectOptionsList() {
    OptionsList->CellTextPaint = [this](QPainter& painter, const QRect& area, int row,
                                        int column) {
        return PaintHeading(*OptionsList, painter, area, row, column);
    };
    OptionsList->CellClick = [this](int row, int column) {
        return OptionsList_CellClick(row, column);
    };
    connect(OptionsList, &ListBox::CellAction, this, &OptionsContainer::OptionsList_CellAction);
}

void OptionsContainer::LoadOptions() {
    // The flag is down while the rows are replaced, and it stays down if loading fails, because
    // the catch block returns before it is raised again.
    isPageLoaded = false;
    try {
        OptionsList->DeleteAllRows();
        for (const OptionRows::Row& row : OptionRows::Rows())
            AddOptionListRow(row.id, row.label, OptionRows::ValueText(row.id));
        DBStats->clear();
        // Letters with unsaved edits are left as they are, so reloading the options does not
        // overwrite typed text.
        FillLetters();
    } catch (const std::exception&) {
        Globals::ShowMsg("Error loading options on Options page");
        return;
    }
    isPageLoaded = true;
}

// The row tag ties a row to its option. Clicks, edits and ShowValue all go by this Id, so the rows
// can be reordered in OptionRows without changes to the handlers.
void OptionsContainer::AddOptionListRow(qint64 id, const QString& label, const QString& value) {
    const int row = OptionsList->AddRow({label, value});
    OptionsList->SetRowTag(row, id);
    if (id == OptionRows::kHeadingId)
        OptionsList->SetCellBold(row, 0, true);
    else if (id == OptionRows::kAutomaticBackup)
        OptionsList->SetCellToolTip(row, 1, App::Options.BackupLocation);
}

// The value cell shows what the option holds, whatever was typed or answered.
void OptionsContainer::ShowValue(qint64 id) {
    // The row is searched by Id instead of being passed in, since the list may have been refilled
    // since the click. An Id that is not listed changes nothing.
    for (int row = 0; row < OptionsList->RowCount(); ++row) {
        if (OptionsList->RowTag(row).toLongLong() != id) continue;
        OptionsList->SetCell(row, 1, OptionRows::ValueText(id));
        if (id == OptionRows::kAutomaticBackup)
            OptionsList->SetCellToolTip(row, 1, App::Options.BackupLocation);
        return;
    }
}

bool OptionsContainer::OptionsList_CellClick(int row, int column) {
    // Only the value column reacts; a click on a label is returned as not handled.
    if (row < 0 || row >= OptionsList->RowCount() || column != 1) return false;
    const qint64 id = OptionsList->RowTag(row).toLongLong();
    switch (OptionRows::KindOf(id)) {
        case Kind::Heading:
            return false;
        case Kind::Toggle:
            ToggleOption(row, id);
            return true;
        case Kind::Resizing:
            EnableWindowResizing(false);
            ShowValue(id);
            return true;
        case Kind::Backup:
            // The new setting is the opposite of what the cell shows: a cell that reads as true
            // switches the backup off.
            App::Options.EnableAutomaticBackup = !Globals::StringToBoolean(OptionsList->Cell(row, 1));
            ShowValue(id);
            // The first copy reopens the database, which refills this list:
            // not from inside the list's own click.
            QTimer::singleShot(0, this, [this] {
                SetBackUpLocation();
                // The cell and its tooltip are refreshed once more, because SetBackUpLocation runs
                // after the first ShowValue and may change what they should show.
                ShowValue(OptionRows::kAutomaticBackup);
            });
            return true;
        case Kind::Number:
        case Kind::Text:
        case Kind::Signature:
            // This only opens the editor. The typed value is taken later, in
            // OptionsList_CellAction.
            OptionsList->EditCell(row, 1);
            return true;
    }
    return false;
}

// A toggle flips what the cell shows.
void OptionsContainer::ToggleOption(int row, qint64 id) {
    // The flip starts from the cell and not from the option, which works because ShowValue brings
    // the cell back in line after each change.
    const bool on = !Globals::StringToBoolean(OptionsList->Cell(row, 1));
    OptionRows::SetFlag(id, on);
    ShowValue(id);
    // The name form is settled when privacy is switched either way, but the key setup is offered
    // only when primary keys are switched on.
    if (id == OptionRows::kPrivatize) AskNameForm();
    if (id == OptionRows::kPrimaryKeys && on) AskPrimaryKeys();
}

void OptionsContainer::AskNameForm() {
    // With Privatize off the && stops before the question, so nothing is asked and
    // UseInitialsLastName becomes false. With it on, the answer decides.
    App::UseInitialsLastName =
        App::Options.Privatize && Globals::YesNo("Use Initials?",
                                                 "Use Initials plus Surname for Privacy?",
                                                 "If no, a random name will be generated.");
    // Every name and key that a page shows changes its form at once.
    RecordChanges{.kinds = RecordChanges::Fields | RecordChanges::Segments | RecordChanges::Notes |
                           RecordChanges::NameForm,
                  .allRelatives = true}
        .Tell();
}

void OptionsContainer::AskPrimaryKeys() {
    // Answering no skips the setup routine only; the option stays on, as ToggleOption has just set
    // it.
    if (!Globals::YesNo("Setup Primary Keys",
                        "Do you want to run the Primary Key setup routine?  Ideally, this should "
                        "only be run the 1st time you elect to use Primary keys.",
                        "Backup first!  If yes, keys that you manually changed may be affected."))
        return;
    // The routine's result becomes the option, so a false result switches primary keys off again,
    // and the cell is redrawn to match.
    App::Options.UsePrimaryKey = SetupPrimaryKeys();
    ShowValue(OptionRows::kPrimaryKeys);
}

// The edited text is stored according to the kind of option; rows of other kinds are ignored.
void OptionsContainer::OptionsList_CellAction(int row, int column) {
    if (row < 0 || row >= OptionsList->RowCount() || column != 1) return;
    const qint64 id = OptionsList->RowTag(row).toLongLong();
    const Kind kind = OptionRows::KindOf(id);
    if (kind == Kind::Number) CommitNumber(row, id);
    if (kind == Kind::Text) CommitArchivedDomain(row);
    // The signature is taken exactly as typed, with no trimming or check, so the cell needs no
    // refresh.
    if (kind == Kind::Signature) App::Options.SignatureText = OptionsList->Cell(row, 1);
}

void OptionsContainer::CommitNumber(int row, qint64 id) {
    // The raw text goes to SetNumber, and ShowValue then replaces it with the value the option
    // really holds, which need not be what was typed.
    OptionRows::SetNumber(id, OptionsList->Cell(row, 1));
    ShowValue(id);
    // The other numbers need nothing further; only the minimum total affects which relatives are
    // listed.
    if (id != OptionRows::kMinimumTotalCMS) return;
    // The relative list reads its relatives again with the new minimum.
    RelativeListContainer* list = Main::Instance().DetailedList();
    list->ProfileRelatives.clear();
    list->ClearList();
}

// The domain heads the links that the relative pages open, so only a web
// address of scheme and host is taken.
void OptionsContainer::CommitArchivedDomain(int row) {
    // Spaces around the address are dropped first, so they cannot be the reason for a refusal.
    const QString typed = OptionsList->Cell(row, 1).trimmed();
    if (!App::Options.SetArchivedDomain(typed))
        Globals::ShowMsg("The archived domain must be a web address such as " +
                         UserOptions::DefaultArchivedDomain + ".  It stays " +
                         App::Options.ArchivedDomain + ".");
    // This runs after success and refusal alike, so a refused text in the cell gives way to the
    // domain still in use.
    ShowValue(OptionRows::kArchivedDomain);
}
