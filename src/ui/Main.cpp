/*
 * Builds the main window at a fixed design size, switches it between pages by a row of tabs, and
 * takes the program down in order when it closes. The constructor creates the widgets, pages and
 * menu, and Event_Open then hands the finished layout to the resizer, which runs again at each
 * resize of the central widget. Tabs come from a table that ties a page to its face, caption and
 * click handler. On closing, closeEvent asks about unsaved work and may refuse; Event_Close then
 * waits for a running import, saves the settings and releases the database.
 */
#include "ui/Main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <stdexcept>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/DatabaseLock.h"
#include "common/SourceLookups.h"
#include "app/Dialogs.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/SourceSetup.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ProfileContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "reports/ui/ConfirmAncestors.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentMapContainer.h"
#include "ui/AboutContainer.h"
#include "ui/Canvas.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomTab.h"
#include "ui/EscapeKeyFilter.h"
#include "ui/Fonts.h"
#include "ui/ImportControl.h"
#include "ui/PagePanel.h"
#include "ui/Pictures.h"

namespace {

// The window that Instance and CurrentResizeRatio refer to: set by the constructor, cleared by the
// destructor.
Main* instance = nullptr;
// Stands in whenever no import control is set, so that m_importControl is never null and
// Event_Close can call it unchecked.
ImportControl silentImports;

constexpr int kDesignWidth = 1280;
constexpr int kDesignHeight = 720;

// The tab faces and their captions, from left to right on screen.
struct TabDesign {
    // The index of the tab in m_tabBar and m_tabCaptions, so it must be below kPageCount.
    int page;
    const char* face;
    const char* caption;
    const char* text;
    const char* help;
    // In design pixels. Tabs are 120 wide and start 125 apart, which leaves a gap of 5; the last
    // one ends at 1237, inside the 1280 of the design.
    int left;
    void (Main::*click)(int, int);
};

const TabDesign kTabs[] = {
    {Main::kProfilesPage, "TabProfile", "btnProfiles", "Profiles",
     "Add and edit profile information", 242, &Main::btnProfiles_MouseUp},
    {Main::kChromosomesPage, "TabChromsome", "btnChrBrowser", "Chromosomes",
     "Show Chromosome Browser page for selected profile", 367, &Main::btnChrBrowser_MouseUp},
    {Main::kRelativeListPage, "TabRelativeList", "btnRelativeList", "Relative List",
     "Edit information on Relatives for all profiles", 492, &Main::btnRelativeList_MouseUp},
    {Main::kRelativeDetailPage, "TabRelativeDetail", "btnRelativeDetail", "Relative Detail",
     "Edit information on Relatives for all profiles", 617, &Main::btnRelativeDetail_MouseUp},
    {Main::kAncestorsPage, "TabAncestors", "btnAncestors", "Ancestors",
     "Load or update Ancestors and surnames from a gedcom file", 742, &Main::btnAncestors_MouseUp},
    {Main::kSegmentMapPage, "TabSegmentMap", "btnSegmentMap", "Segment Map",
     "Edit Segment Map data for selected profile", 867, &Main::btnSegmentMap_MouseUp},
    {Main::kOptionsPage, "TabOptions", "btnOptions", "Options", "Update TSK options and settings",
     992, &Main::btnOptions_MouseUp},
    {Main::kHelpPage, "TabHelp", "btnHelp", "Help", "Display Help page", 1117,
     &Main::btnHelp_MouseUp},
};

}  // namespace

// As with the other pages made here, the parent widget owns the result and deletes it.
ProfileContainer* MainPageFactory::MakeProfilePage(QWidget* parent) const {
    return new ProfileContainer(parent);
}

MatchGridContainer* MainPageFactory::MakeMatchPage(QWidget* parent) const {
    return new MatchGridContainer(parent);
}

RelativeContainer* MainPageFactory::MakeRelativePage(QWidget* parent) const {
    return new RelativeContainer(parent);
}

AncestorContainer* MainPageFactory::MakeAncestorPage(QWidget* parent) const {
    return new AncestorContainer(parent);
}

SegmentContainer* MainPageFactory::MakeSegmentPage(QWidget* parent) const {
    return new SegmentContainer(parent);
}

OptionsContainer* MainPageFactory::MakeOptionsPage(QWidget* parent) const {
    return new OptionsContainer(parent);
}

RelativeListContainer* MainPageFactory::MakeDetailedList(QWidget* parent) const {
    return new RelativeListContainer(parent);
}

// The temporary factory lives only until the constructor it is passed to returns, so nothing may
// keep a reference to it.
Main::Main(QWidget* parent) : Main(MainPageFactory(), parent) {}

Main::Main(const MainPageFactory& pages, QWidget* parent)
    : QMainWindow(parent),
      SourceCodeOf(&Globals::ToMatchSourceCode),
      m_importControl(&silentImports) {
    // Set before the pages are built, so that code run while building them can already call
    // Instance; the page members are still being filled in at that time.
    instance = this;
    setObjectName("Main");
    BuildWindow(pages);
    InstallMenuBar();
    AddMenuHandlers();
    // The menu's height is added on top of the design height, so that the contents keep their full
    // 720: a menu 22 high makes a window of 742.
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(kDesignWidth, kDesignHeight + menuHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
    m_escapeKey = new EscapeKeyFilter(this);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &Main::TheTimer_Action);
    // Comes last because it uses the match page, the page panel and the tab faces, which
    // BuildWindow has to create first.
    Event_Open();
}

Main::~Main() {
    // A newer window may have taken the pointer over, and its entry must stay.
    if (instance == this) instance = nullptr;
}

Main& Main::Instance() {
    if (!instance) throw std::logic_error("The main window does not exist");
    return *instance;
}

// Without a window the design size counts as unscaled, whereas Instance throws.
double Main::CurrentResizeRatio() { return instance ? instance->ResizeRatio : 1.0; }

void Main::BuildWindow(const MainPageFactory& pages) {
    m_central = new QWidget(this);
    m_central->setObjectName("MainContents");
    // A child widget paints its palette's window colour only with this set; otherwise the white
    // below would not show.
    m_central->setAutoFillBackground(true);
    QPalette white = m_central->palette();
    white.setColor(QPalette::Window, App::ColorWhite);
    m_central->setPalette(white);
    m_central->resize(kDesignWidth, kDesignHeight);
    setCentralWidget(m_central);

    // Made first, since later siblings are stacked above earlier ones: the tabs reach down to 103
    // and cover the border's top edge at 95, and the page panel lies within the border.
    auto* border = new RectangleShape(m_central);
    border->setObjectName("myPagePanelBorder");
    border->setGeometry(10, 95, 1260, 600);
    border->SetTopLeftColor(App::ColorGrey);
    border->SetCornerSize(16);
    auto* banner = new Canvas(&Pictures::PaintBanner, m_central);
    banner->setObjectName("Canvas1");
    banner->setGeometry(0, 0, 362, 77);
    m_chrMap = new SegmentMapContainer(QRect(444, 15, 820, 45), m_central);
    m_chrMap->hide();
    BuildTabBar();

    m_profile = new QComboBox(m_central);
    m_profile->setObjectName("myProfile");
    m_profile->setGeometry(42, 78, 190, 25);
    m_profile->setToolTip("Select Profile to View");
    m_profile->setPlaceholderText("Select Profile");
    m_profile->setFont(Fonts::Georgia());
    m_profile->setFocusPolicy(Qt::ClickFocus);
    // This signal also comes when the program itself changes the selection, not only when the user
    // does.
    connect(m_profile, &QComboBox::currentIndexChanged, this, &Main::myProfile_Change);

    m_pagePanel = new PagePanel(m_central);
    m_pagePanel->setObjectName("myPagePanel");
    m_pagePanel->setGeometry(15, 105, 1250, 585);
    BuildPages(pages);
    // Connected after the pages are added, so the handler does not run while some of them are
    // still missing.
    connect(m_pagePanel, &PagePanel::Change, this, &Main::myPagePanel_Change);

    m_status = AddFooterLabel({148, 695, 982, 20}, Qt::AlignCenter, Fonts::Georgia());
    m_status->setObjectName("Status");
    m_versionFooter =
        AddFooterLabel({1142, 695, 118, 20}, Qt::AlignRight | Qt::AlignVCenter, Fonts::Calibri());
    m_versionFooter->setObjectName("VersionFooter");
    m_versionFooter->setText("TSK 2020r08");
    // The central widget is watched instead of the window because its size leaves out the menu
    // bar, as the design measures do.
    m_central->installEventFilter(this);
}

void Main::BuildTabBar() {
    // A page without an entry in the table keeps a null face and caption. Event_Open marks the
    // face of the selected page without a check, so the page shown at the start needs a tab.
    m_tabBar.resize(kPageCount);
    m_tabCaptions.resize(kPageCount);
    for (const TabDesign& tab : kTabs) {
        auto* face = new CustomTab(m_central);
        face->setObjectName(tab.face);
        face->setGeometry(tab.left, 78, 120, 25);
        // Made after the face and given the same place, so it lies on top and receives the mouse.
        auto* caption = new CustomLabelAction(tab.text, m_central);
        caption->setObjectName(tab.caption);
        caption->setGeometry(face->geometry());
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(Fonts::Georgia());
        caption->SetHelp(tab.help);
        caption->setCursor(Qt::PointingHandCursor);
        connect(caption, &CustomLabelAction::MouseUp, this, tab.click);
        m_tabBar[tab.page] = face;
        m_tabCaptions[tab.page] = caption;
    }
}

void Main::BuildPages(const MainPageFactory& pages) {
    // Page places inside the panel, which stands at 15, 105 in the window.
    const Qt::Edges fixed = Qt::LeftEdge | Qt::TopEdge;
    const Qt::Edges wide = fixed | Qt::RightEdge;
    m_aboutPage = new AboutContainer(m_pagePanel);
    m_pagePanel->AddPage(m_aboutPage, {25, 5, 1200, 570}, fixed);
    m_profilePage = pages.MakeProfilePage(m_pagePanel);
    m_pagePanel->AddPage(m_profilePage, {5, 5, 1240, 570}, fixed);
    m_matchPage = pages.MakeMatchPage(m_pagePanel);
    m_pagePanel->AddPage(m_matchPage, {5, 5, 1240, 570}, wide);
    m_relativePage = pages.MakeRelativePage(m_pagePanel);
    // This page starts 5 lower than the others and ends at 580, still within the panel's height of
    // 585.
    m_pagePanel->AddPage(m_relativePage, {5, 10, 1240, 570}, fixed);
    m_ancestorPage = pages.MakeAncestorPage(m_pagePanel);
    // The ancestors page scales with the window even while resizing is off.
    m_pagePanel->AddPage(m_ancestorPage, {5, 5, 1240, 570}, wide);
    m_segmentPage = pages.MakeSegmentPage(m_pagePanel);
    m_pagePanel->AddPage(m_segmentPage, {5, 5, 1240, 570}, fixed);
    m_optionsPage = pages.MakeOptionsPage(m_pagePanel);
    m_pagePanel->AddPage(m_optionsPage, {5, 5, 1240, 570}, fixed);
    m_detailedList = pages.MakeDetailedList(m_pagePanel);
    m_pagePanel->AddPage(m_detailedList, {5, 5, 1240, 570}, wide);
}

QLabel* Main::AddFooterLabel(const QRect& place, Qt::Alignment alignment, const QFont& font) {
    auto* label = new QLabel(m_central);
    label->setGeometry(place);
    label->setAlignment(alignment);
    label->setFont(font);
    // With no text interaction and no focus, a click on a footer neither selects text nor takes
    // the keyboard from a page.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// The window does not own the control: it must live until the window has closed or another is set.
// Null brings back the default.
void Main::SetImportControl(ImportControl* control) {
    m_importControl = control ? control : &silentImports;
}

void Main::SetTitle(const QString& title) {
    setWindowTitle(title);
}

void Main::SetVersionFooter(const QString& text) {
    m_versionFooter->setText(text);
}

void Main::SetStatus(const QString& text) {
    m_status->setText(text);
}

void Main::ClearCurrentProfile() {
    m_currentProfile.store(nullptr);
}

// Only leaves a request; ResetRelativeListIfAsked carries it out later.
void Main::SetResetRelativeList() {
    m_relativePage->ResetRelativeList = true;
}

void Main::LoadGroupNames() {
    m_relativePage->LoadMRCAGroupNames();
    m_relativePage->LoadGroupNames();
}

void Main::ResetRelativeListIfAsked() {
    if (!m_relativePage->ResetRelativeList) return;
    // The relatives that the import added are listed at the next load.
    m_detailedList->ProfileRelatives.clear();
    m_detailedList->ClearList();
    // Cleared before the load, so that a request made during the load is kept for the next call.
    m_relativePage->ResetRelativeList = false;
    m_relativePage->LoadRelatives();
}

void Main::ShowImportEnd() {
    if (m_profilePage->ProfileId >= 0) m_profilePage->LoadImportList();
    // The import wrote on its own thread; the pages hear of it here.
    RecordsChanged({.kinds = RecordChanges::Fields | RecordChanges::Segments |
                             RecordChanges::Notes | RecordChanges::ProfileLinks |
                             RecordChanges::GroupNames,
                    .allRelatives = true});
}

void Main::LoadSources() {
    m_optionsPage->DataTemplates->AdvancedBox->LoadSources();
}

void Main::UpgradeAncestors() {
    m_ancestorPage->UpgradeAncestors();
}

void Main::StartTimers() {
    // Often enough for a key press, without keeping a core busy.
    m_timer.setInterval(50);
    m_timer.start();
}

// The end after an unexpected error stores what it can without asking.
bool Main::CheckForChange(bool noQuestion) {
    return m_relativePage->CheckForChange(noQuestion || App::EndingOnError);
}

std::optional<qint64> Main::CurrentProfileId() const {
    // The local shared pointer keeps the profile alive between the check and the read, even if
    // ClearCurrentProfile runs in between.
    const std::shared_ptr<const Profile> profile = CurrentProfile();
    if (!profile) return std::nullopt;
    return profile->Id;
}

void Main::LoadOptionsPage() { m_optionsPage->LoadOptions(); }

// Shows the notes once per release. The release number is stored only after the message, and if
// saving fails the user is told and the notes may come again at the next start.
void Main::DisplayVersionMsg() {
    SelectPage(int(App::Options.OpeningPage));
    if (App::Options.VersionNotes == App::ReleaseNumber) return;
    Globals::ShowMsg(App::VersionText() +
                     "~~It's complicated.  Please read the user guide, view the videos then make "
                     "further inquiries in the Facebook Users Group.~~Remove old data import "
                     "templates and reactivate the ones you use to ensure data loads correctly "
                     "with a new version of the app.");
    App::Options.VersionNotes = App::ReleaseNumber;
    if (!App::SaveSettings()) App::ShowSettingsFailure();
}

void Main::Event_Open() {
    // CustomizeWindowHint drops the default title bar hints, so only those listed remain, and a
    // close button is not among them. Qt hides a window whose flags change, so this belongs before
    // it is first shown.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    m_matchPage->ScrollIndex = -1;
    m_resizer.Init(m_central, kDesignWidth, kDesignHeight);
    // Looked up by the object name given in BuildWindow; the two names must match, or the search
    // finds nothing.
    m_resizer.SetAnchors(findChild<RectangleShape*>("myPagePanelBorder"),
                         Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    m_resizer.SetAnchors(m_pagePanel, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    // The face of the page shown in the design is marked before any page change.
    m_tabBar.at(m_pagePanel->SelectedPanelIndex())->SetFillColor(App::ColorGrid);
}

// The ratio is taken first, so that the pages sizing themselves read the new one.
void Main::Event_Resized() {
    if (ProportionalResizer::IsActive()) {
        // The smaller side decides, measured against 720: contents of 1600 by 900 give 1.25, and
        // 600 by 900 give about 0.83.
        const double ratio =
            std::min(m_central->width(), m_central->height()) / double(kDesignHeight);
        // Contents without any width or height would give 0, and everything scaled by the ratio
        // would vanish.
        ResizeRatio = ratio == 0 ? 0.1 : ratio;
    }
    m_resizer.SizAll(m_central);
}

void Main::Event_Maximize() {
    // Maximizing needs window resizing to be on; if the options page does not enable it, the
    // window goes back to its normal size.
    if (!m_optionsPage->EnableWindowResizing(true)) showNormal();
}

void Main::Event_Close() {
    // The wait below handles events, so another close can arrive in the middle of this one; it
    // ends here.
    if (m_closed) return;
    m_closed = true;
    while (App::ImportState == App::ImportThreadState::Running) {
        SetStatus("Updating database.  Please be patient.");
        repaint();
        QThread::yieldCurrentThread();
        // Handling events keeps the window painting and delivers calls queued for this thread
        // while the import finishes. The short sleep afterwards spares the processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    m_importControl->CloseImportWindows();
    if (!App::SaveSettings()) App::ShowSettingsFailure();
    if (App::isConnected) AnalyzeDatabase();
    App::isClosing = true;
    // Closing a large file takes a while too; the wait cursor stays until the end.
    if (App::isConnected) Globals::SetWaitCursor();
    // The copy comes before the unlock, so that the lock is still held while it is made.
    App::CopyDatabase({}, {}, {}, false);
    Globals::UnlockDatabase();
    App::Quit();
}

// The whole database's statistics take a while on a large file: the user sees why.
void Main::AnalyzeDatabase() {
    SetStatus("Optimizing database.  Please be patient.");
    // The statement below blocks the event loop, so the status has to be painted now or it would
    // appear only afterwards.
    repaint();
    Globals::SetWaitCursor();
    App::dbExecute("ANALYZE");
    Globals::SetPointerCursor();
}

void Main::closeEvent(QCloseEvent* event) {
    // After an unexpected error nothing is asked and the close cannot be refused.
    if (App::EndingOnError) {
        Event_Close();
        event->accept();
        return;
    }
    // The relative page's edits are stored first; a refused save keeps the program.
    if (!m_relativePage->CheckForChange(false)) {
        event->ignore();
        return;
    }
    // Unsaved report text is asked about as the report's own Close does.
    auto* report = qobject_cast<ConfirmAncestors*>(App::ConfirmAncestorsWindow.data());
    if (report && !report->CloseAsked()) {
        event->ignore();
        return;
    }
    // Asked only after the steps that can still refuse the close; no result is read here, so it
    // does not stop it.
    m_optionsPage->AskToSaveLetters();
    Event_Close();
    event->accept();
}

void Main::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const bool maximized = isMaximized();
        // Acts only on the step into the maximized state, since this event also comes for other
        // state changes. The call is queued because Event_Maximize may change the state again,
        // which should wait until this change has been handled.
        if (maximized && !m_wasMaximized)
            QMetaObject::invokeMethod(this, &Main::Event_Maximize, Qt::QueuedConnection);
        m_wasMaximized = maximized;
    }
    QMainWindow::changeEvent(event);
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    // The widget already has its new size when this event arrives, so Event_Resized can read it.
    // The event is then passed on as usual.
    if (watched == m_central && event->type() == QEvent::Resize) Event_Resized();
    return QMainWindow::eventFilter(watched, event);
}
