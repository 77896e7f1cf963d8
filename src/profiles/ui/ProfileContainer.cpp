/*
 * Builds the three-column profiles page, fills and reorders the profile list, and deletes
 * profiles. Selecting a list row runs the change handler, which loads that profile into the form
 * unless the user wants to keep unsaved text. Unsaved text is found by comparing the typed fields
 * with a stored snapshot, and a flag silences the change handler while the selection is restored.
 * Row tags carry the database ids, so the handlers work from them and not from the displayed
 * names. Layout comes first, then the signal connections, then the resizing setup and the first
 * snapshot.
 */
#include "profiles/ui/ProfileContainer.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Names.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "import/ImportThread.h"
#include "profiles/ProfileDeletion.h"
#include "profiles/ui/ResearchProfile.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"
#include "ui/ScalingFrame.h"
#include "ui/Windows.h"

namespace {

// Frames run from this dark top-left edge to a lighter bottom-right one, while buttons start from
// the same colour and end darker, which makes the two look different in relief.
const QColor kBevelTopLeft{64, 128, 128};
const QColor kBevelBottomRight{170, 213, 213};
const QColor kPanelFill{236, 236, 236};
const QColor kHelpFill{217, 236, 236};
const QColor kButtonBottomRight{44, 88, 88};
// Row height in pixels given to each list by MakeList; the import list later switches its rows to
// fit their contents instead.
constexpr int kRowHeight = 25;

// Styles a frame the caller has already created and hands the same pointer back, so a call can be
// chained with lower(). It serves the plain background panels as well as ProfileGroupBox, which is
// also the parent of the form controls.
RectangleShape* MakeFrame(RectangleShape* frame, const QRect& place, const QColor& fill) {
    frame->setGeometry(place);
    frame->SetBorderWidth(5);
    frame->SetTopLeftColor(kBevelTopLeft);
    frame->SetBottomRightColor(kBevelBottomRight);
    frame->SetFillColor(fill);
    return frame;
}

// Callers pass a horizontal alignment alone, because vertical centring is added here for each
// label. The parent widget owns the label, so most callers can ignore the returned pointer.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place,
                  Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QFont bold = Fonts::Georgia();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The button gets no geometry here; the column builders place it afterwards. Its parent owns it.
CustomButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& help) {
    auto* button = new CustomButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft(kBevelTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

// The object name is more than a label: eventFilter looks up the status line help by it, so
// renaming a field here means changing the key in that table too.
CustomTextField* MakeField(QWidget* parent, const QString& name, const QString& hint,
                           const QString& help) {
    auto* field = new CustomTextField(parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->SetHelp(help);
    field->setFont(Fonts::Georgia());
    return field;
}

ListBox* MakeList(QWidget* parent, const QString& name, const QStringList& headings,
                  const QString& tooltip) {
    auto* list = new ListBox(parent);
    list->setObjectName(name);
    // The column count follows from the headings, so a list with three headings gets three columns
    // and the AddRow calls must supply their cells in that order.
    list->SetColumnCount(int(headings.size()));
    list->SetHeadings(headings);
    list->setToolTip(tooltip);
    list->setFont(Fonts::Georgia());
    list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    list->horizontalHeader()->setStretchLastSection(true);
    // Qt emits customContextMenuRequested only under this policy. Without it the handlers attached
    // by ConnectMenu would not run.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// ProfileGroupBox has to stay declared before the label, fields, buttons and lists that take it as
// their parent, or they would be given an uninitialised pointer.
ProfileContainer::ProfileContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      Profile_Listbox(
          MakeList(this, "Profile_Listbox", {"Select Profile"}, "Right click to reorder profiles")),
      btnDelete(MakeButton(this, "btnDelete", "Delete Profile",
                           "Remove selected profile and all associated data from the database.")),
      btnAdd(MakeButton(this, "btnAdd", "New Profile",
                        "Create a new profile.  Enter new profiles in the order in which you want "
                        "them to appear in the drop down list.")),
      ProfileGroupBox(new ScalingFrame(this)),
      lblProfile(MakeLabel(ProfileGroupBox, "Edit Profile", {20, 18, 440, 22}, Qt::AlignHCenter)),
      ProfileName(MakeField(ProfileGroupBox, "ProfileName", "Enter Profile Name",
                            "Enter name of person tested.  These will appear in TSK's profile "
                            "drop down list.")),
      Initials(MakeField(ProfileGroupBox, "Initials",
                         "Enter up to 5 letters for a profile nickname",
                         "Enter an abbreviation of up to 5 characters for the profile person to be "
                         "used on pages where space is limited.")),
      pComments(new QPlainTextEdit(ProfileGroupBox)),
      btnSave(MakeButton(ProfileGroupBox, "btnSave", "Save Profile",
                         "Save or update profile.  A relative record with the profile's keys is "
                         "also created.")),
      Desc(new QTextEdit(ProfileGroupBox)),
      ProfileKeyList(MakeList(ProfileGroupBox, "ProfileKeyList", {"Source", "Match Key Value"},
                              "Right click on item to remove from list.")),
      SourceList(new CustomPopupMenu(ProfileGroupBox)),
      ProfileKey(MakeField(ProfileGroupBox, "ProfileKey", "Enter Match Key",
                           "Enter a Match Key for this source and profile")),
      btnSaveKey(MakeButton(ProfileGroupBox, "btnSaveKey", "Save Key", "Add key to list")),
      ImportListbox(MakeList(this, "ImportListbox",
                             {"Import Template", "Import Date/Time", "Added"},
                             "Right click for options")) {
    setObjectName("ProfilePage");
    setWindowTitle("Profiles");
    setFont(Fonts::Georgia());
    SetBackgroundColor(QColor(0x81, 0xC0, 0xC0));
    BuildLeftColumn();
    BuildMiddleColumn();
    BuildRightColumn();
    // Connecting after the builders keeps the setup quiet: adding the first entry to SourceList
    // changes its current index, which would otherwise already run SourceList_Change on a
    // half-built page.
    ConnectControls();
    // Both resizing calls come once the controls have their starting geometry, the inner frame
    // before the page that contains it.
    ProfileGroupBox->InitResizing();
    InitResizing();
    // Takes the untouched form as the first snapshot. Without this the snapshot would be an empty
    // list, which differs from four empty texts, and the first OnPageChange would take the form
    // for an edited one and skip loading the sources and the current profile.
    m_shownTexts = TypedTexts();
}

void ProfileContainer::BuildLeftColumn() {
    // A new child widget is stacked above its older siblings, and the list and buttons were
    // created in the initialiser list. Lowering the panel puts it behind them; otherwise it would
    // cover them.
    MakeFrame(new RectangleShape(this), {5, 5, 250, 560}, kPanelFill)->lower();
    MakeLabel(this, "Profile List", {15, 15, 230, 22}, Qt::AlignHCenter);
    Profile_Listbox->setGeometry(15, 42, 230, 480);
    QFont bold = Profile_Listbox->font();
    bold.setBold(true);
    Profile_Listbox->setFont(bold);
    btnDelete->setGeometry(15, 532, 110, 22);
    btnAdd->setGeometry(135, 532, 110, 22);
}

void ProfileContainer::BuildMiddleColumn() {
    // This frame needs no lower(), as it holds its controls as children and overlaps neither
    // neighbour: it spans x from 265 to 745, between panels that end at 255 and start at 755.
    MakeFrame(ProfileGroupBox, {265, 5, 480, 560}, kPanelFill);
    ProfileGroupBox->setObjectName("ProfileGroupBox");
    // Disabling a Qt parent disables its children as well, so the whole form and the key controls
    // start out unusable through this one call.
    ProfileGroupBox->setEnabled(false);
    MakeFrame(new RectangleShape(ProfileGroupBox), {10, 10, 460, 250}, kPanelFill)->lower();
    // Starts from the label's own font so that the bold set by MakeLabel is kept and the underline
    // is added to it.
    QFont caption = lblProfile->font();
    caption.setUnderline(true);
    lblProfile->setFont(caption);
    MakeLabel(ProfileGroupBox, "Profile Name", {25, 46, 280, 20});
    MakeLabel(ProfileGroupBox, "Short Name", {315, 46, 140, 20});
    ProfileName->setGeometry(25, 68, 280, 24);
    Initials->setGeometry(315, 68, 140, 24);
    // Enforces the five characters that the hint and the focus help promise; Qt cuts off longer
    // text.
    Initials->setMaxLength(5);
    MakeLabel(ProfileGroupBox, "Profile Comments", {25, 100, 430, 20}, Qt::AlignHCenter);
    // This editor does not come from MakeField, so it gets its object name here. The name is the
    // key under which eventFilter finds its help text.
    pComments->setObjectName("pComments");
    pComments->setGeometry(25, 122, 430, 90);
    pComments->setFont(Fonts::Georgia());
    pComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pComments->setToolTip(
        "This is a free form field for any comments to be stored about the profile person.");
    btnSave->setGeometry(180, 222, 120, 22);

    MakeFrame(new RectangleShape(ProfileGroupBox), {10, 268, 460, 100}, kHelpFill)->lower();
    MakeLabel(ProfileGroupBox, "Add Match Keys Associated with this Profile", {20, 276, 440, 20},
              Qt::AlignHCenter);
    Desc->setObjectName("Desc");
    Desc->setGeometry(20, 298, 440, 62);
    Desc->setReadOnly(true);
    Desc->setFrameStyle(QFrame::NoFrame);
    QFont italic = Fonts::Georgia();
    italic.setItalic(true);
    Desc->setFont(italic);
    QPalette fill = Desc->palette();
    // A text edit paints its background with the Base role, so this colour makes it blend into the
    // help panel behind it.
    fill.setColor(QPalette::Base, kHelpFill);
    Desc->setPalette(fill);
    ShowHelpText("Help text");

    ProfileKeyList->setGeometry(10, 376, 460, 140);
    ProfileKeyList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ProfileKeyList->horizontalHeader()->setStretchLastSection(true);
    SourceList->setObjectName("SourceList");
    SourceList->setGeometry(10, 526, 140, 24);
    SourceList->setFont(Fonts::Georgia());
    SourceList->setToolTip("Select a source to associate with a relative key for the Profile");
    // Row 0 is a heading and not a real source. SelectedSourceName relies on that and reports no
    // source for it, so the heading has to stay first.
    SourceList->addItem("Source");
    ProfileKey->setGeometry(158, 526, 180, 24);
    btnSaveKey->setGeometry(346, 527, 124, 22);
}

void ProfileContainer::BuildRightColumn() {
    MakeFrame(new RectangleShape(this), {755, 5, 480, 560}, kPanelFill)->lower();
    MakeLabel(this, "Profile Import List", {765, 15, 460, 22}, Qt::AlignHCenter);
    ImportListbox->setGeometry(765, 42, 460, 512);
    // The delete action goes through all rows and asks each whether it is selected, so several
    // entries can go at once.
    ImportListbox->SetMultipleSelection(true);
    ImportListbox->SetColumnAlignment(2, Qt::AlignRight);
    // The date and the count are as wide as they need, at every font size;
    // the template takes the rest and a second line where it is long.
    QHeaderView* header = ImportListbox->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    ImportListbox->setWordWrap(true);
    // Word wrap alone would not show the second line, since MakeList sets a uniform row height.
    // Fitting the rows to their contents gives wrapped templates the room they need.
    ImportListbox->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void ProfileContainer::ConnectControls() {
    connect(Profile_Listbox, &ListBox::Change, this, &ProfileContainer::Profile_Listbox_Change);
    connect(Profile_Listbox, &ListBox::DoubleClick, this,
            &ProfileContainer::Profile_Listbox_DoubleClick);
    ConnectMenu(Profile_Listbox, &ProfileContainer::Profile_Listbox_ConstructContextualMenu,
                &ProfileContainer::Profile_Listbox_ContextualMenuAction);
    ConnectMenu(ProfileKeyList, &ProfileContainer::ProfileKeyList_ConstructContextualMenu,
                &ProfileContainer::ProfileKeyList_ContextualMenuAction);
    ConnectMenu(ImportListbox, &ProfileContainer::ImportListbox_ConstructContextualMenu,
                &ProfileContainer::ImportListbox_ContextualMenuAction);
    connect(btnDelete, &CustomButton::MouseUp, this, &ProfileContainer::btnDelete_MouseUp);
    connect(btnAdd, &CustomButton::MouseUp, this, &ProfileContainer::btnAdd_MouseUp);
    connect(btnSave, &CustomButton::MouseUp, this, &ProfileContainer::btnSave_MouseUp);
    connect(btnSaveKey, &CustomButton::MouseUp, this, &ProfileContainer::btnSaveKey_MouseUp);
    connect(ProfileName, &QLineEdit::textChanged, this, &ProfileContainer::ProfileName_TextChange);
    connect(ProfileKey, &QLineEdit::textChanged, this, &ProfileContainer::ProfileKey_TextChange);
    connect(SourceList, &QComboBox::currentIndexChanged, this,
            &ProfileContainer::SourceList_Change);
    // The casts give the braced list one common element type, which the loop needs because the
    // fields are of different classes. A new typed field has to be added here to get its status
    // line help.
    for (QWidget* field : {static_cast<QWidget*>(ProfileName), static_cast<QWidget*>(Initials),
                           static_cast<QWidget*>(pComments), static_cast<QWidget*>(ProfileKey)})
        field->installEventFilter(this);
}

// The entries are built anew at each right-click, so they reflect the selection at that moment. An
// empty choice runs no action. The lambda holds copies of the pointers, and having this page as
// its context ends the connection when the page is destroyed.
void ProfileContainer::ConnectMenu(ListBox* list, MenuEntries entries, MenuAction action) {
    connect(list, &QWidget::customContextMenuRequested, this, [=, this](QPoint at) {
        // For a scrolling widget Qt reports the menu position in viewport coordinates, so the
        // viewport and not the list converts it to the screen position. The list's own origin
        // would shift the menu by the header's height.
        const QString chosen =
            ContextMenus::Choose(list, (this->*entries)(at), list->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) (this->*action)(chosen);
    });
}

// Only observes: when one of the watched fields gains focus its help goes to the status line, and
// the event is then passed on to the base class in every case, so the field still gets its focus.
bool ProfileContainer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        static const QHash<QString, QString> focusHelp = {
            {"ProfileName", "Enter a Tesselkin profile name to be used in the drop down menu."},
            {"Initials",
             "Enter up to 5 characters to display as a short name for the profile in windows "
             "where space is limited."},
            {"pComments", "Add any comments about this profile."},
            {"ProfileKey", "Enter the relative key for this source associated with this profile"},
        };
        // A name missing from the table yields an empty string, and the status line then keeps its
        // present text.
        const QString help = focusHelp.value(watched->objectName());
        if (!help.isEmpty()) MainLink::Current().SetStatus(help);
    }
    return PageContainer::eventFilter(watched, event);
}

void ProfileContainer::OnPageChange() {
    // A form left with typed text shows it again when the page comes back.
    if (TypedTexts() != m_shownTexts) {
        // The reload ends by selecting the shown profile's row, and that selection would load the
        // stored record over the typed text. The flag makes Profile_Listbox_Change return at once,
        // and it falls back to its former value when this scope is left.
        const QScopedValueRollback keeping(m_keepingEdits, true);
        LoadProfileList();
        return;
    }
    // The order matters at the end: the list must be filled before SelectProfileRow can find the
    // current profile's row, and selecting it is what loads the form. With no current profile the
    // form stays cleared.
    ClearForm();
    LoadProfileList();
    LoadSources();
    if (const std::optional<qint64> current = MainLink::Current().CurrentProfileId())
        SelectProfileRow(*current);
}

// Searches the rows by their id tag. When no row carries the id, the selection stays as it is.
void ProfileContainer::SelectProfileRow(qint64 profileId) {
    for (int row = 0; row < Profile_Listbox->RowCount(); ++row) {
        if (Profile_Listbox->RowTag(row).toLongLong() == profileId) {
            Profile_Listbox->SetListIndex(row);
            return;
        }
    }
}

// Without a connection the rows already shown stay in place; a query without a result leaves the
// list empty. Otherwise the list is rebuilt in the stored order and the profile shown in the form
// is selected again.
void ProfileContainer::LoadProfileList() {
    if (!App::isConnected) return;
    Profile_Listbox->DeleteAllRows();
    std::optional<RowSet> profiles = App::GetData("SELECT * FROM Profiles Order By Profile_Order");
    if (!profiles) return;
    int selected = -1;
    for (; !profiles->AfterLastRow(); profiles->MoveToNextRow()) {
        const qint64 id = profiles->Integer("Id");
        // The displayed name can be disguised and need not be unique, so the id is kept as the
        // row's tag and is what later lookups use.
        const int row =
            Profile_Listbox->AddRow({Globals::ToPrivitizedName(profiles->Text("Name"))});
        Profile_Listbox->SetRowTag(row, id);
        if (id == ProfileId) selected = row;
    }
    // The index is still -1 when the shown profile is not among the rows, as for a new one or one
    // just deleted.
    Profile_Listbox->SetListIndex(selected);
}

// Reorders the displayed rows first and then writes the places to the database. The index may lie
// outside the list, which lets the menu pass simple sums: with five rows, 5 becomes 4, and -1
// becomes 0.
void ProfileContainer::MoveProfile(qint64 newIndex) {
    const int selected = Profile_Listbox->ListIndex();
    if (selected < 0) return;
    const int last = Profile_Listbox->RowCount() - 1;
    const int target = int(std::clamp<qint64>(newIndex, 0, last));
    QVector<std::pair<QString, QVariant>> rows;
    for (int row = 0; row <= last; ++row)
        rows.append({Profile_Listbox->Cell(row, 0), Profile_Listbox->RowTag(row)});
    // This shifts the rows in between and does not swap two of them: moving row 3 of A, B, C, D to
    // 0 gives D, A, B, C.
    rows.move(selected, target);
    Profile_Listbox->DeleteAllRows();
    for (const auto& [text, tag] : rows)
        Profile_Listbox->SetRowTag(Profile_Listbox->AddRow({text}), tag);
    // The main window reads the names again only after the new order was committed.
    if (SaveProfileOrder()) MainLink::Current().LoadProfileNames();
}

// Writes each row's place, counted from 0, as its order, so gaps and duplicates vanish: stored
// orders 0, 0, 7 become 0, 1, 2. One transaction spans all updates, and an error in any of them
// skips the commit and makes the method return false.
bool ProfileContainer::SaveProfileOrder() {
    if (!App::isConnected || !App::db) return false;
    try {
        Transaction transaction(*App::db);
        for (int row = 0; row < Profile_Listbox->RowCount(); ++row) {
            App::db->Execute("UPDATE Profiles SET Profile_Order = ? WHERE Id = ?",
                             {row, Profile_Listbox->RowTag(row).toLongLong()});
        }
        transaction.Commit();
        return true;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(windowTitle(), error, false);
        return false;
    }
}

QStringList ProfileContainer::Profile_Listbox_ConstructContextualMenu(const QPoint& at) const {
    // rowAt gives -1 for a point below the last row, so a right-click on the empty area offers
    // nothing even while a row is selected.
    if (Profile_Listbox->ListIndex() < 0 || Profile_Listbox->rowAt(at.y()) < 0) return {};
    return {"Move Profile to Top",  "Move Profile Up",        "-",
            "Move Profile Down",    "Move Profile to Bottom", "-",
            "Open Research Profile"};
}

// Entries are recognised by their text, so each string here must match the one in
// Profile_Listbox_ConstructContextualMenu exactly.
bool ProfileContainer::Profile_Listbox_ContextualMenuAction(const QString& item) {
    const int selected = Profile_Listbox->ListIndex();
    if (selected < 0) return false;
    Globals::SetWaitCursor();
    if (item == "Move Profile to Top") {
        MoveProfile(0);
    } else if (item == "Move Profile Up") {
        MoveProfile(selected - 1);
    } else if (item == "Move Profile Down") {
        MoveProfile(selected + 1);
    } else if (item == "Move Profile to Bottom") {
        // The row count is one past the last row; MoveProfile clamps it to the bottom.
        MoveProfile(Profile_Listbox->RowCount());
    } else if (item == "Open Research Profile") {
        const std::optional<qint64> current = MainLink::Current().CurrentProfileId();
        if (!current || *current < 0) {
            Globals::ShowMsg("Add Profile first");
            return false;
        }
        if (ImportThread::isImportRunning()) return false;
        // Opens the selected row's profile, which may differ from the main window's current one
        // that was checked above.
        OpenResearchProfile(Profile_Listbox->RowTag(selected).toLongLong());
    }
    Globals::SetPointerCursor();
    return true;
}

// The window is a local object and is destroyed on return, so it exists only as long as ShowWindow
// keeps running. The shared pointer is reset before that, so it does not outlive the window it
// points to.
void ProfileContainer::OpenResearchProfile(qint64 profileId) {
    ResearchProfile window(this->window());
    App::ResearchProfileWindow = &window;
    window.SetProfile(profileId);
    // The menu action has set the wait cursor, which would otherwise stay on while the user works
    // in the window.
    Globals::SetPointerCursor();
    Globals::ShowWindow(&window);
    App::ResearchProfileWindow = nullptr;
}

// Asks about unsaved text only when the selected row belongs to a profile other than the shown
// one. Reselecting the same profile, or having no selection, goes straight to LoadProfile.
void ProfileContainer::Profile_Listbox_Change() {
    if (m_keepingEdits) return;
    const int selected = Profile_Listbox->ListIndex();
    const bool otherProfile = selected >= 0 && selected < Profile_Listbox->RowCount() &&
                              Profile_Listbox->RowTag(selected).toLongLong() != ProfileId;
    if (otherProfile && !MayDropEdits()) {
        // The user wants to keep the edits, so the selection returns to the shown profile. That
        // raises another change, which the flag stops at the top of this method; otherwise the
        // record would be loaded over the text.
        const QScopedValueRollback keeping(m_keepingEdits, true);
        SelectProfileRow(ProfileId);
        return;
    }
    LoadProfile();
    // Moving the focus also triggers eventFilter, which puts the comment field's help on the
    // status line.
    pComments->setFocus();
}

// Unsaved text is noticed only in the fields listed here. The half-entered match key is one of
// them, so typing a key and leaving it unsaved also counts as an edit.
QStringList ProfileContainer::TypedTexts() const {
    return {ProfileName->text(), Initials->text(), pComments->toPlainText(), ProfileKey->text()};
}

bool ProfileContainer::MayDropEdits() const {
    // The comparison comes first, so an unchanged form returns true without asking anything.
    return TypedTexts() == m_shownTexts ||
           Globals::YesNo("Profile Changed",
                          "The profile has changed.  Do you want to go on without saving?");
}

// A single click shows a profile on this page, while a double click also makes it the main
// window's current profile.
void ProfileContainer::Profile_Listbox_DoubleClick() {
    const int selected = Profile_Listbox->ListIndex();
    if (selected < 0) return;
    MainLink::Current().SetProfile(Profile_Listbox->RowTag(selected).toLongLong());
}

void ProfileContainer::btnDelete_MouseUp(int, int) {
    const int selected = Profile_Listbox->ListIndex();
    if (selected < 0) return;
    if (!Globals::YesNo("Delete Profile and DNA Segments",
                        "Do you want to delete the profile and DNA segments for " +
                            Profile_Listbox->Cell(selected, 0) + "?",
                        "Warning:  This may have unintended results so backup before using."))
        return;
    Globals::SetWaitCursor();
    // The id is read before LoadProfileList discards the rows and their tags.
    const qint64 profileId = Profile_Listbox->RowTag(selected).toLongLong();
    const bool deleted = Globals::DeleteProfile(profileId);
    btnDelete->setEnabled(false);
    // Runs only after a successful deletion, and before LoadProfileNames, so that the selector
    // finds the current profile already cleared. The reload and the clearing of the form below
    // happen in either case.
    if (deleted) ForgetProfile(profileId);
    LoadProfileList();
    ClearForm();
    MainLink::Current().LoadProfileNames();
    MainLink::Current().SetStatus(App::CreditLine());
    Globals::SetPointerCursor();
}

void ProfileContainer::ForgetProfile(qint64 profileId) {
    // The selector then makes the first remaining profile current.
    if (MainLink::Current().CurrentProfileId() == profileId)
        MainLink::Current().ClearCurrentProfile();
    // The history list can show a different profile than the deleted one, and its rows then stay.
    if (m_historyProfileId == profileId) ImportListbox->DeleteAllRows();
}
