#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

#include "app/MainLink.h"
#include "records/Profile.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/ProportionalResizer.h"

class AboutContainer;
class AncestorContainer;
class CustomLabelAction;
class CustomTab;
class EscapeKeyFilter;
class ImportControl;
class OptionsContainer;
class PagePanel;
class ProfileContainer;
class QComboBox;
class QLabel;
class QMenu;
class RelativeContainer;
class RelativeListContainer;
class RowSet;
class SegmentContainer;
class SegmentMapContainer;

// Builds the pages of the main window; a test gives its own to watch them.
class MainPageFactory {
public:
    virtual ~MainPageFactory() = default;
    virtual ProfileContainer* MakeProfilePage(QWidget* parent) const;
    virtual MatchGridContainer* MakeMatchPage(QWidget* parent) const;
    virtual RelativeContainer* MakeRelativePage(QWidget* parent) const;
    virtual AncestorContainer* MakeAncestorPage(QWidget* parent) const;
    virtual SegmentContainer* MakeSegmentPage(QWidget* parent) const;
    virtual OptionsContainer* MakeOptionsPage(QWidget* parent) const;
    virtual RelativeListContainer* MakeDetailedList(QWidget* parent) const;
};

// The main window: the product picture, the profile selector, the tab bar over
// the eight pages, the status line and the version footer. Every part of the
// program reaches it through Main::Instance(); closing it shuts the program down.
class Main : public QMainWindow, public MainLink {
    Q_OBJECT

public:
    // Page indices, used throughout the program.
    enum Page {
        kHelpPage = 0,
        kProfilesPage = 1,
        kChromosomesPage = 2,
        kRelativeDetailPage = 3,
        kAncestorsPage = 4,
        kSegmentMapPage = 5,
        kOptionsPage = 6,
        kRelativeListPage = 7,
        kPageCount = 8
    };

    explicit Main(QWidget* parent = nullptr);
    explicit Main(const MainPageFactory& pages, QWidget* parent = nullptr);
    ~Main() override;

    // The one main window.
    static Main& Instance();
    // The main window's resizing ratio; 1 while there is no main window.
    static double CurrentResizeRatio();

    // What the application core asks of the window.
    void SetTitle(const QString& title) override;
    void SetVersionFooter(const QString& text) override;
    void SetStatus(const QString& text) override;
    void ClearCurrentProfile() override;
    void SetResetRelativeList() override;
    void LoadGroupNames() override;
    void LoadProfileNames() override;
    // The source set-up box reloads the sources and refills every source choice.
    void LoadSources() override;
    void DisplayVersionMsg() override;
    void UpgradeAncestors() override;
    void StartTimers() override;
    void AddImportMenu() override;
    // The Import Data menu's one item while no template is active.
    static const QString kNoTemplates;
    // Every open of a database refills the options list and the letters.
    void LoadOptionsPage() override;
    void InstallMenuBar() override;

    // Appends the provider's submenu of templates to the Import Data menu,
    // when the provider has templates.
    void AddMenuSubItems(QMenu* menu, const QString& provider);
    bool CheckForChange(bool noQuestion) override;
    std::optional<qint64> CurrentProfileId() const override;
    void SetCurrentProfile(qint64 profileId) override;
    void SetProfile(qint64 profileId) override;
    void RemoveRelatives(const QSet<qint64>& relativeIds) override;
    // Forwards the changes to the pages that show them; those of a kind that
    // an open window holds wait until it closes.
    void RecordsChanged(const RecordChanges& changes) override;
    // While the window is open, the pages' reloads for changes of these kinds
    // (RecordChanges::Kind) wait: the window works on those records itself.
    // Gathered into one notice, they reach the pages once it has closed.
    void HoldReloads(QWidget* window, unsigned kinds);

    // Controls
    QLabel* Status() const { return m_status; }
    QLabel* VersionFooter() const { return m_versionFooter; }
    QTimer& TheTimer() { return m_timer; }
    PagePanel* myPagePanel() const { return m_pagePanel; }
    QComboBox* myProfile() const { return m_profile; }
    SegmentMapContainer* ChrMap() const { return m_chrMap; }
    AboutContainer* AboutPage() const { return m_aboutPage; }
    ProfileContainer* ProfilePage() const { return m_profilePage; }
    MatchGridContainer* MatchPage() const { return m_matchPage; }
    // The chromosome browser as the option list reads and sets its toolbar.
    MatchGridContainer* MatchPage() override { return m_matchPage; }
    RelativeContainer* RelativePage() const { return m_relativePage; }
    AncestorContainer* AncestorPage() const { return m_ancestorPage; }
    SegmentContainer* SegmentPage() const { return m_segmentPage; }
    OptionsContainer* OptionsPage() const { return m_optionsPage; }
    RelativeListContainer* DetailedList() const { return m_detailedList; }
    // The tab faces, the face of page i at index i.
    const QVector<CustomTab*>& TabBar() const { return m_tabBar; }
    // The caption on the tab face of a page.
    CustomLabelAction* TabCaption(int page) const { return m_tabCaptions.value(page); }
    ProportionalResizer& ResizeMyControls1() { return m_resizer; }

    // The current profile; null until one is made current, a record with Id -1
    // when none is. A new record replaces it at every change, so a holder of
    // the previous one keeps seeing the previous profile.
    std::shared_ptr<const Profile> CurrentProfile() const { return m_currentProfile.load(); }

    // The import engine's side of the window: the abort of a running import
    // and its windows. The caller keeps ownership; nullptr restores the silent one.
    void SetImportControl(ImportControl* control);
    ImportControl& Imports() const { return *m_importControl; }

    // The source code of a source name; -1 for a name that no source has.
    std::function<qint64(const QString& sourceName)> SourceCodeOf;

    // Profile ids in the order of the selector's rows.
    QVector<qint64> ProfileIds;
    // The window's scale against its design size of 1280 x 720.
    double ResizeRatio = 1.0;
    // The page shown before the current one; -1 asks the relative list to reload.
    qint64 LastPage = -1;
    // True while one press of the Escape key is being handled.
    bool ESCHit = false;

    // Opening, resizing, maximising and closing
    void Event_Open();
    void Event_Resized();
    void Event_Maximize();
    void Event_Close();

    // Tab bar and page switching
    void btnHelp_MouseUp(int x, int y);
    void btnProfiles_MouseUp(int x, int y);
    void btnChrBrowser_MouseUp(int x, int y);
    void btnRelativeDetail_MouseUp(int x, int y);
    void btnAncestors_MouseUp(int x, int y);
    void btnSegmentMap_MouseUp(int x, int y);
    void btnOptions_MouseUp(int x, int y);
    void btnRelativeList_MouseUp(int x, int y);
    void myPagePanel_Change();
    // Shows the relative list and refreshes the row of the relative open on the relative page.
    void ShowRelativeList();
    // When the import summary closes: resets the relative list page when an
    // import added a relative.
    void ResetRelativeListIfAsked();
    // When an import has ended: the profiles page shows its ImportList row and
    // every page reads again what it shows of the relatives.
    void ShowImportEnd();

    // Profile selector
    void myProfile_Change();
    // Makes the profile of the selected row current when it is not already.
    void OnProfileChange();

    // Start-up profile fixes, run for each profile at every rebuild of the selector.
    void UpgradeProfileKeys(RowSet& profilesRow);
    void FixProfileRelatives(qint64 profileId);

    void TheTimer_Action();

    // File-menu database commands; true when New, Open, Save As or Restore went through.
    void AddMenuHandlers();
    bool NewMenu_Action();
    bool OpenMenu_Action();
    bool BackupDatabase_Action();
    bool SaveAs_Action();
    bool RestoreDatabase_Action();
    bool DecryptDatabase_Action();
    // Closes the open database, opens the file and resets every page.
    void SwitchDatabases(const QString& file);
    // Tells the page of the last change of the current profile when it has
    // not been told yet: a page that a command sets up before showing it.
    void TellPageOfProfile(int page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNamesAnew();
    void BuildWindow(const MainPageFactory& pages);
    void BuildTabBar();
    void BuildPages(const MainPageFactory& pages);
    void SelectPage(int page);
    void TellPagesOfProfile();
    // After a refused save: the selector goes back to the current profile,
    // unnoticed; false when it already shows it or cannot.
    bool KeepShownProfile();
    // Every list and choice of group names reads them again.
    void ShowGroupNames();
    // The confirmation report window closes, asking about unsaved changes first.
    void CloseConfirmationReport();
    void ResetVisiblePage();
    void AddProfileRows();
    void AnalyzeDatabase();
    QLabel* AddFooterLabel(const QRect& place, Qt::Alignment alignment, const QFont& font);
    // The kinds that the open holding windows keep from the pages.
    unsigned HeldKinds() const;
    // The window closed: the changes no other window holds reach the pages.
    void ReleaseReloads(const QObject* window);

    QWidget* m_central = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_versionFooter = nullptr;
    QComboBox* m_profile = nullptr;
    PagePanel* m_pagePanel = nullptr;
    SegmentMapContainer* m_chrMap = nullptr;
    AboutContainer* m_aboutPage = nullptr;
    ProfileContainer* m_profilePage = nullptr;
    MatchGridContainer* m_matchPage = nullptr;
    RelativeContainer* m_relativePage = nullptr;
    AncestorContainer* m_ancestorPage = nullptr;
    SegmentContainer* m_segmentPage = nullptr;
    OptionsContainer* m_optionsPage = nullptr;
    RelativeListContainer* m_detailedList = nullptr;
    QVector<CustomTab*> m_tabBar;
    // The pages not yet told of the last change of the current profile.
    QSet<int> m_pagesToTellOfProfile;
    QVector<CustomLabelAction*> m_tabCaptions;
    std::atomic<std::shared_ptr<const Profile>> m_currentProfile;
    ImportControl* m_importControl = nullptr;
    EscapeKeyFilter* m_escapeKey = nullptr;
    ProportionalResizer m_resizer;
    QTimer m_timer;
    bool m_wasMaximized = false;
    bool m_closed = false;
    struct ReloadHold {
        QPointer<QObject> window;
        unsigned kinds = 0;
    };
    QVector<ReloadHold> m_reloadHolds;
    // The changes that wait for a holding window to close; no kinds, none.
    RecordChanges m_heldChanges;
};
