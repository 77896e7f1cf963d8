// The chromosome browser's toolbar: its handlers, and the view of its controls
// that the saved toolbar states read and set.

#include <QMenu>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentMapContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

// Connects the toolbar's controls to the segment list. Most handlers first set what the list is to
// show, such as DisplayOption, RelativeList or the minimum in App::Options, and then call
// AddMatches; ShowGen differs and refreshes only the chromosome map. Saved toolbar states go
// through the methods at the end, which work on the same widgets, so restoring a state can set off
// the same handlers as a click.
const int kMinimumChoices[] = {10, 15, 20, 25, 30};

}  // namespace

void MatchGridContainer::ConnectToolbar() {
    // The toggled signal comes from a change made in code as well as from a click, so SetChecked
    // also rebuilds the list, but only when the tick really changes.
    for (CustomCheckBox* box : {btncMs, btnMaternal, btnPaternal, btnUnknown, btnHidden, btnMaxCMS})
        connect(box, &QCheckBox::toggled, this, [this] { AddMatches(); });
    // Qt emits this signal only while the box has the CustomContextMenu policy. exec returns null
    // when the menu is dismissed, and the minimum then stays as it was.
    connect(btncMs, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        btncMs_ConstructContextualMenu(menu);
        if (const QAction* chosen = menu.exec(btncMs->mapToGlobal(at)))
            btncMs_ContextualMenuAction(chosen->text());
    });
    connect(SearchBox, &CustomTextField::KeyUp, this, &MatchGridContainer::SearchBox_KeyUp);
    connect(btnSurnamesSearch, &CustomButton::MouseUp, this,
            [this] { btnSurnamesSearch_MouseUp(); });
    connect(SourceList, &QComboBox::currentIndexChanged, this,
            &MatchGridContainer::SourceList_Change);
    connect(btnChr, &QComboBox::currentIndexChanged, this, &MatchGridContainer::btnChr_Change);
    connect(ShowGen, &QComboBox::currentIndexChanged, this, &MatchGridContainer::ShowGen_Change);
}

void MatchGridContainer::btncMs_ConstructContextualMenu(QMenu& menu) const {
    for (const int minimum : kMinimumChoices)
        menu.addAction(QString("Set Minimum to %1").arg(minimum));
}

void MatchGridContainer::btncMs_ContextualMenuAction(const QString& item) {
    Globals::SetWaitCursor();
    // The number is read back from the last word of the entry: "Set Minimum to 15" gives 15. The
    // entries must therefore keep ending in the number.
    App::Options.HideCMS = Globals::LeadingInteger(item.split(' ').last());
    btncMs->setToolTip(QString("Hide matches under %1 cMs").arg(App::Options.HideCMS));
    Globals::SetPointerCursor();
    try {
        AddMatches();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("MatchListBox/MenuAction", error, false);
    }
}

void MatchGridContainer::SearchBox_KeyUp(const QString& key) {
    if (!key.startsWith('\r')) return;
    DisplayOption = Globals::eSelectBy::NameSearch;
    AddMatches();
}

void MatchGridContainer::btnSurnamesSearch_MouseUp() {
    const QString text = SearchBox->text();
    if (text.isEmpty()) return;
    Globals::SetWaitCursor();
    // Letters, quotes, "%" and "_" are looked for as typed, anywhere in the list.
    const std::optional<RowSet> rows = App::GetData(
        "SELECT Id FROM Relatives WHERE CaseFold(Surname_List) LIKE ? ESCAPE '\\' ORDER BY Id",
        {'%' + Globals::LikeLiteral(Globals::CaseFold(text)) + '%'});
    // Without a result the method leaves before touching RelativeList and DisplayOption, so the
    // list keeps its present mode and rows.
    if (!rows) {
        Globals::ShowMsg("None to Display");
        Globals::SetPointerCursor();
        return;
    }
    RelativeList.clear();
    for (RowSet found = *rows; !found.AfterLastRow(); found.MoveToNextRow())
        RelativeList.append(found.Integer("Id"));
    DisplayOption = Globals::eSelectBy::SurnameSearch;
    AddMatches();
    Globals::SetPointerCursor();
}

void MatchGridContainer::SourceList_Change() { AddMatches(); }

void MatchGridContainer::btnChr_Change() {
    MatchListBox->setFocus();
    DisplayOption = Globals::eSelectBy::ProfileChromosome;
    // The range and the relative are reset before AddMatches, so that values left by an earlier
    // command do not carry over to the new chromosome.
    StartPoint = 0.0;
    EndPoint = 250.0;
    RelativeId = -1;
    AddMatches();
    Main& main = Main::Instance();
    if (main.myPagePanel()->SelectedPanelIndex() == Main::kChromosomesPage) {
        main.ChrMap()->AddMapSegments();
        main.ChrMap()->show();
    }
    MatchListBox->setFocus();
}

void MatchGridContainer::ShowGen_Change() { Main::Instance().ChrMap()->AddMapSegments(); }

CustomCheckBox* MatchGridContainer::Box(CheckBox box) const {
    switch (box) {
        case CheckBox::btnMaternal:
            return btnMaternal;
        case CheckBox::btnPaternal:
            return btnPaternal;
        case CheckBox::btnUnknown:
            return btnUnknown;
        case CheckBox::btnHidden:
            return btnHidden;
        case CheckBox::btncMs:
            return btncMs;
        case CheckBox::btnMaxCMS:
            return btnMaxCMS;
    }
    return btnMaternal;
}

qint64 MatchGridContainer::ChromosomeRow() const { return btnChr->currentIndex(); }

bool MatchGridContainer::SelectChromosomeRow(qint64 row) {
    // ChromosomeRow returns -1 when the box has no selection, and such a row is refused here. With
    // 24 entries, rows 0 to 23 are accepted. Choosing the row that is already current emits no
    // signal, so btnChr_Change does not run then.
    if (row < 0 || row >= btnChr->count()) return false;
    btnChr->setCurrentIndex(int(row));
    return true;
}

bool MatchGridContainer::IsChecked(CheckBox box) const { return Box(box)->isChecked(); }

void MatchGridContainer::SetChecked(CheckBox box, bool ticked) { Box(box)->setChecked(ticked); }
