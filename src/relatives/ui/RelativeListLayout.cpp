// Building the relative list page: the background, the page panel with the
// list and its popups on sub-page 0 and the analysis panels on sub-pages 1 to
// 3, at their design places in the page's coordinates.

#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/GroupCompareContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "common/RelativeStatus.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/FieldFill.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Pictures.h"
#include "ui/RectangleShape.h"

namespace {

// The fill and the two border colours belong to the page background. The top left border colour is
// used again for the Advanced Search button, with a darker bottom right of its own.
const QColor kPageFill{0xA5, 0xD6, 0xC6};
const QColor kBorderTopLeft{0x40, 0x80, 0x80};
const QColor kBorderBottomRight{0xAA, 0xD5, 0xD5};
const QColor kButtonBottomRight{0x2C, 0x58, 0x58};
// The page panel's offset within the page.
constexpr QPoint kPanelOrigin{5, 5};
// Column widths in percent of the list; the note column takes the rest.
// The relationship column holds "3rd Cousin 1x Removed" whole.
const QList<int> kColumnShares = {17, 3, 12, 0, 13, 5, 5, 7, 7, 2, 29, 0, 0, 0, 0, 0};

// A sub-page of rlistPanel whose contents scale with it.
class SubPage : public PageContainer {
  public:
    // The size is the page's 1240 by 570 less the panel's offset of 5 on each side. The sub-page
    // starts without a parent because the stacked widget adopts it when it is added. The using
    // declaration makes InitResizing callable from BuildControls.
    SubPage() : PageContainer(nullptr, {1230, 560}) {}
    using PageContainer::InitResizing;
};

// The first row is a heading at index 0, so real choices start at index 1, and the change handlers
// rely on that.
CustomPopupMenu* MakePopup(const QString& name, const QString& firstRow) {
    auto* popup = new CustomPopupMenu;
    popup->setObjectName(name);
    popup->setFont(Fonts::Georgia());
    popup->addItem(firstRow);
    popup->SetConsumesWheel(true);
    return popup;
}

// Places are written in the page's coordinates, while the controls live inside the panel, so the
// panel's offset is taken off: the search button given at 1053, 13 ends up at 1048, 8. The control
// is returned with its own type, so that a call such as hide can follow.
template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place) {
    control->setParent(parent);
    control->setGeometry(place.translated(-kPanelOrigin));
    return control;
}

}  // namespace

// The initialisers only create the controls, without parents; BuildControls then puts them into
// the widget tree, which takes over their ownership.
RelativeListContainer::RelativeListContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      rlistPanel(new QStackedWidget),
      btnSearch(new QPushButton),
      btnSelectGroup(MakePopup("btnSelectGroup", "Select Group")),
      btnSelectSide(MakePopup("btnSelectSide", "Select Side")),
      btnStatusSelect(MakePopup("btnStatusSelect", "Select Status")),
      Search(new CustomTextField),
      SourceList(MakePopup("SourceList", "Select Source")),
      RelativeListBox(new ListBox),
      btnAdvancedSearch(new CustomButton),
      SurnameAnalysis(new SurnameAnalysisContainer),
      btnSearchSelection(MakePopup("btnSearchSelection", "Search Names")),
      GroupAnalysis(new GroupAnalysisContainer),
      GroupCompare(new GroupCompareContainer) {
    setObjectName("DetailedList");
    BuildControls();
    RelativeListBox_Open();
    btnStatusSelect_Open();
    btnSelectSide_Open();
    btnSearchSelection_Open();
    // Connected only after the popups have their rows and starting choice, so that filling them
    // does not run the change handlers.
    ConnectControls();
    // Comes last, when the controls stand at their design places.
    InitResizing();
}

void RelativeListContainer::BuildControls() {
    // Created before the panel gets its parent, so it lies underneath the panel. Its border of 5
    // is the strip the panel leaves free on each side.
    auto* background = new RectangleShape(this);
    background->setObjectName("Rectangle1");
    background->setGeometry(0, 0, 1240, 570);
    background->SetFillColor(kPageFill);
    background->SetBorderWidth(5);
    background->SetTopLeftColor(kBorderTopLeft);
    background->SetBottomRightColor(kBorderBottomRight);
    rlistPanel->setParent(this);
    rlistPanel->setObjectName("rlistPanel");
    rlistPanel->setGeometry({kPanelOrigin, QSize(1230, 560)});

    // Held by a local pointer only until the loop at the end adds it to the panel, which then owns
    // it.
    auto* list = new SubPage;
    Place(btnSearch, list, {1053, 13, 27, 27});
    btnSearch->setObjectName("btnSearch");
    btnSearch->setIcon(Pictures::SearchIcon());
    // A click on the button leaves the keyboard focus where it was, for instance in the search
    // field.
    btnSearch->setFocusPolicy(Qt::NoFocus);
    btnSearch->setToolTip("Find all Relatives that contain Search Text");
    Place(btnSelectGroup, list, {429, 14, 161, 22});
    // The side and status popups start hidden, while their places in the row of controls stay
    // reserved.
    Place(btnSelectSide, list, {328, 14, 96, 22})->hide();
    Place(btnStatusSelect, list, {198, 14, 125, 22})->hide();
    Place(Search, list, {809, 15, 240, 22});
    Search->setObjectName("Search");
    Search->setFont(Fonts::Georgia());
    Search->setPlaceholderText("Search text (Use % for partial match)");
    Search->SetHelp(
        "Enter search text (Use % at the front/end for beginning with, ending with or contains "
        "the search text)");
    FillAsField(Search);
    for (const QRect& place : {QRect(189, 13, 4, 25), QRect(600, 13, 4, 25)}) {
        auto* separator = new QFrame;
        separator->setFrameShape(QFrame::VLine);
        Place(separator, list, place);
    }
    Place(SourceList, list, {15, 14, 169, 22});
    // In the panel's coordinates the list starts at 5, 35 and ends at 1225, 555, which leaves a
    // margin of 5 at the right and the bottom.
    Place(RelativeListBox, list, {10, 40, 1220, 520});
    Place(btnAdvancedSearch, list, {1086, 14, 141, 22});
    btnAdvancedSearch->setObjectName("btnAdvancedSearch");
    btnAdvancedSearch->SetCaption("Advanced Search");
    btnAdvancedSearch->setToolTip("Click here to open advanced search window");
    btnAdvancedSearch->SetTopLeft(kBorderTopLeft);
    btnAdvancedSearch->SetBottomRight(kButtonBottomRight);
    Place(btnSearchSelection, list, {600, 14, 203, 22});
    btnSearchSelection->setToolTip("Select Type of Search");
    // Called once the children have their geometry; a control placed after this would miss it.
    list->InitResizing();
    // The order here fixes the sub-page numbers: 0 is the list, 1 the group analysis, 2 the
    // surname analysis and 3 the group comparison. Code that switches by number depends on it.
    for (QWidget* page :
         std::initializer_list<QWidget*>{list, GroupAnalysis, SurnameAnalysis, GroupCompare})
        rlistPanel->addWidget(page);
    rlistPanel->setCurrentIndex(0);
}

void RelativeListContainer::RelativeListBox_Open() {
    ListBox* list = RelativeListBox;
    list->setObjectName("RelativeListBox");
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(RelativeList::kColumnCount);
    // Headings are given for the first eleven columns, the fourth of them blank. The order must
    // match the column constants.
    list->SetHeadings({"Relative", "Side", "Family Group", "", "Relationship", "cMs", "Segs",
                       "Status", "Date", "*", "MRCA Note"});
    list->SetMultipleSelection(true);
    // The view never starts an edit by itself; RelativeListBox_CellClick opens the editor, after
    // it has kept the old text for a failed store.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->verticalHeader()->setDefaultSectionSize(20);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setDragEnabled(false);
    using namespace RelativeList;
    for (const int column : {kSide, kFamilyGroup, kMaternalHaplogroup, kRelationship, kSegments,
                             kStatus, kStatusDate, kSpecificNote})
        list->SetColumnAlignment(column, Qt::AlignHCenter);
    list->SetColumnAlignment(kSharedCM, Qt::AlignRight);
    // These are the same five columns for which a click opens an editor, so the two lists should
    // change together.
    for (const int column : {kSide, kFamilyGroup, kMaternalHaplogroup, kRelationship, kMRCANote})
        list->SetColumnEditable(column, true);
    list->SetColumnMultiLine(kMRCANote, true);
    list->SetColumnCheckBox(kSpecificNote, true);
    // The shares before the note column add up to 71, which leaves it 29 of 100. The column with
    // the blank heading and the five after the note have a share of 0.
    list->SetColumnShares(kColumnShares);
    // The relatives with the highest shared cMs come first.
    list->SetSortedColumn(kSharedCM, Qt::DescendingOrder);
}

void RelativeListContainer::btnStatusSelect_Open() {
    btnStatusSelect->clear();
    btnStatusSelect->addItem("Select Status");
    // The loop has no upper limit of its own and ends at the first code named "None", so the
    // status codes must run from 0 without a gap. Code 0 lands at index 1, which makes a status
    // code the popup index less 1.
    for (qint64 code = 0;; ++code) {
        const QString name = Globals::ToStatusName(code);
        if (name.compare("None", Qt::CaseInsensitive) == 0) break;
        btnStatusSelect->addItem(name);
    }
    btnStatusSelect->setCurrentIndex(0);
}

void RelativeListContainer::btnSelectSide_Open() {
    btnSelectSide->clear();
    // The heading takes index 0, so the sides run from M at 1 to PGM at 8.
    btnSelectSide->addItems({"Select Side", "M", "P", "B", "?", "MGF", "MGM", "PGF", "PGM"});
    btnSelectSide->setCurrentIndex(0);
}
