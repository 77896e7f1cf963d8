/*
 * Lays out the segment page, with the segment list on the left and the chromosome map on the
 * right, and fills both for the current profile. LoadSegmentMap is the centre: page, profile and
 * group name changes lead to it, and it loads the strips one by one, gathers their segments in
 * MapSegments and then fills the two lists. The map controls start hidden and are switched
 * together through m_mapControls. OpenSegmentWindow shows the window for adding or editing one
 * segment.
 */
#include "segments/ui/SegmentContainer.h"

#include <QLabel>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "segments/ui/ChrSegmentContainer.h"
#include "segments/ui/SegmentDetails.h"
#include "ui/CustomBevelButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// The map's frame starts where the left half ends, at 687, and its width of 553 fills the page to
// 1240. The strips start 8 further in, so the widest one ends at 695 + 524 = 1219.
constexpr int kMapLeft = 687;
constexpr int kStripLeft = 695;

// The left edge is the same for all strips, so only top and width are kept. The tops lie 24 apart,
// and 23 has the lowest place, at 538, although it is opened before 22 and 21.
struct StripPlace {
    qint64 chr;
    int top;
    int width;
};

// In the order the strips open, which is the order of the page's strips.
const StripPlace kStrips[] = {
    {1, 10, 524},   {2, 34, 511},   {3, 58, 425},   {4, 82, 409},   {5, 106, 388},  {6, 130, 368},
    {7, 154, 346},  {8, 178, 319},  {9, 202, 307},  {10, 226, 297}, {11, 250, 295}, {12, 274, 291},
    {13, 298, 255}, {14, 322, 239}, {15, 346, 227}, {16, 370, 207}, {17, 394, 187}, {18, 418, 181},
    {19, 442, 153}, {20, 466, 151}, {23, 538, 335}, {22, 514, 127}, {21, 490, 121},
};

void SetFrame(RectangleShape* shape, const QColor& fill) {
    shape->SetFillColor(fill);
    shape->SetBorderWidth(5);
    shape->SetTopLeftColor(QColor(0x40, 0x80, 0x80));
    shape->SetBottomRightColor(QColor(0xAA, 0xD5, 0xD5));
}

CustomCheckBox* TickedBox(const QString& caption, const QString& help, QWidget* parent) {
    auto* box = new CustomCheckBox(caption, parent);
    box->setChecked(true);
    box->SetHelp(help);
    return box;
}

// The relatives' stored names by their case fold, the first spelling of each.
QHash<QString, QString> RelativeNamesByFold() {
    QHash<QString, QString> names;
    // Ordered by Id, so the spelling with the lowest Id is kept: with "Ann Lee" as Id 3 and "ANN
    // LEE" as Id 8, the map holds "Ann Lee".
    App::EachRow("SELECT Relative_Name FROM Relatives WHERE Relative_Name > '' ORDER BY Id", {},
                 [&names](const Statement& row) {
                     const QString name = row.Text(0);
                     const QString folded = Globals::CaseFold(name);
                     if (!names.contains(folded)) names.insert(folded, name);
                 });
    return names;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = Fonts::Georgia();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

SegmentContainer::SegmentContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      Rectangle2(new RectangleShape(this)),
      btnChr(new CustomPopupMenu(this)),
      btnP(TickedBox("Paternal", "Select Paternal Map Segments", this)),
      btnM(TickedBox("Maternal", "Select Maternal Map Segments", this)),
      btnPerm(TickedBox("Permanent", "Display permanent map segments", this)),
      btnTemp(TickedBox("Temporary", "Display temporary map segments", this)),
      ShowGroup(new CustomComboBox(this)),
      SegmentList(new ListBox(this)),
      SegmentMap(new RectangleShape(this)),
      Label8(Heading("Segment Map", this)),
      numGenerations(new CustomPopupMenu(this)),
      Label9(Heading("Group List", this)),
      GroupListBox(new ListBox(this)),
      btnDeleteAll(new CustomBevelButton("Delete All Segments", this)) {
    setObjectName("SegmentPage");
    setFont(Fonts::Georgia());
    BuildLeftHalf();
    BuildRightHalf();
    // The strips come after the right half because later siblings lie on top in Qt, and they must
    // not be covered by the map's frame. SetMapVisible comes last, as it reaches only the controls
    // already in m_mapControls.
    BuildStrips();
    InitResizing();
    SetMapVisible(false);
}

void SegmentContainer::BuildLeftHalf() {
    Rectangle2->setGeometry(0, 0, 687, 570);
    SetFrame(Rectangle2, QColor(0xDA, 0xDA, 0xDA));
    btnChr->setGeometry(10, 8, 67, 22);
    btnP->setGeometry(90, 9, 75, 22);
    btnM->setGeometry(166, 9, 90, 22);
    btnPerm->setGeometry(285, 9, 95, 22);
    btnTemp->setGeometry(380, 9, 95, 22);
    ShowGroup->setGeometry(482, 8, 195, 25);
    ShowGroup->SetRows({"Show All Groups"});
    SegmentList->setGeometry(5, 34, 677, 531);
    SegmentList->SetColumnCount(14);
    SegmentList->SetHeadings({"Group", "* ", "Chr", "Start", "End", "Male MRCA", "Female MRCA",
                              "Side", "isStatic", "isConfirmed", "Color", "Notes", "", ""});
    // One share for each of the 14 columns, 100 in total. Columns with share 0 still count in the
    // numbering, so 2, 3 and 4 below are Chr, Start and End.
    SegmentList->SetColumnShares({20, 0, 7, 7, 7, 28, 31, 0, 0, 0, 0, 0, 0, 0});
    // A group of twenty letters and an ancestor's name of a real tree take a
    // second line rather than losing their end.
    SegmentList->setWordWrap(true);
    SegmentList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SegmentList->setObjectName("SegmentList");
    SegmentList->setToolTip("Click to Edit Segment");
    for (int column : {2, 3, 4}) SegmentList->SetColumnAlignment(column, Qt::AlignRight);
    btnChr_Open();
    ConnectSegmentList();
}

void SegmentContainer::BuildRightHalf() {
    SegmentMap->setGeometry(kMapLeft, 0, 553, 570);
    SetFrame(SegmentMap, Qt::white);
    Label8->setGeometry(1062, 190, 150, 20);
    numGenerations->setGeometry(1062, 214, 150, 22);
    numGenerations_Open();
    Label9->setGeometry(1063, 255, 150, 20);
    GroupListBox->setGeometry(1062, 276, 150, 256);
    GroupListBox->SetColumnCount(2);
    // The group's column is what the list leaves beside the first; a name
    // wider than that takes a second line.
    GroupListBox->SetColumnShares({7, 93});
    GroupListBox->setWordWrap(true);
    GroupListBox->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GroupListBox->SetMultipleSelection(true);
    GroupListBox->setToolTip("Select Group to Display");
    btnDeleteAll->setGeometry(1063, 539, 149, 22);
    ConnectMapMenu(SegmentMap);
    // This replaces the whole list, so BuildStrips, which appends to it, has to run later or its
    // strips would drop out.
    m_mapControls = {SegmentMap, Label8, numGenerations, Label9, GroupListBox, btnDeleteAll};
    ConnectFilters();
}

void SegmentContainer::BuildStrips() {
    for (const StripPlace& place : kStrips) {
        auto* strip = new ChrSegmentContainer(*this, place.chr, place.width, this);
        strip->move(kStripLeft, place.top);
        ConnectMapMenu(strip);
        m_mapControls.append(strip);
    }
}

void SegmentContainer::SetMapVisible(bool visible) {
    for (QWidget* control : m_mapControls) control->setVisible(visible);
}

// isHidden asks whether the frame itself was hidden; isVisible would also be false whenever the
// page is off screen. The frame can speak for the other map controls because SetMapVisible sets
// them together.
bool SegmentContainer::isMapVisible() const { return !SegmentMap->isHidden(); }

void SegmentContainer::OnPageChange() { LoadSegmentMap(); }

void SegmentContainer::OnProfileChange() {
    // LoadSegmentMap skips clearing while FirstTimeThru is set, so the strips are cleared here in
    // every case.
    ClearMap();
    LoadSegmentMap();
}

void SegmentContainer::ShowGroupNameChanges() {
    // Nothing is reloaded while the page is off screen; OnPageChange loads the map afresh.
    if (isVisible()) LoadSegmentMap();
}

void SegmentContainer::ClearMap() {
    for (ChrSegmentContainer* strip : ChrSegmentContainers) strip->ClearMap();
}

void SegmentContainer::LoadSegmentMap() {
    Globals::SetWaitCursor();
    if (!FirstTimeThru) ClearMap();
    if (!MainLink::Current().CurrentProfileId()) {
        Globals::SetPointerCursor();
        return;
    }
    // The strips' segments are appended below, so the old ones must go first: without this,
    // reloading 40 segments would leave 80.
    MapSegments.clear();
    GroupColors.Clear();
    m_shownNames = ShownNames();
    // The names are queried only when Privatize is on; otherwise the lookup is emptied, so none
    // from an earlier load remain.
    m_relativeNames = App::Options.Privatize ? RelativeNamesByFold() : QHash<QString, QString>();
    for (ChrSegmentContainer* strip : ChrSegmentContainers) {
        strip->AddMapSegments();
        MapSegments += strip->MapSegments;
    }
    LoadGroupList();
    LoadSegments();
    FirstTimeThru = false;
    Globals::SetPointerCursor();
}

void SegmentContainer::OpenSegmentWindow(bool adding, const std::shared_ptr<MapSegment>& segment) {
    Globals::ShutDown(App::SegmentWindow);
    SegmentDetails details(*this, float(Main::CurrentResizeRatio()), window());
    // details lives on the stack, so the global pointer may refer to it only within this method
    // and is reset before details is destroyed.
    App::SegmentWindow = &details;
    // Adding wins over a given segment; with neither, the list's current row is loaded.
    if (adding)
        details.AddForm();
    else if (segment)
        details.LoadForm(*segment);
    else
        details.LoadForm(qint64(SegmentList->ListIndex()));
    Globals::ShowWindow(&details);
    App::SegmentWindow = nullptr;
}
