#pragma once

#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QVector>
#include <optional>

#include "ui/PageContainer.h"

class DataTemplateContainer;
class DatabaseCleanup;
class ListBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTextEdit;
class CustomButton;
class CustomTextField;
class RectangleShape;
struct AncestryRow;
class TabContainer;
struct RecordChanges;

// The options page (page 6): a sidebar of four tabs over the sub-pages of
// OptionPages: 0 the import data templates, 1 the application settings, 2 the
// database routines, 3 the tables.
class OptionsContainer : public PageContainer {
    Q_OBJECT

public:
    enum SubPage : qint64 { kTemplatesPage = 0, kSettingsPage = 1, kRoutinesPage = 2, kTablesPage = 3 };

    explicit OptionsContainer(QWidget* parent = nullptr);

    // Sidebar
    RectangleShape* const Rectangle11;
    TabContainer* const btnImportTemplateTab;
    TabContainer* const btnAppOptionsTab;
    TabContainer* const btnDBCleanupTab;
    TabContainer* const btnTableTab;
    RectangleShape* const Rectangle10;
    RectangleShape* const Rectangle12;
    CustomButton* const btnStats;
    QLabel* const DBStats;
    QLabel* const Label18;
    CustomButton* const btnExportMatches;
    CustomButton* const btnExportRelatives;
    CustomButton* const btnExportMapSegments;
    CustomButton* const btnExportICWs;
    CustomButton* const btnExportKeys;
    CustomButton* const btnExportAhnentafel;
    QLabel* const Label19;
    ListBox* const SourceListBox;
    QStackedWidget* const OptionPages;

    // Sub-page 0, the import data templates.
    DataTemplateContainer* const DataTemplates;

    // Sub-page 1, the application settings.
    RectangleShape* const Rectangle1;
    ListBox* const OptionsList;
    CustomButton* const btnSaveSettings;
    CustomButton* const btnReset;
    RectangleShape* const Rectangle2;
    QLabel* const Label15;
    QPlainTextEdit* const FormLetter;
    QLabel* const Label17;
    QLabel* const Label16;
    QLabel* const Label33;
    QTextEdit* const ReplyLetter;

    // Sub-page 2, the database routines.
    DatabaseCleanup* const DatabaseCleanupPage;

    // Sub-page 3, the tables: false-positive regions, group names, ancestry.
    RectangleShape* const Rectangle13;
    QLabel* const Label29;
    ListBox* const FalsePositiveList;
    CustomTextField* const fpChr;
    CustomTextField* const fpStart;
    CustomTextField* const fpEnd;
    CustomButton* const fpAdd;
    RectangleShape* const Rectangle14;
    QLabel* const Label30;
    ListBox* const GroupListBox;
    CustomTextField* const grpName;
    CustomButton* const grpAdd;
    RectangleShape* const Rectangle15;
    QLabel* const Label31;
    QLabel* const Label32;
    ListBox* const AncestryList;
    CustomButton* const AncestryAdd;

    void SetTabs(qint64 index);
    void OnPageChange() override;
    void OnProfileChange() override;
    // After a committed write: the group lists and the ancestry list follow
    // group names, and statistics on show are counted again. Reads only.
    void ShowChanges(const RecordChanges& changes);
    // Statistics on show are counted again once the event loop runs; nothing
    // while none are shown.
    void RecountStatistics();
    virtual void LoadGroupTable();
    virtual void LoadAncestrySegments();
    virtual void LoadFalsePositiveList();
    // The source choice of the database routines sub-page.
    void UpdateRoutineSources();

    // False-positive regions of the current profile.
    void fpChr_LostFocus();
    void fpStart_LostFocus();
    void fpEnd_LostFocus();
    void fpAdd_MouseUp(int x, int y);
    QStringList FalsePositiveList_ConstructContextualMenu() const;
    bool FalsePositiveList_ContextualMenuAction(const QString& item);

    // Group names with their colours.
    void grpAdd_MouseUp(int x, int y);
    void grpName_KeyUp(const QString& key);
    bool GroupListBox_CellClick(int row, int column);
    // Commits a name typed into the list, on the row it was typed in.
    void GroupListBox_Change();
    QStringList GroupListBox_ConstructContextualMenu(const QPoint& at) const;
    bool GroupListBox_ContextualMenuAction(const QString& item);
    void DeleteGroup();

    // The ancestry composition of the current profile.
    void AncestryAdd_MouseUp(int x, int y);
    bool AncestryList_CellClick(int row, int column);
    // Stores the side of the selected row.
    void AncestryList_Change();
    QStringList AncestryList_ConstructContextualMenu(const QPoint& at) const;
    bool AncestryList_ContextualMenuAction(const QString& item);
    bool AddAncestrySegmentsToMap();

    // The colours of the sources.
    void LoadSourceListBox();
    bool SourceListBox_CellClick(int row, int column);

    // The options list and the letters from the options of the open database.
    virtual void LoadOptions();
    void AddOptionListRow(qint64 id, const QString& label, const QString& value);
    // Stores every option, with the letters when one was edited, and says so.
    void SaveOptions();
    // Before another database replaces the open one: unsaved letter edits are
    // saved into the open one or dropped, as the user answers.
    void AskToSaveLetters();

    // Whether the window may be resized with its contents. Switching the
    // window-resizing option asks first, then saves it and quits, since the
    // program must start again with it.
    bool EnableWindowResizing(bool allow);
    // The file that receives the automatic backup, with a first copy at once.
    void SetBackUpLocation();
    // Marks every match key primary or secondary, after asking; false when declined.
    bool SetupPrimaryKeys();

    // Handlers
    void btnImportTemplateTab_MouseUp(int x, int y);
    void btnAppOptionsTab_MouseUp(int x, int y);
    void btnDBCleanupTab_MouseUp(int x, int y);
    void btnTableTab_MouseUp(int x, int y);
    void OptionPages_Change(int index);
    bool OptionsList_CellClick(int row, int column);
    void OptionsList_CellAction(int row, int column);
    void FormLetter_TextChange();
    void ReplyLetter_TextChange();
    void btnSaveSettings_MouseUp(int x, int y);
    void btnReset_MouseUp(int x, int y);
    void btnStats_MouseUp(int x, int y);
    void btnExportMatches_MouseUp(int x, int y);
    void btnExportRelatives_MouseUp(int x, int y);
    void btnExportMapSegments_MouseUp(int x, int y);
    void btnExportICWs_MouseUp(int x, int y);
    void btnExportKeys_MouseUp(int x, int y);
    void btnExportAhnentafel_MouseUp(int x, int y);

    bool hasDataChanged = false;
    QString DeleteResult = "If yes, these will be permanently removed from the database.";
    bool isPageLoaded = false;
    qint64 CurrentPage = 0;
    qint64 RandomColor = 1;

private:
  // The letters are being filled from code, not typed.
  bool m_fillingLetters = false;
  void BuildSidebar();
  void BuildStatisticsBox();
  void BuildSettingsPage(QWidget* page);
  void ConnectHandlers();
  void ConnectSidebarButtons();
  void ConnectOptionsList();
  void ShowInitialLetters();
  bool KeepLetterEdits();
  void TakeLetters();
  void SelectSubPage(qint64 index);
  void SwitchWindowResizing(bool on);
  void FillLetters();
  void DropLetterEdits();
  bool StoreLetters();
  void ToggleOption(int row, qint64 id);
  void ShowValue(qint64 id);
  void CommitNumber(int row, qint64 id);
  void CommitArchivedDomain(int row);
  void AskNameForm();
  void AskPrimaryKeys();

  void BuildTablesPage(QWidget* page);
  void BuildFalsePositivePanel(QWidget* page);
  void BuildGroupPanel(QWidget* page);
  void BuildAncestryPanel(QWidget* page);
  void BuildSourceColors();
  void ConnectTables();
  void ConnectFalsePositives();
  void ConnectGroups();
  void ConnectAncestry();
  void ConnectSourceColors();
  void ReloadFalsePositives();
  void ResetFalsePositives();
  void RemoveFalsePositivesFromMap();
  void DeleteFalsePositive();
  void DeleteAllFalsePositives();
  void CommitGroupRow(int row);
  // Commits or cancels a name typed into the group list, on the row it was
  // typed in, before another action of the list acts.
  void CommitTypedGroupName();
  // The same, then the row that now holds the group of row; -1 when gone.
  int CommitTypedGroupNameKeeping(int row);
  int RowOfGroup(qint64 id) const;
  void RenameGroup(qint64 id, const QString& oldName, const QString& newName);
  void PickGroupColor(int row);
  void RemoveDuplicateGroups();
  // The group list read again, once no name is being typed into it.
  void ReloadGroupTable();
  // The ancestry list read again, keeping the sides changed in the list only.
  void ReloadAncestrySegments();
  void ShowAncestryRows(const QVector<AncestryRow>& rows);
  QVector<AncestryRow> ListedAncestryRows() const;
  void StoreLoadedAncestry(QVector<AncestryRow>& rows, qint64 profileId);
  void StoreAncestrySide(int row);
  void DeleteSelectedAncestry();
  void SwapAncestrySides();
  bool AddAncestryToMap();
  bool RemoveAncestryFromMap();
  std::optional<int> CompareAncestryRows(int first, int second, int column) const;

  // The group whose name was typed into and is not yet committed; -1 for none.
  qint64 m_typedGroupId = -1;
  // A notice came while a name or a side was being typed: the list is read
  // again once the edit has ended.
  bool m_groupTableStale = false;
  bool m_recountPending = false;
  bool m_ancestryStale = false;
  // One of the ancestry list's commands is writing what the list shows.
  bool m_writingAncestry = false;
  // The side stored for each listed ancestry row, by Id.
  QHash<qint64, QString> m_storedSides;
};
