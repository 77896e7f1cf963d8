/*
 * Builds the options page as a sidebar beside a stack of four sub-pages, and keeps the sidebar's
 * tabs in step with the stack. A tab click goes through SelectSubPage to the stack, whose
 * currentChanged signal reaches OptionPages_Change; that stores CurrentPage and has SetTabs
 * recolour the captions and set the status text. The order of the addWidget calls, the tab array
 * and the status texts must all match the SubPage values. The constructor places the widgets
 * before it connects the handlers, and reads the database last. Notices of writes enter through
 * ShowChanges, which reloads lists or queues a new count of the statistics.
 */
#include "options/ui/OptionsContainer.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>

#include "app/App.h"
#include "app/MainLink.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/SourceSetup.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsControls.h"
#include "spelling/ui/SpellMenu.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/FittedLabel.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"
#include "ui/ScalingPage.h"
#include "ui/TabContainer.h"

namespace {

using OptionsControls::MakeBox;
using OptionsControls::MakeButton;
using OptionsControls::Place;

const QColor kSidebarFill{235, 235, 235};
const QColor kSubPageFill{236, 236, 236};
// Both the width of the sidebar's boxes and the x at which OptionPages starts. The tabs and
// buttons use their own fixed numbers, which leave equal margins only at this width: 11 + 180 + 11
// = 202.
constexpr int kSidebarWidth = 202;

TabContainer* MakeTab(const QString& name, const QString& caption, const QString& help) {
    auto* tab = new TabContainer;
    tab->setObjectName(name);
    tab->SetCaption(caption);
    tab->SetHelp(help);
    return tab;
}

// The default argument is evaluated on each call, so every call without a label gets a new QLabel.
// A caller that needs a subclass passes its own, as Label16 does with a FittedLabel.
QLabel* MakeLabel(const QString& name, const QString& text, bool bold, QLabel* label = new QLabel) {
    label->setText(text);
    label->setObjectName(name);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

ListBox* MakeOptionsList() {
    auto* list = new ListBox;
    list->setObjectName("OptionsList");
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(2);
    list->horizontalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(22);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->SetColumnAlignment(1, Qt::AlignRight);
    // Only a click on a number or text value opens the editor.
    list->SetColumnEditable(1, true);
    // Column 1 stays editable so that code can open an editor in it, while Qt itself starts none
    // on a click, double-click or key.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

// Changes one colour role in a copy of the palette and sets the copy back, so the caption's other
// colours stay as they were.
void SetCaptionColor(TabContainer& tab, const QColor& color) {
    QPalette caption = tab.lblCaption->palette();
    caption.setColor(QPalette::WindowText, color);
    tab.lblCaption->setPalette(caption);
}

// A sub-page at its design size, which its resizer takes as the size to scale from.
ScalingPage* MakeSubPage(const QString& name) {
    auto* page = new ScalingPage;
    // The same size as the rectangle OptionPages gets in the constructor; the two must change
    // together.
    page->resize(1040, 570);
    page->setObjectName(name);
    return page;
}

}  // namespace

// The members are const pointers, so each widget has to be made in the initializer list; the body
// can only place, configure and connect them.
OptionsContainer::OptionsContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      Rectangle11(MakeBox("Rectangle11", kSidebarFill)),
      btnImportTemplateTab(
          MakeTab("btnImportTemplateTab", "Import Templates", "Show import data template options")),
      btnAppOptionsTab(
          MakeTab("btnAppOptionsTab", "App Settings", "Show the TSK app settings options")),
      btnDBCleanupTab(MakeTab("btnDBCleanupTab", "Database Routines",
                              "Show the database Manipulation Routines")),
      btnTableTab(MakeTab("btnTableTab", "Tables", "Show the database tables")),
      Rectangle10(MakeBox("Rectangle10", kSidebarFill)),
      Rectangle12(MakeBox("Rectangle12", kSidebarFill)),
      btnStats(MakeButton("btnStats", "Database Statistics", "Display database counts")),
      DBStats(MakeLabel("DBStats", {}, false)),
      Label18(MakeLabel("Label18", "Export CSV Files", true)),
      btnExportMatches(MakeButton("btnExportMatches", "Chromosome Data",
                                  "Export chromosome browser data to a .csv file")),
      btnExportRelatives(
          MakeButton("btnExportRelatives", "Relative Data", "Export relative data to a .csv file")),
      btnExportMapSegments(MakeButton("btnExportMapSegments", "Map Segment Data",
                                      "Export permanent map segment data to a .csv file")),
      btnExportICWs(MakeButton("btnExportICWs", "Triangulation Data",
                               "Export triangulation and icw data to a .csv file")),
      btnExportKeys(MakeButton("btnExportKeys", "Relative Keys",
                               "Export relative internal and external keys to .csv file")),
      btnExportAhnentafel(MakeButton("btnExportAhnentafel", "Ahnentafel Data",
                                     "Export relative ahnentafel data to .csv file")),
      Label19(MakeLabel("Label19", "Change Source Color", true)),
      SourceListBox(new ListBox),
      OptionPages(new QStackedWidget),
      DataTemplates(new DataTemplateContainer),
      Rectangle1(MakeBox("Rectangle1", kSubPageFill)),
      OptionsList(MakeOptionsList()),
      btnSaveSettings(
          MakeButton("btnSaveSettings", "Save Options", "Save options settings to database")),
      btnReset(MakeButton("btnReset", "Reset Defaults",
                          "Reset default values for display and import options")),
      Rectangle2(MakeBox("Rectangle2", kSubPageFill)),
      Label15(MakeLabel("Label15", "Setup an Email Form Letter", true)),
      FormLetter(new QPlainTextEdit),
      Label17(MakeLabel("Label17", "Substitutions", true)),
      Label16(MakeLabel("Label16",
                        "{name}\n{dna segments}\n{dna segments by chr}\n{surnames}\n"
                        "{relationship}\n{group}",
                        false, new FittedLabel)),
      Label33(MakeLabel("Label33", "Response to Inquiry", true)),
      ReplyLetter(new QTextEdit),
      DatabaseCleanupPage(new DatabaseCleanup),
      Rectangle13(MakeBox("Rectangle13", kSubPageFill)),
      Label29(MakeLabel("Label29", "False Positive Regions", true)),
      FalsePositiveList(new ListBox),
      fpChr(new CustomTextField),
      fpStart(new CustomTextField),
      fpEnd(new CustomTextField),
      fpAdd(MakeButton("fpAdd", "Add", "Add False Positive")),
      Rectangle14(MakeBox("Rectangle14", kSubPageFill)),
      Label30(MakeLabel("Label30", "Group Names", true)),
      GroupListBox(new ListBox),
      grpName(new CustomTextField),
      grpAdd(MakeButton("grpAdd", "Add", "Add Group")),
      Rectangle15(MakeBox("Rectangle15", kSubPageFill)),
      Label31(MakeLabel("Label31", "23andMe Ancestry Results", true)),
      Label32(MakeLabel("Label32",
                        "Load 23andMe file, correct side then right click to add to segment map.",
                        false)),
      AncestryList(new ListBox),
      AncestryAdd(MakeButton("AncestryAdd", "Load 23andMe Ancestry File",
                             "Load 23andMe Ancestry Composition file")) {
    setObjectName("OptionsPage");
    BuildSidebar();
    Place(OptionPages, this, {kSidebarWidth, 0, 1040, 570});
    OptionPages->setObjectName("OptionPages");
    // QStackedWidget numbers its pages in the order they are added, and that order has to give the
    // SubPage values: templates 0, settings 1, routines 2, tables 3. Moving one of these calls
    // would make a tab open the wrong sub-page.
    OptionPages->addWidget(DataTemplates);
    auto* settings = MakeSubPage("AppSettingsPage");
    BuildSettingsPage(settings);
    settings->InitResizing();
    OptionPages->addWidget(settings);
    OptionPages->addWidget(DatabaseCleanupPage);
    auto* tables = MakeSubPage("TablesPage");
    BuildTablesPage(tables);
    tables->InitResizing();
    OptionPages->addWidget(tables);
    // Set before ConnectHandlers, so no currentChanged reaches OptionPages_Change during
    // construction. The tabs are first marked when OnPageChange runs.
    OptionPages->setCurrentIndex(int(kTemplatesPage));
    ConnectHandlers();
    InitResizing();
    // Without an open database the three lists are left unfilled here. The first two loaders are
    // virtual, but a call from a constructor runs this class's own version, not a subclass's
    // override. Group names are not read here; the Tables tab loads them.
    if (App::isConnected) {
        LoadFalsePositiveList();
        LoadAncestrySegments();
        LoadSourceListBox();
    }
}

void OptionsContainer::BuildSidebar() {
    Place(Rectangle11, this, {0, 0, kSidebarWidth, 129});
    // Steps of 27 for tabs 25 high leave a gap of 2. The last tab ends at 93 + 25 = 118, inside
    // the box of 129.
    const int tops[] = {12, 39, 66, 93};
    TabContainer* const tabs[] = {btnImportTemplateTab, btnAppOptionsTab, btnDBCleanupTab,
                                  btnTableTab};
    for (int i = 0; i < 4; ++i) Place(tabs[i], this, {11, tops[i], 180, 25});
    // The boxes reach down to the page height, 294 + 276 = 570. Rectangle10 ends at 129 + 166 =
    // 295, so it overlaps the next box by one unit.
    Place(Rectangle10, this, {0, 129, kSidebarWidth, 166});
    Place(Rectangle12, this, {0, 294, kSidebarWidth, 276});
    BuildSourceColors();
    BuildStatisticsBox();
}

void OptionsContainer::BuildStatisticsBox() {
    Place(btnStats, this, {11, 303, 180, 22});
    btnStats->CaptionBackground->SetFillColor({139, 197, 197});
    Place(DBStats, this, {11, 330, 180, 66});
    // Replaces the centring set by MakeLabel. The text starts empty, and RecountStatistics takes
    // an empty text to mean that no statistics are on show.
    DBStats->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(Label18, this, {11, 387, 180, 25});
    QFont underlined = Label18->font();
    underlined.setUnderline(true);
    Label18->setFont(underlined);
    // Paired with the buttons below by index, so a new export needs an entry in both arrays and a
    // higher loop limit.
    const int exportTops[] = {412, 437, 463, 488, 513, 538};
    CustomButton* const exports[] = {btnExportMatches, btnExportRelatives,
                                     btnExportMapSegments, btnExportICWs, btnExportKeys,
                                     btnExportAhnentafel};
    for (int i = 0; i < 6; ++i) Place(exports[i], this, {11, exportTops[i], 180, 22});
}

// Places are the design's, less the sidebar's width.
void OptionsContainer::BuildSettingsPage(QWidget* page) {
    // The two panels fill the sub-page with a gap of 2 between them: the left one ends at 450, the
    // right one runs from 452 to 452 + 588 = 1040.
    Place(Rectangle1, page, {0, 0, 450, 570});
    Place(OptionsList, page, {7, 8, 435, 525});
    Place(btnReset, page, {10, 540, 130, 22});
    Place(btnSaveSettings, page, {310, 540, 130, 22});
    Place(Rectangle2, page, {452, 0, 588, 570});
    Place(Label15, page, {462, 10, 440, 22});
    Place(FormLetter, page, {462, 36, 440, 250});
    Place(Label17, page, {908, 36, 124, 22});
    Place(Label16, page, {908, 62, 124, 120});
    Place(Label33, page, {462, 296, 568, 22});
    Place(ReplyLetter, page, {462, 322, 568, 238});
    FormLetter->setFont(Fonts::Georgia());
    ReplyLetter->setFont(Fonts::Georgia());
    SpellMenu::Attach(FormLetter, true);
    SpellMenu::Attach(ReplyLetter, true);
    // Runs before ConnectHandlers, so filling the letters here does not reach the TextChange
    // handlers as if the user had typed.
    ShowInitialLetters();
    // The values are as wide as the longest; the labels take the rest and a
    // second line where they need it.
    OptionsList->horizontalHeader()->setMinimumSectionSize(1);
    OptionsList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    OptionsList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    OptionsList->setWordWrap(true);
    // Takes over from the height of 22 set in MakeOptionsList. Word wrap alone would break a long
    // label, but its second line would be cut off if the row did not grow.
    OptionsList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Must run once only: Qt keeps duplicate connections, so a second call would run each handler
// twice per signal.
void OptionsContainer::ConnectHandlers() {
    connect(btnImportTemplateTab, &TabContainer::MouseUp, this,
            &OptionsContainer::btnImportTemplateTab_MouseUp);
    connect(btnAppOptionsTab, &TabContainer::MouseUp, this,
            &OptionsContainer::btnAppOptionsTab_MouseUp);
    connect(btnDBCleanupTab, &TabContainer::MouseUp, this,
            &OptionsContainer::btnDBCleanupTab_MouseUp);
    connect(btnTableTab, &TabContainer::MouseUp, this, &OptionsContainer::btnTableTab_MouseUp);
    connect(OptionPages, &QStackedWidget::currentChanged, this,
            &OptionsContainer::OptionPages_Change);
    ConnectOptionsList();
    connect(FormLetter, &QPlainTextEdit::textChanged, this,
            &OptionsContainer::FormLetter_TextChange);
    connect(ReplyLetter, &QTextEdit::textChanged, this, &OptionsContainer::ReplyLetter_TextChange);
    connect(btnSaveSettings, &CustomButton::MouseUp, this,
            &OptionsContainer::btnSaveSettings_MouseUp);
    connect(btnReset, &CustomButton::MouseUp, this, &OptionsContainer::btnReset_MouseUp);
    ConnectSidebarButtons();
    ConnectTables();
}

// Tabs

void OptionsContainer::SelectSubPage(qint64 index) {
    // The stack signals only a real change of index. Choosing the sub-page already on show
    // therefore does not run SetTabs again.
    OptionPages->setCurrentIndex(int(index));
}

// Needs no load of its own, since SetTabs updates the template list whenever it marks this tab.
void OptionsContainer::btnImportTemplateTab_MouseUp(int, int) { SelectSubPage(kTemplatesPage); }

void OptionsContainer::btnAppOptionsTab_MouseUp(int, int) {
    SelectSubPage(kSettingsPage);
    // Runs on every click, even when the settings are already on show. OnPageChange does not call
    // it.
    LoadOptions();
}

void OptionsContainer::btnDBCleanupTab_MouseUp(int, int) {
    SelectSubPage(kRoutinesPage);
    DatabaseCleanupPage->LoadProfiles();
}

void OptionsContainer::btnTableTab_MouseUp(int, int) {
    SelectSubPage(kTablesPage);
    LoadFalsePositiveList();
    LoadGroupTable();
    LoadAncestrySegments();
}

void OptionsContainer::OptionPages_Change(int index) {
    CurrentPage = index;
    SetTabs(index);
}

void OptionsContainer::SetTabs(qint64 index) {
    TabContainer* const tabs[] = {btnImportTemplateTab, btnAppOptionsTab, btnDBCleanupTab,
                                  btnTableTab};
    // All four captions are reset first, so the previous tab need not be known and at most one
    // ends up marked.
    for (TabContainer* tab : {btnAppOptionsTab, btnDBCleanupTab, btnImportTemplateTab, btnTableTab})
        SetCaptionColor(*tab, App::NotSelectedColor);
    static const char* const kStatus[] = {
        "Select and activate the import data templates to be used",
        "Set display, import and app options here",
        "BACKUP the database before running database routines.  Double-click a routine to run it",
        "Click on table entry to change.  Right click to delete.",
    };
    // Guards the two array lookups below. An index such as -1, which the stack reports once it is
    // empty, leaves every tab unmarked and the status text as it was.
    if (index < kTemplatesPage || index > kTablesPage) return;
    SetCaptionColor(*tabs[index], App::SelectedColor);
    MainLink::Current().SetStatus(kStatus[index]);
    if (index == kTemplatesPage) DataTemplates->UpdateTemplateList();
}

// The page shows the sub-page it showed when it was left. Its tab is marked
// again, so that the first showing lists the templates too.
void OptionsContainer::OnPageChange() {
    DataTemplates->AdvancedBox->LoadProviders();
    DataTemplates->AdvancedBox->LoadSources();
    // Setting the index the stack already has would emit nothing, so SetTabs is called directly.
    // On the first showing both values are 0 and this branch runs. When CurrentPage was set from
    // elsewhere, the change signal calls SetTabs instead.
    if (OptionPages->currentIndex() == CurrentPage)
        SetTabs(CurrentPage);
    else
        SelectSubPage(CurrentPage);
}

// Both lists hold rows of the current profile. Group names and source colours are not read again
// here.
void OptionsContainer::OnProfileChange() {
    LoadAncestrySegments();
    LoadFalsePositiveList();
}

void OptionsContainer::ShowChanges(const RecordChanges& changes) {
    if (changes.Has(RecordChanges::GroupNames)) {
        // The Reload forms wait for a name or side still being typed, which a plain load could
        // overwrite.
        ReloadGroupTable();
        ReloadAncestrySegments();
    }
    // What the statistics count: relatives, DNA segments and triangulations.
    const unsigned counted =
        RecordChanges::Segments | RecordChanges::ProfileLinks | RecordChanges::Sources;
    // One of the three kinds is enough; a notice of group names alone starts no count.
    if (changes.kinds & counted) RecountStatistics();
}

// Counted once the command that wrote has ended, so that its later writes
// (the profiles' own relatives made again after a deletion) are counted too,
// and once for all the notices of the command.
void OptionsContainer::RecountStatistics() {
    // With three notices from one command, the first queues the count and the other two return
    // here.
    if (DBStats->text().isEmpty() || m_recountPending) return;
    m_recountPending = true;
    // A zero timer fires when control is back in the event loop. Passing this as context drops the
    // call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before counting, so that a later notice can queue a new count.
        m_recountPending = false;
        // Checked again because the statistics may have been cleared while the timer was waiting.
        if (!DBStats->text().isEmpty()) btnStats_MouseUp(0, 0);
    });
}

void OptionsContainer::UpdateRoutineSources() { DatabaseCleanupPage->UpdateSources(); }
