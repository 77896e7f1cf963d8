/*
 * Builds the form for data sources and import menu entries, and keeps its source popups in step
 * with the stored sources. The constructor creates the controls, the two build methods place them
 * at a fixed design size, and only then are the signals connected and the resizer initialised.
 * LoadSources is the central step: it notes what the form shows, refills the popups with their
 * signals blocked, loads the chosen row again, restores the user's edits where they still belong,
 * and has the other pages refresh. SourceEnable and ResetForm set which fields can be edited and
 * what an empty form holds.
 */
#include "import/ui/SourceSetup.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>

#include "app/App.h"
#include "import/SourceRows.h"
#include "import/ui/TemplateControls.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/RectangleShape.h"

namespace {

constexpr int kDesignWidth = 484;
constexpr int kDesignHeight = 560;
// The built-in source that no popup offers.
constexpr qint64 kHiddenSourceCode = 4;

QFont Styled(bool bold, bool italic, bool underline = false) {
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// The label is not kept in a member: its parent owns it, and nothing here changes it after it is
// built.
QLabel* Text(QWidget* parent, const QString& text, const QRect& place, const QFont& font,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

void Frame(QWidget* parent, const QRect& place) {
    auto* frame = new RectangleShape(parent);
    frame->setGeometry(place);
    frame->SetFillColor({235, 235, 235});
    frame->SetBorderWidth(1);
    frame->SetTopLeftColor({128, 128, 128});
    frame->SetBottomRightColor({128, 128, 128});
    frame->SetCornerSize(16);
}

CustomLabelAction* MoreInformation(QWidget* parent, const char* name) {
    auto* link = new CustomLabelAction("Click here for more information", parent);
    link->setObjectName(name);
    link->setFont(Styled(false, true, true));
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    link->setPalette(palette);
    return link;
}

CustomTextField* Field(QWidget* parent, const char* name, const QString& placeholder,
                       const QString& help) {
    auto* field = new CustomTextField(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->SetHelp(help);
    return field;
}

// The first row is the prompt and stays at index 0, where Qt makes it the current row as soon as
// it is added. No handler sees that change, since Connect runs later.
CustomPopupMenu* Popup(QWidget* parent, const char* name, const QString& firstRow) {
    auto* popup = new CustomPopupMenu(parent);
    popup->setObjectName(name);
    popup->addItem(firstRow);
    return popup;
}

CustomCheckBox* Flag(QWidget* parent, const char* name, const QString& caption,
                     const QString& help) {
    auto* box = new CustomCheckBox(caption, parent);
    box->setObjectName(name);
    box->SetHelp(help);
    return box;
}

// A list of what a source delivers: a check box in column 0, the word in column 1.
ListBox* CapabilityList(QWidget* parent, const char* name, const QString& caption,
                        const QStringList& rows) {
    auto* list = new ListBox(parent);
    list->setObjectName(name);
    list->SetColumnCount(2);
    list->SetHeadings({" ", caption});
    list->SetColumnCheckBox(0, true);
    list->SetColumnAlignment(0, Qt::AlignHCenter);
    list->verticalHeader()->setDefaultSectionSize(22);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const QString& row : rows) list->AddRow({QString(), row});
    list->Model().Publish();
    // The ticks stay locked until SourceEnable is called for a source that may be edited.
    list->setEnabled(false);
    return list;
}

}  // namespace

SourceSetup::SourceSetup(DataTemplateContainer& page, QWidget* parent)
    : QWidget(parent),
      CustomLabelAction1(MoreInformation(this, "CustomLabelAction1")),
      SourceList(Popup(this, "SourceList", "Select Source")),
      SourceName(Field(this, "SourceName", "Enter Source Name", "Enter a Unique Source Name")),
      Shortname(Field(this, "Shortname", "123",
                      "Enter up to 3 characters for abbreviation and press Enter")),
      SetColor(new CustomLabelAction("Select Color", this)),
      InputType(CapabilityList(this, "InputType", "Input Type", {".csv", "Paste"})),
      DataType(
          CapabilityList(this, "DataType", "Data Type",
                         {"Ahnentafel", "DNA Segments", "Relatives", "ICWs", "Triangulations"})),
      ProfileLocation(
          CapabilityList(this, "ProfileLocation", "Profile Location",
                         {"Use Current Profile", "Find Profile in File", "Not Applicable"})),
      IncludeRelativeData(Flag(
          this, "IncludeRelativeData", "Relative data may be included with the DNA segments Import",
          "If relative data is provided with DNA segments then it can be processed in "
          "one pass")),
      DivideBasePairs(
          Flag(this, "DivideBasePairs",
               "Base pair values in the Import file are in base units rather than megabases",
               "Indicate if the base pairs for DNA segments need to be divided by 1,000,000")),
      btnSave(TemplateControls::Button(this, {384, 318, 80, 24}, "Save", {})),
      ProviderName(Field(this, "ProviderName", "Enter Unique Menu Name", {})),
      btnAdd(TemplateControls::Button(this, {206, 396, 60, 24}, "Add", {})),
      CustomLabelAction2(MoreInformation(this, "CustomLabelAction2")),
      DeleteSource(Popup(this, "DeleteSource", "Select Source to Delete")),
      DeleteProvider(Popup(this, "DeleteProvider", "Select Menu Item To Delete")),
      m_page(page) {
    setObjectName("AdvancedBox");
    setFont(Fonts::Georgia());
    resize(kDesignWidth, kDesignHeight);
    Text(this, "Advanced Template Options", {0, 5, kDesignWidth, 22}, Styled(true, false, true),
         Qt::AlignCenter);
    BuildSourceFrame();
    BuildProviderFrames();
    // Connected only after the controls are filled and placed, so that building the form runs none
    // of the handlers. The resizer follows last, when every control has its place in the 484 by
    // 560 design.
    Connect();
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
}

void SourceSetup::BuildSourceFrame() {
    Frame(this, {10, 32, 464, 320});
    // The frame is created here, after the controls that the constructor's initialiser list made,
    // so Qt stacks it above them. Raising them keeps them visible and clickable. A control added
    // inside this frame needs to be in the list too, unless it is created after the frame, as the
    // headings are.
    for (QWidget* control : std::initializer_list<QWidget*>{
             CustomLabelAction1, SourceList, SourceName, Shortname, SetColor, InputType, DataType,
             ProfileLocation, IncludeRelativeData, DivideBasePairs, btnSave})
        control->raise();
    Text(this, "Customize Data Sources", {20, 38, 240, 20}, Styled(true, true));
    CustomLabelAction1->setGeometry(264, 38, 200, 20);
    SourceList->setGeometry(20, 64, 150, 24);
    SourceName->setGeometry(176, 64, 130, 24);
    Shortname->setGeometry(312, 64, 44, 24);
    Shortname->setMaxLength(3);
    SetColor->setObjectName("SetColor");
    SetColor->setGeometry(362, 64, 102, 24);
    QFont underlined = Fonts::Georgia();
    underlined.setUnderline(true);
    SetColor->setFont(underlined);
    SetColor->setFocusPolicy(Qt::StrongFocus);
    SetColor->SetHelp("Click to change the color display for this source data");
    SetSourceColor(App::ColorBlack);
    Text(this, "Check all that apply to this source", {20, 94, 444, 20}, Styled(true, true),
         Qt::AlignCenter);
    InputType->setGeometry(20, 118, 144, 150);
    DataType->setGeometry(170, 118, 144, 150);
    ProfileLocation->setGeometry(320, 118, 144, 150);
    // 144 / 5 gives the check box column 28 pixels; the word column is the last section and
    // stretches over the rest.
    for (ListBox* list : {InputType, DataType, ProfileLocation}) list->setColumnWidth(0, 144 / 5);
    // The captions are long: a smaller size keeps them within the frame.
    for (CustomCheckBox* box : {IncludeRelativeData, DivideBasePairs})
        box->setFont(Fonts::Georgia(8));
    IncludeRelativeData->setGeometry(20, 274, 444, 20);
    DivideBasePairs->setGeometry(20, 294, 444, 20);
    // Nothing can be typed, coloured or saved before a source is chosen. SourceEnable opens the
    // first three again; it does not touch Save.
    for (QWidget* field : std::initializer_list<QWidget*>{SourceName, Shortname, SetColor, btnSave})
        field->setEnabled(false);
    btnSave->setObjectName("btnSave");
}

void SourceSetup::BuildProviderFrames() {
    Frame(this, {10, 360, 464, 76});
    Text(this, "Customize Import Data Menu", {20, 366, 300, 20}, Styled(true, false));
    ProviderName->setGeometry(20, 396, 180, 24);
    ProviderName->setToolTip("Enter Unique Menu Name");
    btnAdd->setObjectName("btnAdd");
    CustomLabelAction2->setGeometry(270, 396, 194, 24);
    Frame(this, {10, 444, 464, 100});
    Text(this, "Remove Sources/Menu Items", {20, 450, 300, 20}, Styled(true, false));
    DeleteSource->setGeometry(20, 480, 214, 24);
    DeleteProvider->setGeometry(250, 480, 214, 24);
    // As in the source frame, these controls are older than the frames drawn here and would
    // otherwise lie beneath them.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ProviderName, btnAdd, CustomLabelAction2, DeleteSource, DeleteProvider})
        control->raise();
}

void SourceSetup::Connect() {
    // currentIndexChanged also fires when code changes the popup, not just when the user does.
    // Code that refills SourceList, DeleteSource or DeleteProvider has to block their signals if
    // the handlers are not to run.
    connect(SourceList, &QComboBox::currentIndexChanged, this, &SourceSetup::SourceList_Change);
    connect(SourceName, &CustomTextField::KeyUp, this, &SourceSetup::SourceName_KeyUp);
    connect(Shortname, &CustomTextField::KeyUp, this, &SourceSetup::Shortname_KeyUp);
    connect(SetColor, &CustomLabelAction::MouseUp, this, &SourceSetup::SetColor_MouseUp);
    connect(btnSave, &CustomButton::MouseUp, this, &SourceSetup::btnSave_MouseUp);
    connect(CustomLabelAction1, &CustomLabelAction::MouseUp, this,
            &SourceSetup::CustomLabelAction1_MouseUp);
    connect(DataType, &ListBox::CellAction, this, &SourceSetup::DataType_CellAction);
    connect(ProfileLocation, &ListBox::CellAction, this, &SourceSetup::ProfileLocation_CellAction);
    connect(DeleteSource, &QComboBox::currentIndexChanged, this, &SourceSetup::DeleteSource_Change);
    connect(DeleteProvider, &QComboBox::currentIndexChanged, this,
            &SourceSetup::DeleteProvider_Change);
    connect(btnAdd, &CustomButton::MouseUp, this, &SourceSetup::btnAdd_MouseUp);
    connect(ProviderName, &CustomTextField::KeyUp, this, &SourceSetup::ProviderName_KeyUp);
    connect(CustomLabelAction2, &CustomLabelAction::MouseUp, this,
            &SourceSetup::CustomLabelAction2_MouseUp);
}

void SourceSetup::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}

// The label's palette is where the chosen colour is kept, so reading it back here gives what
// SetSourceColor last stored.
QColor SourceSetup::SourceColor() const { return SetColor->palette().color(QPalette::WindowText); }

void SourceSetup::SetSourceColor(const QColor& color) {
    QPalette palette = SetColor->palette();
    // toRgb brings a colour given in another model, such as HSV, into RGB, so the colour read back
    // is in one model whatever was passed in.
    palette.setColor(QPalette::WindowText, color.toRgb());
    SetColor->setPalette(palette);
}

void SourceSetup::LoadSources() {
    SourceRows::LoadSourceList();
    // Position, text and form values are taken now because clearing the popup loses the first two
    // and SourceList_Change below loads the form anew. m_loaded is copied for the same reason: it
    // is the state the edits started from.
    const int remembered = SourceList->currentIndex();
    const QString chosen = SourceList->currentText();
    const SourceForm edited = ShownForm();
    const SourceForm editedFrom = m_loaded;
    // Without an open database, or with a connection other than the one the form was read from,
    // this is false and the edits are dropped, even if a source of the same name exists there.
    const bool sameDatabase = App::db && App::db->Serial() == m_loadedConnection;
    {
        // Clearing and refilling would otherwise run SourceList_Change and DeleteSource_Change on
        // half-filled popups. The blockers end with this scope, before the one deliberate call of
        // SourceList_Change.
        const QSignalBlocker quietSources(SourceList);
        const QSignalBlocker quietDeletes(DeleteSource);
        DeleteSource->clear();
        DeleteSource->addItem("Select Source to Delete");
        SourceList->clear();
        SourceList->addItem("Select Source");
        // Entry 0 of App::SourceList is left out; the popup has its own prompt at that position.
        for (int index = 1; index < App::SourceList.size(); ++index) {
            const Sources& source = App::SourceList.at(index);
            // Skipping an entry shifts those after it: if the hidden source stands at index 4, the
            // entry at index 5 becomes popup row 4. A popup row is therefore no index into
            // App::SourceList.
            if (source.SourceCode == kHiddenSourceCode) continue;
            // The NoDelete flag travels as the row's item data. Sources that carry it are offered
            // for choosing but not for deletion.
            SourceList->addItem(source.Name, source.NoDelete);
            if (!source.NoDelete) DeleteSource->addItem(source.Name);
        }
        SourceList->addItem("ADD New Source");
        DeleteSource->setCurrentIndex(0);
        // The row is restored by position, not by name. With three sources the popup has five
        // rows, 0 to 4; if one source goes, a remembered 4 is out of range and the prompt at row 0
        // is chosen, as it is for -1. A remembered 2 stays 2, though another source may now stand
        // there.
        SourceList->setCurrentIndex(remembered >= 0 && remembered < SourceList->count() ? remembered
                                                                                        : 0);
    }
    // The choice made again brings the form into the state of the row now chosen;
    // a reload made elsewhere keeps what the user changed in the same row's form.
    SourceList_Change();
    // The position may now hold a different source, so the text must match as well as the
    // connection; otherwise one source's edits would land in another's form.
    if (SourceList->currentText() == chosen && sameDatabase) KeepEdits(edited, editedFrom);
    RefreshOtherSourceLists();
}

// Called at the end of LoadSources, when App::SourceList is already rebuilt. It goes through
// Main::Instance and its pages, so these must exist before sources are loaded.
void SourceSetup::RefreshOtherSourceLists() {
    Main& main = Main::Instance();
    main.MatchPage()->LoadSources();
    main.OptionsPage()->UpdateRoutineSources();
    main.OptionsPage()->LoadSourceListBox();
    main.RelativePage()->LoadRelativeListOptions();
    // The detailed list is not refilled here; only its mark that the sources are loaded is taken
    // back.
    main.DetailedList()->areSourcesLoaded = false;
}

// A built-in source (noDelete true) leaves only the colour open, whatever isNew says. A new source
// opens every field, and a stored one added by the user opens all but the name and short name,
// which are fixed once saved. Save is not changed here.
void SourceSetup::SourceEnable(bool noDelete, bool isNew) {
    const bool editable = !noDelete;
    const bool named = editable && isNew;
    SourceName->setEnabled(named);
    Shortname->setEnabled(named);
    SetColor->setEnabled(true);
    for (QWidget* control : std::initializer_list<QWidget*>{InputType, DataType, ProfileLocation,
                                                            IncludeRelativeData, DivideBasePairs})
        control->setEnabled(editable);
    // The focus goes to the first field the user can fill in: the name if it is open, otherwise
    // the colour, which is enabled in every case.
    if (named)
        SourceName->setFocus();
    else
        SetColor->setFocus();
}

// Leaves the choice in SourceList and the enabled state of the fields alone, apart from Save; a
// caller that needs those changed has to do it separately.
void SourceSetup::ResetForm() {
    SourceName->clear();
    Shortname->clear();
    SetSourceColor(App::ColorBlack);
    for (ListBox* list : {InputType, DataType, ProfileLocation}) {
        for (int row = 0; row < list->RowCount(); ++row) list->SetCellCheck(row, 0, false);
    }
    IncludeRelativeData->setChecked(false);
    DivideBasePairs->setChecked(false);
    SourceCode = -1;
    btnSave->setEnabled(false);
    // Has to come after the controls are emptied: the blank values become the state that edits are
    // measured against, so a form just reset counts as unedited.
    NoteLoaded();
}
