/*
 * Lets the user pick a group, lists its relatives of status "MRCA" and hands the selected ones to
 * ResearchProfileBuilder, which adds their segments to the profile in ProfileId. The constructor
 * builds the controls, fills the group popup and only then connects the signals. Choosing a group
 * reads its relatives in one query and fills the list, whose row tags carry the relatives' Ids.
 * The context menu works from those tags, either opening a relative's page or starting the copy.
 * SetProfile has to be called before segments are added, since ProfileId starts at -1.
 */
#include "profiles/ui/ResearchProfile.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Dates.h"
#include "common/Groups.h"
#include "common/MRCANotes.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/RelativeStatus.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "profiles/ResearchProfileBuilder.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/Canvas.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/Pictures.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// The rectangles given to the controls below are measured in this design size, which is also
// passed to the resizer and to PlaceWindow.
constexpr int kDesignWidth = 1000;
constexpr int kDesignHeight = 570;
// Stands at index 0 of the group popup, so real groups start at index 1.
const QString kNoGroup = "Select Group";
// The menu captions are also the commands: the chosen text is compared with these constants, so
// menu and handler must share them.
const QString kOpenRelative = "Open the Relative's page";
const QString kAddSegments = "Add Selected Relative Segments to Research Profile";

const QStringList kSteps = {
    "To setup a Research Profile:",
    "",
    "1.  On the profile page, create a new profile with no profile keys",
    "2.  On the ancestors page, load a gedcom for the new profile",
    "3.  On this page, select the MRCA group associated with the new profile",
    "4.  Select the Relatives whose ICW DNA segments are to be included in the new profile",
    "5.  Right click and select option 'Add Selected Relative Segments to Research Profile'",
    "6.  Repeat for another MRCA group, if desired",
    "",
    "To remove a Research Profile, just delete it on the Profile page.",
};

// Gives the control back with its own type, so that creating and placing it fit into one member
// initializer. The parent owns the control from here on and deletes it.
template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place, const QString& name) {
    control->setParent(parent);
    control->setGeometry(place);
    control->setObjectName(name);
    return control;
}

RectangleShape* Background(QWidget* parent) {
    auto* frame =
        Place(new RectangleShape, parent, {0, 0, kDesignWidth, kDesignHeight}, "Rectangle16");
    frame->SetFillColor({193, 227, 217});
    frame->SetBorderWidth(5);
    frame->SetTopLeftColor({64, 128, 128});
    frame->SetBottomRightColor({170, 213, 213});
    return frame;
}

// The bold flag selects the whole style: true gives an upright caption centred vertically, false
// gives italic text that starts at the top, as the several lines of steps need.
QLabel* Label(QWidget* parent, const QRect& place, const QString& name, const QString& text,
              bool bold) {
    auto* label = Place(new QLabel(text), parent, place, name);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    font.setItalic(!bold);
    label->setFont(font);
    label->setAlignment(bold ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop);
    return label;
}

CustomPopupMenu* GroupPopup(QWidget* parent) {
    auto* popup = Place(new CustomPopupMenu, parent, {734, 12, 161, 22}, "btnSelectGroup");
    popup->setFont(Fonts::Georgia());
    popup->SetConsumesWheel(true);
    // Replaced when LoadGroups clears the popup, still within the constructor.
    popup->addItem("Select Group to Add");
    return popup;
}

CustomButton* CloseButton(QWidget* parent) {
    auto* button = Place(new CustomButton, parent, {907, 12, 81, 22}, "btnCancel");
    button->SetCaption("Close");
    button->SetTopLeft({64, 128, 128});
    button->SetBottomRight({44, 88, 88});
    return button;
}

ListBox* RelativeList(QWidget* parent) {
    auto* list = Place(new ListBox, parent, {5, 211, 990, 351}, "RelativeListBox");
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(4);
    list->SetHeadings({"Relative", "Status", "Date", "MRCA Note"});
    // One share for each heading, in the order of the Column enum; together they make 100.
    list->SetColumnShares({20, 7, 10, 63});
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->setDefaultSectionSize(20);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->SetMultipleSelection(true);
    return list;
}

struct ListedRelative {
    QString name;
    qint64 status = 0;
    QString statusDate;
    QString note;
};

// The stored relatives among the Ids, read by one query.
QHash<qint64, ListedRelative> ReadRelatives(const QVector<qint64>& ids) {
    QHash<qint64, ListedRelative> relatives;
    // No database and no Ids both give an empty hash, so the caller needs no check of its own.
    if (!Globals::DatabaseReady() || ids.isEmpty()) return relatives;
    try {
        // InList is given just the column name, so the Ids reach the query through this object; it
        // has to stay in scope until the rows are read.
        const ListedIds listed(*App::db, ids);
        Statement rows(*App::db,
                       "SELECT Id, Relative_Name, Status, Status_Date, Short_Note FROM Relatives "
                       "WHERE " +
                           ListedIds::InList("Id"));
        while (rows.Step())
            relatives.insert(rows.Integer(0),
                             {rows.Text(1), rows.Integer(2), rows.Text(3), rows.Text(4)});
    } catch (const DatabaseError& error) {
        // The error is reported here and the rows read up to then are still returned.
        Globals::myDatabaseException("ResearchProfile", error, false);
    }
    return relatives;
}

}  // namespace

// Members are initialized in the order of their declaration. Rectangle16 comes first, so the
// background lies beneath the controls that get their parent after it.
ResearchProfile::ResearchProfile(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Rectangle16(Background(this)),
      Canvas1(
          Place(new Canvas(&Pictures::PaintResearchProfile), this, {5, 5, 391, 205}, "Canvas1")),
      ProfileName1(Label(this, {408, 12, 129, 25}, "ProfileName1", "Research Profile: ", true)),
      ProfileName(Label(this, {541, 12, 181, 25}, "ProfileName", "Profile Name", true)),
      btnSelectGroup(GroupPopup(this)),
      btnCancel(CloseButton(this)),
      Steps(Label(this, {416, 40, 572, 150}, "Steps", kSteps.join('\n'), false)),
      RelativeListBox(RelativeList(this)) {
    setObjectName("ResearchProfile");
    setWindowTitle("Add DNA Segments to a Research Profile");
    setMinimumSize(64, 64);
    resize(kDesignWidth, kDesignHeight);
    RelativeListBox_Open();
    Event_Open();
    // Connected last, so that filling the popup during construction cannot start the change
    // handler.
    ConnectControls();
    Globals::PlaceWindow(this, 1.0, {kDesignWidth, kDesignHeight});
}

void ResearchProfile::ConnectControls() {
    connect(btnSelectGroup, &QComboBox::currentIndexChanged, this,
            &ResearchProfile::btnSelectGroup_Change);
    connect(btnCancel, &CustomButton::MouseUp, this, &ResearchProfile::btnCancel_MouseUp);
    // For a scroll area the signal gives the position in viewport coordinates, hence the viewport,
    // not the list, maps it to the screen.
    connect(RelativeListBox, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(RelativeListBox, RelativeListBox_ConstructContextualMenu(at),
                                 RelativeListBox->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) RelativeListBox_ContextualMenuAction(chosen);
    });
}

void ResearchProfile::Event_Open() {
    // Init runs while the controls still have their design places and the window its design size;
    // resizeEvent then scales from there.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    LoadGroups();
}

void ResearchProfile::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ResizeMyControls1.SizAll(this);
}

void ResearchProfile::RelativeListBox_Open() {
    RelativeListBox->SetColumnAlignment(colStatus, Qt::AlignLeft | Qt::AlignVCenter);
    RelativeListBox->SetColumnAlignment(colDate, Qt::AlignCenter);
    RelativeListBox->SetColumnAlignment(colNote, Qt::AlignLeft | Qt::AlignVCenter);
    RelativeListBox->SetSortedColumn(colRelative);
}

void ResearchProfile::SetProfile(qint64 profileId) {
    ProfileId = profileId;
    // Only the label is privatized; the copy goes by the Id.
    ProfileName->setText(Globals::ToPrivitizedName(Globals::ToProfileName(profileId)));
}

void ResearchProfile::LoadGroups() {
    // Clearing and refilling change the current index, which would otherwise run
    // btnSelectGroup_Change for each step.
    const QSignalBlocker quiet(btnSelectGroup);
    btnSelectGroup->clear();
    btnSelectGroup->addItem(kNoGroup);
    btnSelectGroup->setCurrentIndex(0);
    std::optional<RowSet> groups = App::GetData("SELECT * FROM GroupNames ORDER BY GroupName");
    // A query without a result leaves just the prompt in the popup.
    for (; groups && !groups->AfterLastRow(); groups->MoveToNextRow())
        btnSelectGroup->addItem(groups->Text("GroupName"));
}

void ResearchProfile::btnSelectGroup_Change() {
    // Index 0 is the prompt and -1 means no entry; for both, the list keeps its rows.
    if (!App::AppLoaded || !Globals::CurrentProfileId() || btnSelectGroup->currentIndex() < 1)
        return;
    Globals::SetWaitCursor();
    const QVector<qint64> ids = Globals::GetGroupRelatives(btnSelectGroup->currentText());
    const QHash<qint64, ListedRelative> relatives = ReadRelatives(ids);
    RelativeListBox->DeleteAllRows();
    // The hash has no fixed order, so the group's own Ids lead the loop. Ids without a stored
    // relative are skipped, as are those of another status: of 5 Ids with 4 stored and 2 of them
    // "MRCA", 2 rows are added.
    for (const qint64 id : ids) {
        const auto relative = relatives.constFind(id);
        if (relative == relatives.cend()) continue;
        const QString status = Globals::ToStatusName(relative->status);
        if (status != "MRCA") continue;
        const int row = RelativeListBox->AddRow({Globals::ToPrivitizedName(relative->name), status,
                                                 Globals::ToYYYYMMDD(relative->statusDate),
                                                 MRCANotes::Shown(relative->note)});
        // The tag ties the row to its relative, since the shown name may be privatized and Sort
        // moves the rows.
        RelativeListBox->SetRowTag(row, id);
    }
    RelativeListBox->Sort();
    Globals::SetPointerCursor();
}

void ResearchProfile::btnCancel_MouseUp(int, int) { close(); }

QStringList ResearchProfile::RelativeListBox_ConstructContextualMenu(const QPoint& at) const {
    // The menu has entries only when a row is selected and the pointer is over a row, not over the
    // empty space below the last one.
    if (RelativeListBox->ListIndex() < 0 || RelativeListBox->rowAt(at.y()) < 0) return {};
    return {kOpenRelative, "-", kAddSegments};
}

bool ResearchProfile::RelativeListBox_ContextualMenuAction(const QString& item) {
    const int selected = RelativeListBox->ListIndex();
    if (selected < 0 || !Globals::CurrentProfileId()) return false;
    if (item == kOpenRelative) {
        // The window closes only if the page reports the relative as loaded. The command counts as
        // handled either way.
        if (Main::Instance().RelativePage()->LoadRelativeRecord(
                RelativeListBox->RowTag(selected).toLongLong(), -1))
            close();
        return true;
    }
    if (item == kAddSegments) {
        AddSelectedSegments();
        return true;
    }
    return false;
}

// The relatives and the group are taken before the first one is copied.
void ResearchProfile::AddSelectedSegments() {
    Globals::SetWaitCursor();
    const QVector<qint64> ids = RelativeListBox->SelectedIds();
    // On false the wait cursor is taken back and no success message appears.
    if (!AddSegments(ids, btnSelectGroup->currentText())) {
        Globals::SetPointerCursor();
        return;
    }
    Globals::ShowMsg("Data added to research profile");
}

bool ResearchProfile::AddSegments(const QVector<qint64>& relativeIds, const QString& groupName) {
    // Each call gets a new builder for the current ProfileId, so nothing is carried over from an
    // earlier copy.
    return ResearchProfileBuilder(ProfileId).AddSegments(relativeIds, groupName);
}
