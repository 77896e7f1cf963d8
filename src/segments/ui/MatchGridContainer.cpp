/*
 * Builds a toolbar of filters over a grid of DNA segments, gathers the filter state into one
 * request, and fills and paints the grid from the answer. AddMatches is the hub: page shows,
 * profile changes and writes on other pages lead to it. It hands CurrentRequest to
 * ReadSegmentList, then ShowRows moves colours and rows into place and FinishRebuild scrolls. The
 * paint callbacks read cells back by row and look up bar colours in m_groupColors, so rows and
 * colours are replaced together. ScrollIndex carries a position into the next rebuild, and
 * m_isLoadedWhileShown keeps OnPageChange from loading twice.
 */
#include "segments/ui/MatchGridContainer.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <memory>
#include <utility>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/SegmentListPainting.h"
#include "segments/ui/SegmentMapContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/RectangleShape.h"

namespace {

constexpr int kRowHeight = 20;
// Shares of the list's width in percent; the bar column takes what is left.
// The Group column holds a group name of twenty letters, the Status column
// its longest word, beside the bar.
constexpr int kColumnShares[kSegmentColumnCount] = {5, 17, 3,  15, 3, 5, 5, 5,
                                                    6, 0,  -1, 0,  0, 0, 0, 0};

void Place(QWidget* control, const QRect& place) { control->setGeometry(place); }

CustomCheckBox* MakeBox(CustomCheckBox* box, const QString& name, const QString& help, bool ticked,
                        const QRect& place) {
    box->setObjectName(name);
    box->SetHelp(help);
    box->setChecked(ticked);
    // The box still answers the mouse, but a click leaves the keyboard focus where it was.
    box->setFocusPolicy(Qt::NoFocus);
    Place(box, place);
    return box;
}

}  // namespace

// The child controls get this page as parent, so Qt deletes them with it. Rectangle1 is made first
// because later siblings are stacked above earlier ones; made last, it would cover the toolbar and
// the list. The size matches the fixed coordinates used in BuildToolbar and BuildList.
MatchGridContainer::MatchGridContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      Rectangle1(new RectangleShape(this)),
      Label1(new QLabel("Chr:", this)),
      btncMs(new CustomCheckBox("Hide Min cMs", this)),
      btnMaternal(new CustomCheckBox("Maternal", this)),
      btnPaternal(new CustomCheckBox("Paternal", this)),
      btnUnknown(new CustomCheckBox("Unknown", this)),
      btnHidden(new CustomCheckBox("Hidden", this)),
      btnMaxCMS(new CustomCheckBox("Hide Max cMs", this)),
      SearchBox(new CustomTextField(this)),
      btnSurnamesSearch(new CustomButton(this)),
      SourceList(new CustomPopupMenu(this)),
      ShowGen(new CustomPopupMenu(this)),
      Label2(new QLabel("Show Map Layer", this)),
      btnChr(new CustomPopupMenu(this)),
      MatchListBox(new ListBox(this)) {
    setObjectName("MatchPage");
    setFont(Fonts::Georgia());
    BuildToolbar();
    BuildList();
    ConnectToolbar();
    InitResizing();
}

void MatchGridContainer::BuildToolbar() {
    Place(Rectangle1, {0, 0, 1240, 570});
    Rectangle1->SetFillColor(QColor(0xA5, 0xD6, 0xC6));
    Rectangle1->SetBorderWidth(5);
    Rectangle1->SetTopLeftColor(QColor(0x40, 0x80, 0x80));
    Rectangle1->SetBottomRightColor(QColor(0xAA, 0xD5, 0xD5));
    Place(Label1, {10, 10, 33, 20});
    MakeBox(btncMs, "btncMs", "Hide DNA segments below the minimum cMs set on the Options page",
            false, {690, 10, 110, 20});
    btncMs->setContextMenuPolicy(Qt::CustomContextMenu);
    MakeBox(btnMaternal, "btnMaternal", "Display DNA segments marked as maternal", true,
            {360, 10, 80, 20});
    MakeBox(btnPaternal, "btnPaternal", "Display DNA segments marked as paternal", true,
            {440, 10, 80, 20});
    MakeBox(btnUnknown, "btnUnknown", "Display DNA segments marked as '?'", true,
            {525, 10, 80, 20});
    MakeBox(btnHidden, "btnHidden", "Display DNA segments marked as hidden on the Relatives page",
            true, {610, 10, 75, 20});
    MakeBox(btnMaxCMS, "btnMaxCMS",
            "Hide the DNA segments above the maximum cMs set on the Options page", false,
            {800, 10, 114, 20});
    SearchBox->setObjectName("SearchBox");
    SearchBox->setPlaceholderText("Search");
    SearchBox->SetHelp("Enter name to search across Profiles and press enter");
    Place(SearchBox, {100, 10, 118, 22});
    btnSurnamesSearch->setObjectName("btnSurnamesSearch");
    btnSurnamesSearch->SetCaption("Search Surnames");
    btnSurnamesSearch->setToolTip("Search for Relatives by Surname");
    btnSurnamesSearch->SetTopLeft(QColor(0x40, 0x80, 0x80));
    btnSurnamesSearch->SetBottomRight(QColor(0x2C, 0x58, 0x58));
    Place(btnSurnamesSearch, {225, 9, 125, 22});
    SourceList->setObjectName("SourceList");
    // Row 0 carries code 0, which CurrentRequest also sends when no source is chosen.
    // RefillSources puts the same entry back first after each clear.
    SourceList->addItem("All Sources", qint64(0));
    SourceList->setFocusPolicy(Qt::ClickFocus);
    Place(SourceList, {920, 9, 146, 22});
    ShowGen->setObjectName("ShowGen");
    ShowGen->addItem("All");
    // With "All" at index 0, the index of every other entry equals its generation: "3" stands at
    // index 3.
    for (int generation = 1; generation <= 15; ++generation)
        ShowGen->addItem(QString::number(generation));
    ShowGen->setFocusPolicy(Qt::ClickFocus);
    Place(ShowGen, {1181, 9, 47, 22});
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(Label2, {1068, 10, 110, 20});
    btnChr->setObjectName("btnChr");
    btnChr->setToolTip("Select Chromosome");
    // The order of the entries matters: CurrentRequest takes index + 1 as the chromosome number,
    // so "1" at index 0 gives 1 and "X" at index 22 gives 23.
    for (int chromosome = 1; chromosome <= 22; ++chromosome)
        btnChr->addItem(QString::number(chromosome));
    btnChr->addItem("X");
    Place(btnChr, {45, 9, 50, 22});
    setTabOrder(btnChr, SearchBox);
}

void MatchGridContainer::BuildList() {
    ListBox* list = MatchListBox;
    list->setObjectName("MatchListBox");
    Place(list, {5, 36, 1230, 529});
    list->setFocusPolicy(Qt::ClickFocus);
    list->SetColumnCount(kSegmentColumnCount);
    list->SetHeadings(
        {"Profile", "Relative", "Side", "Group", "Chr", "Start", "End", "cMs", "Status", "",
         QString(17, ' ') + "Graphic of Base Pair Start and End Positions", " ", "", "", "", ""});
    for (const int column : {kSideColumn, kGroupColumn, kStatusColumn})
        list->SetColumnAlignment(column, Qt::AlignHCenter);
    for (const int column : {kChrColumn, kStartColumn, kEndColumn, kCMsColumn})
        list->SetColumnAlignment(column, Qt::AlignRight);
    // Only a share of exactly 0 hides a column; the -1 of the bar column keeps it visible. Hidden
    // columns still hold text that Cell can read, so code may rely on their values.
    for (int column = 0; column < kSegmentColumnCount; ++column)
        list->setColumnHidden(column, kColumnShares[column] == 0);
    list->SetMultipleSelection(true);
    list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The widths that ApplyColumnShares gives are kept, however narrow.
    list->horizontalHeader()->setMinimumSectionSize(1);
    // The bar is always shown so that the room for the columns does not depend on the row count;
    // ApplyColumnShares subtracts its width unconditionally.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setShowGrid(true);
    list->setGridStyle(Qt::DotLine);
    list->SetSortedColumn(kStartColumn);
    list->CellBackgroundPaint = [this](QPainter& painter, const QRect& area, int row, int column) {
        return MatchListBox_CellBackgroundPaint(painter, area, row, column);
    };
    list->CellTextPaint = [this](QPainter& painter, const QRect& area, int row, int column) {
        return MatchListBox_CellTextPaint(painter, area, row, column);
    };
    // This filter hears the list's own resizes; ConnectListEvents installs the one for the
    // viewport. The direct call to ApplyColumnShares gives the columns their first widths without
    // waiting for a resize.
    list->installEventFilter(this);
    ApplyColumnShares();
    ConnectListEvents();
}

// The bar column is never narrower than the longest chromosome's bar at the
// window's ratio: where the shares would make it so, the other columns give way.
void MatchGridContainer::ApplyColumnShares() {
    // The room beside the scroll bar, which is always shown; read from the
    // list's own size, which is new when the list hears of its resize.
    const int width = MatchListBox->contentsRect().width() -
                      MatchListBox->verticalScrollBar()->sizeHint().width();
    int shared = 0;
    // The -1 of the bar column counts as 0 here, so the shares add up to 64, not 63, and the bar
    // column normally gets the other 36 percent.
    for (const int percent : kColumnShares) shared += std::max(0, percent);
    const int bar = SegmentListPainting::BarColumnWidth(Main::Instance().ResizeRatio);
    const int room = std::max(0, width - bar);
    // With a width of 1200 the shares want 768. If the bar needs 500, the room is 700, so the
    // columns give way: the share of 17 becomes 700 * 17 / 64 = 185 instead of 204. If the bar
    // needs 400, the room is 800 and the plain percentages stand.
    const bool giveWay = width * shared / 100 > room;
    int fixed = 0;
    for (int column = 0; column < kSegmentColumnCount; ++column) {
        if (kColumnShares[column] <= 0) continue;
        const int share =
            giveWay ? room * kColumnShares[column] / shared : width * kColumnShares[column] / 100;
        MatchListBox->setColumnWidth(column, share);
        fixed += share;
    }
    // The pixels lost by rounding each share down end up here, so the columns together fill the
    // width. When the width is below the bar's need, the room is 0, the other columns shrink to 0
    // and the bar column takes everything.
    MatchListBox->setColumnWidth(kGraphColumn, std::max(0, width - fixed));
}

// A resize is only observed and goes on to the base class, while a viewport event that
// ListViewportEvent takes stops here and never reaches the list.
bool MatchGridContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MatchListBox && event->type() == QEvent::Resize) ApplyColumnShares();
    if (watched == MatchListBox->viewport() && ListViewportEvent(event)) return true;
    return PageContainer::eventFilter(watched, event);
}

// No current profile is told as -1; AddMatches and the text painting test for a negative id and do
// nothing then.
qint64 MatchGridContainer::CurrentProfileId() const {
    return MainLink::Current().CurrentProfileId().value_or(-1);
}

void MatchGridContainer::OnPageChange() {
    // The notice of a profile change, told as the page was shown, has loaded
    // the list and the strip.
    const bool loaded = std::exchange(m_isLoadedWhileShown, false);
    // RefillSources stands first in the test so that it runs even when the list is already loaded.
    // A loaded list is read again only if the refill changed the chosen source. The exchange above
    // uses the flag up, so the next show loads afresh unless another profile change sets it.
    if (RefillSources() || !loaded) AddMatches();
    SegmentMapContainer* strip = Main::Instance().ChrMap();
    if (!loaded) strip->AddMapSegments();
    strip->show();
}

// Writes made while the page is hidden are skipped by ShowChanges. Dropping the flag makes
// OnPageChange read the list again, so those writes are not missed.
void MatchGridContainer::hideEvent(QHideEvent* event) {
    m_isLoadedWhileShown = false;
    PageContainer::hideEvent(event);
}

// The page's own writes are ignored, as are kinds of change that the list does not display. The
// search reads each row's relative id from its cell and stops at the first one touched;
// allRelatives skips the search altogether.
void MatchGridContainer::ShowChanges(const RecordChanges& changes) {
    const unsigned shown = RecordChanges::Fields | RecordChanges::Segments | RecordChanges::Notes;
    if (changes.writer == this || !(changes.kinds & shown) || !isVisible()) return;
    bool listed = changes.allRelatives;
    for (int row = 0; !listed && row < MatchListBox->RowCount(); ++row)
        listed =
            changes.Touches(Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn)));
    if (listed) AddMatches();
}

void MatchGridContainer::OnProfileChange() {
    // Set before AddMatches, because CurrentRequest reads the mode; a comparison with a segment of
    // the former profile ends here.
    DisplayOption = Globals::eSelectBy::ProfileChromosome;
    // Another profile's list starts at its top, as a new list does.
    ScrollIndex = -1;
    AddMatches();
    Main::Instance().ChrMap()->AddMapSegments();
    m_isLoadedWhileShown = isVisible();
}

void MatchGridContainer::ClearForm() {
    MatchListBox->DeleteAllRows();
    // The colours belong to the listed rows and go with them.
    m_groupColors.clear();
}

void MatchGridContainer::SetGraphHeading() {
    const QString heading =
        App::Options.DisplayNotes
            ? Globals::PadLeft("MRCA Notes", 75)
            : Globals::PadLeft("Graphic of Base Pair Start and End Position", 85);
    // SetHeadings takes the whole set, so the other headings are read back from the model and only
    // the bar column's is replaced.
    QStringList headings;
    for (int column = 0; column < kSegmentColumnCount; ++column)
        headings.append(MatchListBox->Model().Heading(column));
    headings[kGraphColumn] = heading;
    MatchListBox->SetHeadings(headings);
}

void MatchGridContainer::LoadSources() {
    // The refill sends no signals, so the change handler has to be called by hand.
    RefillSources();
    // A hidden page lists its segments when it is next shown.
    if (isVisible()) SourceList_Change();
}

// The choice is found again by name, without regard to case, and falls back to row 0 when the name
// is gone. The result compares codes, not names: a source that kept its name but got another code
// counts as changed, since the list was filtered by the old code.
bool MatchGridContainer::RefillSources() {
    const QString remembered = SourceList->currentText();
    const QVariant code = SourceList->currentData();
    // Without the blocker, clear, addItem and setCurrentIndex would each be able to announce a
    // change of choice while the menu is half filled.
    const QSignalBlocker quiet(SourceList);
    SourceList->clear();
    SourceList->addItem("All Sources", qint64(0));
    int chosen = 0;
    for (const Sources& source : Globals::GetSources()) {
        if (source.SourceCode == 0 || source.Name.compare("Archived", Qt::CaseInsensitive) == 0)
            continue;
        SourceList->addItem(source.Name, source.SourceCode);
        if (source.Name.compare(remembered, Qt::CaseInsensitive) == 0)
            chosen = SourceList->count() - 1;
    }
    SourceList->setCurrentIndex(chosen);
    return SourceList->currentData() != code;
}

// Copies the page's state into one value, so that the reading needs no access to the controls. The
// chromosome comes from the toolbar, while chr, start, end and relativeId describe the reference
// segment and may belong to another chromosome.
SegmentListRequest MatchGridContainer::CurrentRequest() const {
    SegmentListRequest request;
    request.mode = DisplayOption;
    request.profileId = CurrentProfileId();
    request.chromosome = btnChr->currentIndex() + 1;
    request.chr = Chr;
    request.start = StartPoint;
    request.end = EndPoint;
    request.relativeId = RelativeId;
    request.relatives = RelativeList;
    request.searchText = SearchBox->text();
    SegmentToolbar& toolbar = request.toolbar;
    toolbar.maternal = btnMaternal->isChecked();
    toolbar.paternal = btnPaternal->isChecked();
    toolbar.unknown = btnUnknown->isChecked();
    toolbar.hidden = btnHidden->isChecked();
    toolbar.hideMinCMS = btncMs->isChecked();
    toolbar.hideMaxCMS = btnMaxCMS->isChecked();
    toolbar.minCMS = App::Options.HideCMS;
    toolbar.maxCMS = App::Options.HideMaxCMS;
    toolbar.sourceCode =
        SourceList->currentIndex() > 0 ? SourceList->currentData().toLongLong() : 0;
    request.displayNotes = App::Options.DisplayNotes;
    request.now = QDateTime::currentDateTime();
    return request;
}

void MatchGridContainer::ShowThresholds() {
    btncMs->setToolTip(QString("Hide matches under %1 cMs").arg(App::Options.HideCMS));
    btnMaxCMS->setToolTip(QString("Hide matches over %1 cMs").arg(App::Options.HideMaxCMS));
}

// A rebuild during a command is only noted, because the command acts on rows of the list as it
// stands. The early returns come before the wait cursor is set, since only the end of the method
// puts the pointer back.
void MatchGridContainer::AddMatches() {
    if (m_isCommandRunning) {
        m_isRebuildWanted = true;
        return;
    }
    if (!App::AppLoaded || CurrentProfileId() < 0 || btnChr->currentIndex() < 0) return;
    Globals::SetWaitCursor();
    SetGraphHeading();
    ShowThresholds();
    // The found relatives serve the surname search alone; any other mode drops them before the
    // request copies them.
    if (DisplayOption != Globals::eSelectBy::SurnameSearch) RelativeList.clear();
    if (DisplayOption == Globals::eSelectBy::ProfileChromosome)
        MainLink::Current().SetStatus(App::CreditLine());
    SegmentList list = ReadSegmentList(CurrentRequest());
    switch (list.outcome) {
        // The rows, colours and scroll position stay as they were.
        case SegmentList::Outcome::Unchanged:
            break;
        case SegmentList::Outcome::Empty:
            ClearForm();
            break;
        case SegmentList::Outcome::Listed:
            ShowRows(std::move(list));
            break;
    }
    Globals::SetPointerCursor();
}

void MatchGridContainer::FillRows(ListBox& list, SegmentList&& rows) {
    list.DeleteAllRows();
    ListBoxModel& model = list.Model();
    // The row builder shares ownership of the read list, which therefore lives as long as the
    // model keeps the builder. The key is the index in that list, not the place on the screen, so
    // a row finds its own cells wherever it stands.
    auto listed = std::make_shared<const SegmentList>(std::move(rows));
    model.SetRowBuilder([listed](qint64 key) { return listed->Cells(key); });
    for (qsizetype row = 0; row < listed->rows.size(); ++row)
        model.SetRowTag(model.AddKeyedRow(row), listed->rows.at(row).id);
}

// The relative ids, colours and failure flag are taken out before the list is moved into FillRows,
// after which it must not be read. Rows read before a failure are still shown, and the message
// follows them.
void MatchGridContainer::ShowRows(SegmentList&& list) {
    const qint64 shown = Main::Instance().RelativePage()->RelativeId;
    if (shown >= 0) {
        // The last row of the shown relative wins, and 20 rows are added to bring what follows
        // into view. With its last row at 50 the index becomes 70, which FinishRebuild cuts to 59
        // in a list of 60 rows.
        for (qsizetype row = 0; row < list.rows.size(); ++row)
            if (list.RelativeId(row) == shown) ScrollIndex = row + 20;
    }
    m_groupColors = std::move(list.groupColors);
    const bool failedPartWay = list.failedPartWay;
    FillRows(*MatchListBox, std::move(list));
    if (failedPartWay) Globals::ShowMsg("Error:  Soft landing");
    FinishRebuild();
}

void MatchGridContainer::FinishRebuild() {
    MatchListBox->SetSortedColumn(-1);
    MatchListBox->setFocus();
    const int rowCount = MatchListBox->RowCount();
    // An empty list turns any index into -1, which leads to the branch that scrolls to the top.
    if (ScrollIndex >= rowCount) ScrollIndex = rowCount - 1;
    // The rows of the shown relative come into view, but no row is selected:
    // a command acts only on a row that the user chose.
    if (ScrollIndex < 0)
        MatchListBox->ScrollToRow(0, QAbstractItemView::PositionAtTop);
    else
        MatchListBox->ScrollToRow(int(ScrollIndex), QAbstractItemView::EnsureVisible);
}

// Reads the hidden columns too, because the painting helpers judge a cell by its whole row.
QStringList MatchGridContainer::RowCells(int row) const {
    QStringList cells;
    cells.reserve(kSegmentColumnCount);
    for (int column = 0; column < kSegmentColumnCount; ++column)
        cells.append(MatchListBox->Cell(row, column));
    return cells;
}

bool MatchGridContainer::MatchListBox_CellBackgroundPaint(QPainter& painter, const QRect& area,
                                                          int row, int column) {
    if (row < 0 || row >= MatchListBox->RowCount()) return false;
    const QStringList cells = RowCells(row);
    const SegmentListPainting::RowState state{row, MatchListBox->Selected(row),
                                              Main::Instance().RelativePage()->RelativeId,
                                              App::Options.ShowNewDays};
    // The background goes first and the bar over it. When notes are displayed the column holds
    // text, so no bar is drawn.
    painter.fillRect(area, SegmentListPainting::RowBackground(cells, state));
    if (column != kGraphColumn || App::Options.DisplayNotes) return true;
    SegmentListPainting::PaintBar(painter, area, Globals::LeadingNumber(cells.at(kStartColumn)),
                                  Globals::LeadingNumber(cells.at(kEndColumn)),
                                  Main::Instance().ResizeRatio,
                                  m_groupColors.value(cells.at(kGroupColumn), App::GetColor(0)));
    return true;
}

// The profile id is part of the choice of text look, so without a current profile nothing is
// painted here and the result is false.
bool MatchGridContainer::MatchListBox_CellTextPaint(QPainter& painter, const QRect& area, int row,
                                                    int column) {
    const qint64 profileId = CurrentProfileId();
    if (profileId < 0 || row < 0 || row >= MatchListBox->RowCount()) return false;
    const QStringList cells = RowCells(row);
    SegmentListPainting::PaintCellText(painter, area, cells.at(column),
                                       MatchListBox->Model().ColumnAlignment(column),
                                       SegmentListPainting::CellTextLook(cells, column, profileId));
    return true;
}
