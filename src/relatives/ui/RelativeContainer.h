#pragma once

#include <QHash>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <optional>

#include "db/RowSet.h"
#include "relatives/FormLetter.h"
#include "ui/PageContainer.h"

class AhnentafelContainer;
struct RecordChanges;
class CustomButton;
class CustomCheckBox;
class CustomComboBox;
class CustomPopupMenu;
class CustomTextField;
class LinkControl;
class ListBox;
class MRCAContainer;
class MergeContainer;
class NotesContainer;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TabContainer;

// The relative page (page 3): one relative's data, for every other page the
// current relative. Its tabs host the panels of the DNA comparison, the merge,
// the relative's tree, the links and the research notes.
class RelativeContainer : public PageContainer {
    Q_OBJECT

  public:
    // The pages of aPagePanel, which are also the indices of SetTabs.
    enum Tab { kAboutTab = 0, kFamilyTab = 1, kDNATab = 2, kMergeTab = 3, kAhnentafelTab = 4 };

    explicit RelativeContainer(QWidget* parent = nullptr);

    // Page protocol. A first showing loads the relative remembered in the options.
    void OnPageChange() override;
    void OnProfileChange() override;
    void ClearForm() override { ClearRelativeForm(); }

    // Makes the relative the page's relative and loads it into every tab; with
    // a segment's Matches.Id that segment is selected on the DNA Comparison tab.
    // False, loading nothing, when the pending edits could not be saved: the
    // page keeps them and the caller stops.
    bool LoadRelativeRecord(qint64 relativeId, qint64 segmentId);
    // Saves the relative's pending edits; asks first only when flag is false
    // and the options say so. False when a save failed (reported): the edits
    // and their flags stay.
    virtual bool CheckForChange(bool flag);
    // Empties every field, list and hosted panel; pending edits are dropped.
    void ClearRelativeForm();
    // A write elsewhere changed records: the relative shown, when among them,
    // is read again now, or once its pending edits are saved or dropped.
    void ShowChanges(const RecordChanges& changes);
    void SetTabs(qint64 index);
    // Shows the Merge tab on its first candidate; a criterion (identical names
    // or e-mails) that found none says so.
    void ShowMergeCandidates(const QString& criterion);
    // The relatives become the page's list and the Merge tab's candidates for
    // the relative shown, and the Merge tab is shown.
    void OfferForMerge(const QVector<qint64>& relativeIds);

    // The About tab's fields, the status, the family comparison lists, the
    // research notes and the keys, from RelativeRecord.
    void LoadRelativeBasics();
    // The DNA summary with the current profile.
    void LoadRelativeToProfileData();
    void LoadRelativeKeys(qint64 relativeId);
    void LoadRelativeAncestors();
    // The surnames (separated by ",") that the current profile's tree holds, on
    // the sides asked for; nothing changes while no profile is chosen.
    void LoadCommonSurnames(const QString& surnames, bool paternal, bool maternal);
    // The family-group choices from GroupNames; the text shown stays.
    void LoadGroupNames();
    // Shows a family group that another page has already stored.
    void UpdateFamilyGroup(const QString& groupName);
    // The group names of the MRCA panel.
    void LoadMRCAGroupNames();
    // Refills the list criteria: the fixed lists, the status names and the
    // sources. The criterion chosen stays chosen while it is still offered.
    void LoadRelativeListOptions();
    // Chooses the criterion's row; its change handler runs once, also when
    // the row was chosen already.
    void ChooseListCriterion(int row);
    void ShowRelativeList_Change();
    // Puts the search-field selectors of this page and the relative list back to their first row.
    virtual void ResetSearchSelection();
    // True when the search field is empty or the user agrees that a reset of
    // the page empties it.
    bool MayClearSearch() const;
    // Reloads the page's relative list: the search results or the chosen criterion's list.
    virtual void LoadRelatives();
    // Fills the list with the Relatives rows of the chosen criterion, in one query.
    void LoadRelativesList();
    // Selects the list row being opened again after a reload.
    void ScrollRelatives();

    // Saving. SaveRelative writes what was edited of the shown relative in one
    // transaction; false when nothing could be stored (reported), with the edits
    // still pending.
    bool SaveRelative();
    // Every segment of the relative gets the name; the heading shows it when
    // the page shows that relative.
    void UpdateRelativeName(qint64 relativeId, const QString& name);
    // The relative list page shows the stored row of the page's relative anew.
    void UpdateRelativeList(const RowSet& row);
    // While this page is hidden the relative list page lists the Relatives row;
    // otherwise this page's list does, and while a relative is shown the
    // merge panel offers it.
    void AddRelativeListRow(const RowSet& relative);
    // The same for a relative that a search found.
    void AddSearchRow(const RowSet& relative);
    // AddRelativeListRow for each Id that names a relative, in the Ids' order
    // and as often as it comes, the relatives read in one query.
    void AddRelativeListRows(const QVector<qint64>& relativeIds);
    // Lists in RelativeList the relatives whose column fieldKey holds any term of the text.
    void SearchSelection(const QString& fieldKey, const QString& text);

    // The search bar
    // Puts the relative's stored name into the search field as the privacy
    // option shows it; a search of the field as it was put looks for the
    // stored name.
    void ShowSearchName(qint64 relativeId);
    void btnSearchSelection_Open();
    void btnSearchSelection_Change();
    void btnSearch_Action();
    void Search_KeyUp(const QString& key);
    // Lists the relatives whose field chosen in btnSearchSelection holds every term of Search.
    void SearchForIt();
    // Said by a search with no search field chosen.
    static const QString kChooseSearchField;
    // Fills the list with the relatives that the search kind finds; called by LoadRelatives.
    void LoadSearchResults(const QString& selection);

    // The list's events
    void RelativeList_Change();
    bool RelativeList_CellBackgroundPaint(QPainter& painter, const QRect& area, int row);
    // The menu's items; none when no row is selected or the point is below the rows.
    QStringList RelativeList_ConstructContextualMenu(const QPoint& at) const;
    bool RelativeList_ContextualMenuAction(const QString& item);

    // The visited-relative history: back steps to the relative visited
    // before the shown one, forward to the oldest; the walk wraps as a ring.
    void UpDown(bool back);
    void btnGoBack_MouseUp(int x, int y);
    void btnGoForward_MouseUp(int x, int y);

    // Family Comparison
    void SurnameList_KeyUp(const QString& key);
    QStringList CommonSurnameList_ConstructContextualMenu() const;
    bool CommonSurnameList_ContextualMenuAction(const QString& item);
    // Lists the profile's ancestors of every spelling of the chosen surname.
    void CommonSurnameList_Change();
    void ConnectionList_Change();
    void ConnectionList_DoubleClick();
    // The one copy item while a row is selected and the point lies on a row.
    QStringList ConnectionList_ConstructContextualMenu(const QPoint& at) const;
    bool ConnectionList_ContextualMenuAction(const QString& item);

    // The e-mail letter from the form template, or the reply template when
    // reply is true; "~" marks its line ends.
    QString CreateFormLetter(bool reply) const;
    // The form letter as it goes to the relative: greeted by the stored name
    // and with the stored profile names, also under the privacy option.
    QString CreateLetterToRelative() const;
    // The relative's name as stored, or as the page shows it while names are not disguised.
    QString NameToRelative() const;

    // Source keys
    QStringList SourceList_ConstructContextualMenu(const QPoint& at) const;
    bool SourceList_ContextualMenuAction(const QString& item);
    void ExportSegments(qint64 row);

    // Field menus of the name, haplogroup and user-defined fields
    QStringList Field_ConstructContextualMenu(const CustomTextField* field) const;
    bool Field_ContextualMenuAction(CustomTextField* field, const QString& item);
    // Family group and MRCA note
    void FamilyGroup_KeyUp(const QString& key);
    QStringList FamilyGroup_ConstructContextualMenu() const;
    bool FamilyGroup_ContextualMenuAction(const QString& item);
    bool ProfileMRCA_MouseUp();

    // Status
    void btnStatusSelect_Change();
    // Appends to the research notes the status before the change and its date.
    void SaveLastStatus();

    // Header buttons
    void btnSave_MouseUp(int x, int y);
    void btnAdd_MouseUp(int x, int y);
    void btnDeleteRelative_MouseUp(int x, int y);

    // Tab bar
    void btnAbout_MouseUp(int x, int y);
    void btnCompare_MouseUp(int x, int y);
    void btnDNACompare_MouseUp(int x, int y);
    void btnMergePage_MouseUp(int x, int y);
    void btnAhnentafel_MouseUp(int x, int y);

    // Header
    CustomPopupMenu* const btnSearchSelection;
    CustomTextField* const Search;
    QPushButton* const btnSearch;
    CustomPopupMenu* const btnStatusSelect;
    QLabel* const StatusDate;
    CustomButton* const btnDeleteRelative;
    CustomButton* const btnGoBack;
    CustomButton* const btnGoForward;
    CustomButton* const btnAdd;
    CustomButton* const btnSave;
    TabContainer* const btnAbout;
    TabContainer* const btnAhnentafel;
    TabContainer* const btnCompare;
    TabContainer* const btnDNACompare;
    TabContainer* const btnMergePage;
    QLabel* const RelativeName;
    QLabel* const RelativeKey;
    // Side column
    CustomPopupMenu* const ShowRelativeList;
    ListBox* const RelativeList;
    ListBox* const SourceList;
    // Tabs
    QStackedWidget* const aPagePanel;
    // About
    CustomTextField* const Relative_Name;
    CustomTextField* const Contact;
    CustomTextField* const Phone;
    CustomTextField* const Sex;
    CustomTextField* const Paternal_Haplogroup;
    CustomTextField* const Maternal_Haplogroup;
    CustomTextField* const UserDefined;
    CustomComboBox* const FamilyGroup;
    QLabel* const AncestryDetails;
    QPlainTextEdit* const Ethnicity;
    CustomCheckBox* const ProfileMRCA;
    QPlainTextEdit* const Note;
    LinkControl* const Links;
    NotesContainer* const RelativeResearch;
    // Family Comparison
    QPlainTextEdit* const SurnameList;
    QLabel* const lblCommon;
    ListBox* const CommonSurnameList;
    ListBox* const ConnectionList;
    QPlainTextEdit* const Summary;
    QPlainTextEdit* const FamilyLocations;
    ListBox* const RelativeAncestorList;
    // Hosted panels
    MRCAContainer* const AssignMRCAs;
    MergeContainer* const MergeRelatives;
    AhnentafelContainer* const AhnentafelPage;

    // The relative the page points at; -1 for none. Other pages set -1 to have
    // the remembered relative reloaded at the next showing.
    qint64 RelativeId = -1;
    // The stored row of the relative shown: the real values behind the fields
    // that the privacy option shows disguised.
    std::optional<RowSet> RelativeRecord;
    bool isDataChanged = false;
    // The status that the list criterion lists; -1 for no status criterion.
    qint64 RelativeStatus = -1;
    // The row of RelativeList whose relative is being loaded; -1 otherwise.
    qint64 SelectedRelative = -1;
    // The relatives visited, each once, the last visited at the end.
    QVector<qint64> LastRelative;
    bool isLocked = false;
    // Set when an import adds a relative; the relative list resets when the import summary closes.
    std::atomic<bool> ResetRelativeList{false};
    qint64 LastStatus = 0;
    qint64 ScrollToKey = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What a row of RelativeList is built from.
    struct ListedRelative {
        qint64 id = -1;
        QString name;
        QString email;
        qint64 dataSource = 0;
        qint64 status = 0;
        QString statusDate;
    };
    // How the rows of one fill are built: what column 0 shows and who is offered for merging.
    struct ListRowSettings {
        bool showsEmails = false;
        bool offersCandidates = false;
        QString shownEmail;
    };

    void BuildHeader();
    void BuildTabBar();
    void BuildSideColumn();
    void BuildPagePanel();
    void BuildAboutPage(QWidget* page);
    void BuildFamilyComparisonPage(QWidget* page);
    void ConnectControls();
    void ConnectMenus();
    void ConnectQuoteRemoval();
    void NoteEdit();
    void NameEdit();
    // Edits of the shown relative that no save has stored yet, in any tab.
    bool HasPendingEdits() const;
    // Reads the shown relative again, staying on its research-notes page.
    void ReloadShownRelative();
    // Steps of LoadRelativeRecord that can meet a database error.
    void LoadStoredRelative(qint64 relativeId, qint64 segmentId);
    void ReadRelativeRecord(qint64 relativeId);
    // A relative without a row: the form shows nothing of the previous one.
    void ShowNoRelative();
    // Empties what belongs to the relative; the page's own search list stays.
    void ClearRelativeFields();
    // The fields from the stored row and the MRCA note, which become what the page read.
    void ShowStoredFields(const RowSet& row);
    // The current profile's note, or the general one, read again and shown.
    void ReadMRCANote();
    // Shows the note in Note as notes are shown; NoteText gives it back as stored.
    void ShowNote(const QString& note);
    QString NoteText() const;
    // Fields that show a disguised form under the privacy option cannot be edited then.
    void LockPrivatisedFields();
    // The stored value behind a name field that shows a disguise, else the
    // field's text: what its "Search" looks for and a letter names.
    QString StoredFieldText(const CustomTextField* field) const;
    // The letter's template and what the page lists, without the names.
    FormLetter::Input LetterInput(bool reply) const;

    // What the form shows, by the column that stores it, as the controls hold it.
    QHash<QString, QVariant> ShownValues() const;
    // The stored values of the saved columns and the MRCA note as
    // Globals::GetProfileMRCANote gives it.
    static QHash<QString, QVariant> ReadValues(const RowSet& row, const QString& note);
    // What the column's control shows for the values read.
    static QVariant ShownFromRead(const QString& column, const QHash<QString, QVariant>& read);
    void ShowRead(const QString& column, const QHash<QString, QVariant>& read);
    // The columns whose control no longer shows what was loaded or saved last.
    QStringList EditedColumns() const;
    // The note box or its Profile Specific box no longer shows what was loaded or saved last.
    bool NoteEdited() const;
    // The values stored now; nullopt, reported, when the row is gone or unreadable.
    std::optional<QHash<QString, QVariant>> ReadStored(qint64 profileId) const;
    // For each edited field that another writer changed since the page read
    // it, asks which to keep and drops the field from the write when the
    // stored value stays; false when the user cancelled.
    bool KeepEdits(const QHash<QString, QVariant>& stored, QStringList& columns, bool& writesNote);
    bool SaveEditedFields(qint64 profileId);
    // The writes of SaveRelative, within its transaction; a database error is thrown.
    void WriteRelative(const QStringList& columns);
    // False, writing nothing, when the profile's own note has no link row to go into.
    bool WriteMRCANote(qint64 profileId);
    // Toggles the primary flag of the menu's key, when it is still stored.
    void TogglePrimaryKey(qint64 keyId);

    void ConnectListControls();
    void ConnectSearchControls();
    void ConnectFamilyControls();
    // The Event_Summary of the ConnectionList row's ancestor; nullopt when it is gone.
    std::optional<QString> ConnectionSummary(int row) const;
    ListRowSettings CurrentListRowSettings() const;
    void AddListRow(const ListedRelative& relative, const ListRowSettings& settings);
    // Whether this page's list takes the rows: only while the page is shown;
    // the relative list page takes them otherwise.
    static bool ListsHere();
    static void ListOnListPage(const QVector<qint64>& relativeIds);
    // inListOrder: the relatives come sorted by name already.
    void ShowListed(const QVector<ListedRelative>& relatives, bool inListOrder);
    // A row of the list's query; the status columns only withStatus.
    static ListedRelative ReadListed(const Statement& row, bool withStatus);
    // The rows whose name (or address) equals that of the row before or after.
    static QVector<ListedRelative> WithEqualNeighbour(Statement& rows, bool byEmail);
    void ShowFound(const QVector<qint64>& relativeIds);
    // The Relatives rows that meet the condition, in name order.
    static QVector<ListedRelative> FoundRows(const QString& condition, const QVariantList& values);
    void ShowFoundRows(const QVector<ListedRelative>& found);
    // The rows of the chosen criterion; inListOrder tells whether they come sorted by name.
    QVector<ListedRelative> CriterionRows(qint64 profileId, bool& inListOrder) const;
    // The stored text behind column 0 of the row.
    QString StoredText(int row) const;
    void MarkFirstSelected();
    // The search of LoadSearchResults for the text; the search bar's selector says what is searched.
    void RunSearch(const QString& text);
    void SearchForRelativeName();
    void CopyRelativeNames();

    // The text the running search looks for.
    QString m_searchText;
    // The stored name behind the search field's disguise, and that disguise.
    QString m_searchStoredName;
    QString m_searchShownName;
    // The MRCA note behind Note, and the form in which Note shows it.
    QString m_note;
    QString m_shownNote;
    // True while the list is filled: a fill started meanwhile does nothing.
    bool m_isListing = false;

    // The form as loaded or saved last: the base against which edits are found.
    QHash<QString, QVariant> m_loaded;
    // The stored values that the form was loaded from or saved last, by
    // ReadValues: the base against which writes elsewhere are found.
    QHash<QString, QVariant> m_read;
    // True while code fills or empties the form: its text changes are no edits.
    bool m_isFilling = false;
    // The shown relative was changed elsewhere while it had pending edits.
    bool m_isStale = false;
};
