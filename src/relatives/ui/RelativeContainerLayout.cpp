// Building the relative page: the header, the tab bar, the side column and
// the five pages of aPagePanel at their design places. Every place is given in
// the page's own coordinates; the pages of aPagePanel start at top 58.

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "ancestors/ui/AhnentafelContainer.h"
#include "app/App.h"
#include "relatives/ui/LinkControl.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/NotesContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/FieldFill.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Pictures.h"
#include "ui/RectangleShape.h"
#include "ui/ScalingPage.h"
#include "ui/TabContainer.h"

namespace {

// Creates the page's controls and puts them at fixed design places. The constructor makes most
// controls without a parent through the Make helpers; the Build methods then give them parent and
// place with Place and draw the framed areas behind them, and only afterwards are the controls
// connected and the resizing started. Stacking follows the order in which children are added, so
// an area must be made before the controls that stand on it.
const QColor kPageFill{0xA5, 0xD6, 0xC6};
const QColor kAreaFill{0xC5, 0xE4, 0xDA};
const QColor kTabPageFill{0x81, 0xC0, 0xC0};
const QColor kListAreaFill{0xEC, 0xEC, 0xEC};
const QColor kAreaTopLeft{0x40, 0x80, 0x80};
const QColor kAreaBottomRight{0xAA, 0xD5, 0xD5};
const QColor kButtonBottomRight{0x2C, 0x58, 0x58};
// Used twice: as the panel's top and as the amount OnTabPage subtracts, so the two cannot drift
// apart. A place with top 75 on the page becomes top 17 on the tab page.
constexpr int kTabPageTop = 58;
// The default height only; lists set to ResizeToContents size their rows by the text instead.
constexpr int kRowHeight = 22;

// A place on a page of aPagePanel, given in page coordinates and moved up to
// the panel's top.
QRect OnTabPage(const QRect& place) { return place.translated(0, -kTabPageTop); }

// Takes its parent at once and so lands above the siblings already there; call it before placing
// what belongs on the area, or the fill covers it.
RectangleShape* MakeArea(QWidget* parent, const QRect& place, const QColor& fill) {
    auto* area = new RectangleShape(parent);
    area->setGeometry(place);
    area->SetBorderWidth(5);
    area->SetTopLeftColor(kAreaTopLeft);
    area->SetBottomRightColor(kAreaBottomRight);
    area->SetFillColor(fill);
    return area;
}

// For fixed headings: the callers here keep no pointer to the label. lblCommon, whose text
// changes, is a member and styled by hand.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place, bool bold = true) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Created without a parent, because the constructor's member list runs before the places are set.
// Place adopts the button later, and from then on its parent deletes it.
CustomButton* MakeButton(const QString& name, const QString& caption, const QString& help) {
    auto* button = new CustomButton;
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft(kAreaTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

// The name is more than a label: the field menus find the database column by it.
CustomTextField* MakeField(const QString& name, const QString& hint, const QString& help) {
    auto* field = new CustomTextField;
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->SetHelp(help);
    field->setFont(Fonts::Georgia());
    FillAsField(field);
    return field;
}

QPlainTextEdit* MakeTextArea(const QString& name) {
    auto* area = new QPlainTextEdit;
    area->setObjectName(name);
    area->setFont(Fonts::Georgia());
    // Tab moves on to the next control instead of entering a tab character.
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FillAsField(area);
    return area;
}

// The number of headings sets the number of columns, so a column without a title, such as a hidden
// one, still needs an empty heading.
ListBox* MakeList(const QString& name, const QStringList& headings) {
    auto* list = new ListBox;
    list->setObjectName(name);
    list->SetColumnCount(int(headings.size()));
    list->SetHeadings(headings);
    list->setFont(Fonts::Georgia());
    list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click gives the list the focus; the Tab key passes it by.
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

// Column widths as shares of the list's width, kept as the list scales: a
// share of 0 hides the column, the last column takes what is left.
void SetShares(ListBox* list, const QList<int>& percents) { list->SetColumnShares(percents); }

CustomPopupMenu* MakePopup(const QString& name, const QString& tooltip) {
    auto* popup = new CustomPopupMenu;
    popup->setObjectName(name);
    popup->setToolTip(tooltip);
    popup->setFont(Fonts::Georgia());
    return popup;
}

TabContainer* MakeTab(const QString& name, const QString& caption, const QString& help) {
    auto* tab = new TabContainer;
    tab->setObjectName(name);
    tab->SetCaption(caption);
    tab->SetHelp(help);
    return tab;
}

// Returns the control in its own type, so a call can be chained, as with setEnabled(false) on the
// buttons. The parent is set before the geometry, which is measured from it; the control placed
// last lies on top of its siblings.
template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place) {
    control->setParent(parent);
    control->setGeometry(place);
    return control;
}

}  // namespace

// Members are built in the order the class declares them, not in the order written here, so
// RelativeList has to be declared before MergeRelatives, which is given the pointer.
// RelativeResearch, AssignMRCAs and AhnentafelPage receive this page before its own body has run
// and placed any control.
RelativeContainer::RelativeContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      btnSearchSelection(MakePopup("btnSearchSelection", "Select Search Field")),
      Search(MakeField("Search", "Search text (Use % for partial match)",
                       "Enter search text (Use % at the front/end for beginning with, ending with "
                       "or contains the search text)")),
      btnSearch(new QPushButton),
      btnStatusSelect(MakePopup("btnStatusSelect", "Current Relative Status")),
      StatusDate(new QLabel("Status Date")),
      btnDeleteRelative(MakeButton("btnDeleteRelative", "Delete Relative",
                                   "Delete relative record and associated data from database")),
      btnGoBack(MakeButton("btnGoBack", "<", "Go Back")),
      btnGoForward(MakeButton("btnGoForward", ">", "Go Forward")),
      btnAdd(MakeButton("btnAdd", "Add", "Add new Relative")),
      btnSave(MakeButton("btnSave", "Save", "Save changes to relative record")),
      btnAbout(MakeTab("btnAbout", "About", "Click to show Relative details and research notes")),
      btnAhnentafel(MakeTab("btnAhnentafel", "Ahnentafel", "Click to show Relative's Ahnentafel")),
      btnCompare(MakeTab("btnCompare", "Family Comparison",
                         "Click to show Relative surnames, ancestors and family locations")),
      btnDNACompare(MakeTab("btnDNACompare", "DNA Comparison",
                            "Click to show Relative's DNA segments, ICWs and triangulations")),
      btnMergePage(MakeTab("btnMergePage", "Merge",
                           "Click to show function to merge two Relative records into one")),
      RelativeName(new QLabel),
      RelativeKey(new QLabel("1")),
      ShowRelativeList(MakePopup("ShowRelativeList", "Select Relative List Criteria")),
      RelativeList(MakeList("RelativeList", {"Select Relative", {}})),
      SourceList(MakeList("SourceList", {"Source", " ", "Key"})),
      aPagePanel(new QStackedWidget),
      Relative_Name(MakeField("Relative_Name", "Relative Name",
                              "Relative's name as it will appear on DNA segments.  This can be "
                              "changed.")),
      Contact(MakeField("Contact", "Contact's Name", "Contact person for this relative")),
      Phone(MakeField("Phone", "Contact's Phone #", "Contact person's phone number")),
      Sex(MakeField("Sex", "Relative's Gender",
                    "Free field to store relative's gender.  Not used anywhere.")),
      Paternal_Haplogroup(
          MakeField("Paternal_Haplogroup", "Paternal Haplogroup",
                    "Free field to store Paternal Haplogroup.  Not used anywhere.")),
      Maternal_Haplogroup(
          MakeField("Maternal_Haplogroup", "Maternal Haplogroup",
                    "Free field to store Maternal Haplogroup.  Not used anywhere.")),
      UserDefined(MakeField("UserDefined", "User defined field", "User defined field")),
      FamilyGroup(new CustomComboBox),
      AncestryDetails(new QLabel),
      Ethnicity(MakeTextArea("Ethnicity")),
      ProfileMRCA(new CustomCheckBox("Profile Specific")),
      Note(MakeTextArea("Note")),
      Links(new LinkControl),
      RelativeResearch(new NotesContainer(*this, nullptr)),
      SurnameList(MakeTextArea("SurnameList")),
      lblCommon(new QLabel("Surnames in Common")),
      CommonSurnameList(MakeList("CommonSurnameList", {"Select Surname"})),
      ConnectionList(MakeList("ConnectionList", {"*", "Select Ancestor", {}})),
      Summary(MakeTextArea("Summary")),
      FamilyLocations(MakeTextArea("FamilyLocations")),
      RelativeAncestorList(MakeList(
          "RelativeAncestorList",
          {"Relative's Ancestor", "Surname", "Born", "Birth Place", "Died", "Death Place"})),
      AssignMRCAs(new MRCAContainer(this)),
      MergeRelatives(new MergeContainer(RelativeList)),
      AhnentafelPage(new AhnentafelContainer(*this, nullptr)) {
    setObjectName("RelativePage");
    setWindowTitle("Relative Detail");
    setFont(Fonts::Georgia());
    SetBackgroundColor(kPageFill);
    // Made before the Build steps, so the background lies beneath the controls they place.
    MakeArea(this, {0, 0, 1240, 570}, kPageFill)->setObjectName("DetailedRecord");
    BuildHeader();
    BuildTabBar();
    BuildSideColumn();
    BuildPagePanel();
    // This and InitResizing run after the Build steps, when the controls have their parents and
    // design places.
    ConnectControls();
    InitResizing();
    AssignMRCAs->SelectBy = MRCAContainer::HideList;
}

void RelativeContainer::BuildHeader() {
    Place(btnSearchSelection, this, {11, 9, 186, 22});
    Place(Search, this, {203, 11, 240, 20});
    Place(btnSearch, this, {446, 6, 27, 27});
    btnSearch->setObjectName("btnSearch");
    QPixmap glass(20, 20);
    // A new pixmap holds undefined pixels, so it is cleared before the glass is painted.
    glass.fill(Qt::transparent);
    QPainter painter(&glass);
    Pictures::PaintSearch(painter, glass.rect());
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    btnSearch->setIcon(QIcon(glass));
    btnSearch->setToolTip("Find all Relatives that contain Search Text");
    // Clicking the button leaves the focus where it was, in the search text for example.
    btnSearch->setFocusPolicy(Qt::NoFocus);
    Place(btnStatusSelect, this, {478, 9, 154, 22});
    Place(StatusDate, this, {635, 11, 108, 20});
    StatusDate->setObjectName("StatusDate");
    StatusDate->setToolTip("Status Date");
    StatusDate->setAlignment(Qt::AlignCenter);
    Place(btnDeleteRelative, this, {746, 9, 120, 22})->setEnabled(false);
    Place(btnGoBack, this, {870, 9, 25, 22});
    Place(btnGoForward, this, {895, 9, 25, 22});
    Place(btnAdd, this, {924, 9, 46, 22});
    // Enabled by the main window's timer once there is something to save.
    Place(btnSave, this, {974, 9, 46, 22})->setEnabled(false);
    Place(RelativeName, this, {622, 34, 340, 22});
    RelativeName->setObjectName("RelativeName");
    RelativeName->setAlignment(Qt::AlignCenter);
    QFont bold = Fonts::Georgia();
    bold.setBold(true);
    RelativeName->setFont(bold);
    QPalette maroon = RelativeName->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    RelativeName->setPalette(maroon);
}

void RelativeContainer::BuildTabBar() {
    // The tabs end at 35 + 25 = 60, two pixels below the panel's top at 58; the panel is placed
    // later and so lies over that edge.
    Place(btnAbout, this, {5, 35, 70, 25});
    Place(btnAhnentafel, this, {75, 35, 140, 25});
    Place(btnCompare, this, {210, 35, 160, 25});
    Place(btnDNACompare, this, {370, 35, 150, 25});
    Place(btnMergePage, this, {520, 35, 100, 25});
    Place(RelativeKey, this, {965, 34, 55, 22});
    RelativeKey->setObjectName("RelativeKey");
    RelativeKey->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RelativeKey->setFont(Fonts::Calibri());
    RelativeKey->setEnabled(false);
    QPalette grey = RelativeKey->palette();
    // setColor without a color group covers the disabled group too, so the label keeps this grey
    // although it is disabled.
    grey.setColor(QPalette::WindowText, QColor(0x51, 0x51, 0x51));
    RelativeKey->setPalette(grey);
}

void RelativeContainer::BuildSideColumn() {
    MakeArea(this, {1025, 0, 216, 412}, kAreaFill)->setObjectName("Rectangle24");
    Place(ShowRelativeList, this, {1030, 5, 206, 25});
    Place(RelativeList, this, {1030, 32, 206, 380});
    RelativeList->setToolTip("Right click for menu ");
    RelativeList->SetMultipleSelection(true);
    // Fixed sections cannot be dragged, so the user cannot upset the shares set next.
    RelativeList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SetShares(RelativeList, {100, 0});
    MakeArea(this, {1024, 413, 216, 157}, kPageFill)->setObjectName("Rectangle25");
    Place(SourceList, this, {1030, 418, 206, 147});
    SourceList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sorted Source column's heading has room beside its sort arrow.
    SetShares(SourceList, {31, 0});
    // A key longer than its column (a MyHeritage key is 38 characters) goes on
    // over further lines.
    SourceList->setWordWrap(true);
    // Word wrap alone breaks at word ends, which a long key may not have, so breaks inside it are
    // allowed too.
    SourceList->WrapAnywhere = true;
    // Overrides the default height from MakeList, so a wrapped key's row grows with its lines.
    SourceList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void RelativeContainer::BuildPagePanel() {
    Place(aPagePanel, this, {0, kTabPageTop, 1020, 513});
    aPagePanel->setObjectName("aPagePanel");
    // Made without a parent; addWidget below passes both pages to the panel, which then owns them.
    auto* about = new ScalingPage;
    auto* family = new ScalingPage;
    BuildAboutPage(about);
    BuildFamilyComparisonPage(family);
    // The order fixes the page indexes: about 0, family 1, MRCAs 2, merge 3, Ahnentafel 4.
    // kAboutTab and whatever else selects a page by index has to agree with it. The casts give the
    // list one common type.
    for (QWidget* page : {static_cast<QWidget*>(about), static_cast<QWidget*>(family),
                          static_cast<QWidget*>(AssignMRCAs), static_cast<QWidget*>(MergeRelatives),
                          static_cast<QWidget*>(AhnentafelPage)})
        aPagePanel->addWidget(page);
    about->InitResizing();
    family->InitResizing();
    aPagePanel->setCurrentIndex(kAboutTab);
    // A disabled panel disables the controls on its pages with it, so none can be edited until it
    // is enabled.
    aPagePanel->setEnabled(false);
}

void RelativeContainer::BuildAboutPage(QWidget* page) {
    // The page gets the panel's design size first, 1020 by 513, since the places below are meant
    // for it.
    page->resize(1020, 513);
    MakeArea(page, OnTabPage({0, 58, 1020, 512}), kTabPageFill)->setObjectName("BoxAbout");
    MakeArea(page, OnTabPage({12, 68, 235, 210}), kAreaFill)->setObjectName("Rectangle11");
    MakeLabel(page, "Relative", OnTabPage({22, 75, 215, 20}));
    // Seven rows of 22: the tops run from 96 to 96 + 6 * 22 = 228, the last field ends at 248 and
    // the family group starts at 250. Another field here would run into it.
    int top = 96;
    for (CustomTextField* field : {Relative_Name, Contact, Phone, Sex, Paternal_Haplogroup,
                                   Maternal_Haplogroup, UserDefined}) {
        Place(field, page, OnTabPage({22, top, 215, 20}));
        top += 22;
    }
    Place(FamilyGroup, page, OnTabPage({22, 250, 215, 22}));
    FamilyGroup->setObjectName("FamilyGroup");
    FamilyGroup->setFont(Fonts::Georgia());
    FamilyGroup->setFocusPolicy(Qt::ClickFocus);
    MakeArea(page, OnTabPage({254, 68, 252, 210}), kAreaFill)->setObjectName("Rectangle16");
    MakeLabel(page, "DNA Summary", OnTabPage({262, 75, 236, 20}));
    Place(AncestryDetails, page, OnTabPage({262, 98, 236, 80}));
    AncestryDetails->setObjectName("AncestryDetails");
    AncestryDetails->setAlignment(Qt::AlignCenter);
    AncestryDetails->setWordWrap(true);
    // Covers the lower part of the summary area, as both end at 278; the details above it end at
    // 98 + 80 = 178, short of its top at 182.
    MakeArea(page, OnTabPage({254, 182, 252, 96}), kAreaFill)->setObjectName("Rectangle15");
    Place(Ethnicity, page, OnTabPage({259, 187, 242, 86}));
    RectangleShape* noteArea = MakeArea(page, OnTabPage({13, 290, 494, 113}), kAreaFill);
    noteArea->setObjectName("Rectangle14");
    noteArea->SetBottomRightColor(QColor(0x96, 0xCB, 0xCB));
    Place(ProfileMRCA, page, OnTabPage({21, 298, 151, 20}));
    ProfileMRCA->setObjectName("ProfileMRCA");
    ProfileMRCA->setToolTip("Check here to make MRCA note Profile specific");
    ProfileMRCA->SetHelp("Check here to make MRCA note Profile specific");
    ProfileMRCA->setFocusPolicy(Qt::ClickFocus);
    MakeLabel(page, "MRCA Note", OnTabPage({142, 299, 214, 20}));
    Place(Note, page, OnTabPage({22, 319, 476, 76}));
    Note->setFocusPolicy(Qt::ClickFocus);
    Place(Links, page, OnTabPage({12, 406, 495, 155}));
    // The notes take the right half: 519 + 497 = 1016, inside the page's 1020, while the links
    // beside them end at 12 + 495 = 507.
    Place(RelativeResearch, page, OnTabPage({519, 58, 497, 500}));
}

void RelativeContainer::BuildFamilyComparisonPage(QWidget* page) {
    page->resize(1020, 513);
    MakeArea(page, OnTabPage({0, 58, 1020, 513}), kTabPageFill)->setObjectName("BoxFamilyCompare");
    MakeArea(page, OnTabPage({11, 70, 225, 233}), kListAreaFill);
    MakeLabel(page, "Surnames", OnTabPage({21, 77, 206, 20}));
    Place(SurnameList, page, OnTabPage({21, 98, 206, 198}));
    MakeArea(page, OnTabPage({239, 70, 180, 235}), kListAreaFill);
    // Given the look of MakeLabel by hand, because it is a member: the menu of the common surnames
    // changes its text to name the side listed.
    Place(lblCommon, page, OnTabPage({239, 77, 180, 20}));
    lblCommon->setObjectName("lblCommon");
    lblCommon->setAlignment(Qt::AlignCenter);
    QFont bold = Fonts::Georgia();
    bold.setBold(true);
    lblCommon->setFont(bold);
    Place(CommonSurnameList, page, OnTabPage({249, 98, 161, 198}));
    CommonSurnameList->setToolTip("Select surname to view possible connections");
    MakeArea(page, OnTabPage({422, 70, 222, 235}), kListAreaFill);
    MakeLabel(page, "Possible Connections", OnTabPage({442, 78, 184, 20}));
    Place(ConnectionList, page, OnTabPage({431, 98, 204, 198}));
    ConnectionList->setToolTip("Select an ancestor to view their data");
    // The side column gets share 0 and is hidden; its value still colors the row's text.
    SetShares(ConnectionList, {15, 85, 0});
    MakeArea(page, OnTabPage({647, 70, 373, 235}), kListAreaFill);
    MakeLabel(page, "Ancestor Details", OnTabPage({652, 75, 360, 20}));
    Place(Summary, page, OnTabPage({652, 96, 362, 201}));
    // Filled from the selected connection; it takes neither typing nor focus.
    Summary->setReadOnly(true);
    Summary->setFocusPolicy(Qt::NoFocus);
    MakeArea(page, OnTabPage({11, 308, 225, 253}), kListAreaFill);
    MakeLabel(page, "Family Locations", OnTabPage({21, 315, 206, 20}));
    Place(FamilyLocations, page, OnTabPage({21, 336, 206, 216}));
    MakeArea(page, OnTabPage({239, 308, 773, 253}), kListAreaFill);
    Place(RelativeAncestorList, page, OnTabPage({244, 313, 762, 243}));
    // The shares add up to 71, so Death Place gets the remaining 29. Surname is hidden, but
    // CommonSurnameList_Change still reads it to find the row to scroll to.
    SetShares(RelativeAncestorList, {30, 0, 7, 27, 7});
    // The ancestors' names and places take a second line rather than losing their end.
    RelativeAncestorList->setWordWrap(true);
    RelativeAncestorList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}
