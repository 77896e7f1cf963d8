#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "ancestors/AncestorListing.h"
#include "ancestors/PastedAhnentafel.h"
#include "ancestors/ProfileTree.h"
#include "ui/PageContainer.h"

class CustomButton;
class CustomRadioButton;
class CustomTextField;
class ListBox;
class MRCAContainer;
class NewGedcomImport;
class QLabel;
class QPainter;
class QRect;
class ScalingFrame;

// The ancestors page (page 4): the current profile's tree as a list.
class AncestorContainer : public PageContainer {
    Q_OBJECT

  public:
    // The items of the list's context menu.
    enum class MenuAction {
        AddProfilePerson,
        AddFather,
        AddMother,
        ImportWholeTree,
        ImportForSelected,
        ShowDirectLine,
        ShowAncestors,
        UpdateMRCAs,
        SetupGroupNames,
        PedigreeChart,
        ParentalConfirmation,
        CopyToClipboard,
        ExportCSV,
        RemoveEntry,
        RemoveOverTenGenerations
    };
    // An item of the menu or of a submenu; a separator has neither caption nor action.
    struct MenuItem {
        QString caption;
        std::optional<MenuAction> action;
        QVector<MenuItem> items;  // a submenu's
    };

    explicit AncestorContainer(QWidget* parent = nullptr);

    ScalingFrame* const Rectangle1;
    QLabel* const AncestorData1;
    // Columns as AncestorListing::Column; row tag: the ProfileAhnentafel Id.
    ListBox* const AncestorList;
    CustomTextField* const NameSearch;
    CustomRadioButton* const btnMaternal;
    CustomRadioButton* const btnPaternal;
    CustomRadioButton* const btnBoth;
    CustomRadioButton* const btnXList;
    CustomButton* const btnUpdateSurnames;
    CustomButton* const btnLoadGedcom;

    // The number of the current ancestor, taken from the selection at each reload.
    qint64 CurrentSeq = -1;
    QPointer<NewGedcomImport> GedcomWindow;

    void btnBoth_Action() { LoadAncestors(); }
    void btnPaternal_Action() { LoadAncestors(); }
    void btnMaternal_Action() { LoadAncestors(); }
    void btnXList_Action() { LoadAncestors(); }
    // Return selects the first row whose name starts with the field's text.
    void NameSearch_KeyUp(const QString& key);
    void btnLoadGedcom_MouseUp(int x, int y);
    void btnUpdateSurnames_MouseUp(int x, int y);
    // Stores the edited cell of the row.
    void AncestorList_CellAction(int row, int column);
    // The menu for the list's rows and selection of the moment.
    QVector<MenuItem> AncestorList_ConstructContextualMenu() const;
    // False when nothing was done: no profile, a No, or no group name.
    bool AncestorList_ContextualMenuAction(MenuAction action);
    // Every cell of a row in its side colour, with the markers underlined.
    QColor RowTextColor(int row) const;
    bool UnderlineCell(int row, int column) const;
    // The current ancestor's row in the selection colour, the others as usual.
    bool AncestorList_CellBackgroundPaint(QPainter& painter, const QRect& area, int row);
    // A click on any cell but the number opens it for editing.
    bool AncestorList_CellClick(int row, int column);
    // Opens the working document of the selected ancestor.
    void AncestorList_DoubleClick();
    // The "#" column orders by value; nullopt for the other columns.
    std::optional<int> AncestorList_CompareRows(int row1, int row2, int column) const;

    void OnPageChange() override { LoadAncestors(); }
    void OnProfileChange() override { LoadAncestors(); }
    // Empties the list; the filter, the search text and CurrentSeq stay.
    void ClearForm() override;
    // Reloads the current profile's tree under the page's side filter; it
    // only reads (staged rows wait for the database's open to convert them).
    virtual void LoadAncestors();
    // The working-document marker of the row of that number, without a reload.
    void SetWorkingDocumentMarker(qint64 seq, bool stored);
    // Puts the row of that number at the top of the view; no such row, no move.
    void ScrollIt(qint64 seq);
    // Narrows the list to the selected ancestor and its listed ancestors.
    void ShowAncestors();
    // Makes bold the names of the selected ancestor, its line down to the
    // profile person and its listed ancestors.
    void ShowDirectLine();
    AncestorListing::Filter CurrentFilter() const;
    // The largest number listed, whatever the list's order; 0 for an empty list.
    qint64 HighestListedSeq() const;
    // Turns the persons that a GEDCOM import left staged into the profiles'
    // trees; run when a database opens, never while a GEDCOM window is open.
    void UpgradeAncestors();

    // Adds the profile person (number 1, no child row) or the father or mother
    // above the child row, then refreshes what follows the tree.
    void AddSequence(qint64 number, qint64 childId);
    qint64 GetChildId(qint64 number) { return ProfileTree::GetChildId(number); }
    // Stores one pasted list row; the caller refreshes once after the last.
    void AddAncestorRow(qint64 number, TreeListRow& row, qint64 childId) {
        ProfileTree::AddAncestorRow(number, row, childId);
    }
    void RemoveAncestors(const TreeListRow* selected) { ProfileTree::RemoveAncestors(selected); }
    // Rewrites the current profile's event summaries; a failed write throws.
    void UpdateEventSummary();
    // The MRCA tab's ancestor lists follow the tree.
    virtual void UpdateDropDownList();
    // The current profile's surname list follows the tree.
    virtual void UpdateNewProfileSurnames();

    // Derived data of the tree: standard surnames, group names, profile surnames.
    virtual void StandardizeSurnames(qint64 profileId);
    virtual void SetGroupNames(qint64 profileId);
    // False when the list could not be stored (the failure is reported).
    virtual bool UpdateProfileSurnames(qint64 profileId, const QStringList& surnames);

    // The standard surname typed for an ancestor (the Id in the edited row's
    // tag) reaches the male line above and its group names.
    void UpdateStdName(qint64 ancestorId, const QString& standardSurname);
    // The couple name of the parents of person seq of the profile's tree.
    QString GetGroupNames(qint64 profileId, qint64 seq);
    // Gives the row the group name; returns the name it holds afterwards.
    QString UpdateGroupName(qint64 ancestorId, const QString& groupName);
    // Renames the MRCA texts of the group's segments in the current profile.
    virtual void UpdateMRCAs(const QString& groupName);

    // Pasted ahnentafel import
    // Asks, then opens the import window on the current profile's tree:
    // seq 1 for the whole tree, else the ancestry of person seq.
    virtual void ImportAncestorAhnentafel(qint64 seq);
    // Replaces the tree, or the ancestry of person startingSeq, by the pasted
    // persons, then refreshes what follows the tree and reloads the page.
    // False when nothing was stored.
    bool SaveAhnentafel(const QVector<PastedAhnentafel::Person>& persons, qint64 startingSeq);

  protected:
    // The MRCA tab of the main window's relative page; nullptr without one.
    virtual MRCAContainer* MRCATab() const;
    // Shows the pedigree chart of the tree rooted at person seq.
    void OpenPedigreeChart(qint64 seq);
    // The confirmation report of the parents of person seq; an open report is
    // asked about first, and stays when the user keeps it.
    virtual void OpenParentalConfirmation(qint64 seq);
    // The working document of the selected row's ancestor, number seq, by its stored name.
    virtual void OpenWorkingDocument(qint64 seq, const QString& ancestorName);

  private:
    void BuildList();
    void ConnectControls();
    // A right-click's menu, run at once.
    void ShowContextMenu(const QPoint& at);
    // Lists the stored row of that key, its cells made when first read.
    void AddListedRow(qsizetype key);
    // The stored row a listed row was added by while its cells are still the
    // stored row's; nullptr once a cell was set.
    const ProfileTreeRow* KeyedRow(int row) const;
    // The row's number; the Id in its tag.
    qint64 SeqOf(int row) const;
    qint64 IdOf(int row) const;
    // The stored row behind a listed one, found by its number and Id; nullptr
    // for a row without one.
    const ProfileTreeRow* StoredRow(int row) const;
    ProfileTreeRow* StoredRow(int row);
    // The person an import question names, as the page shows names: the
    // profile for number 1, else the selected row's name when that row is the
    // number; nullopt when the tree has no such person.
    std::optional<QString> QuestionName(qint64 profileId, qint64 seq) const;
    // The selected row as the tree engine takes it; nullopt without a selection.
    std::optional<TreeListRow> SelectedTreeRow() const;
    // The stored text behind an editable cell, which its editor opens on.
    QString StoredText(int row, int column) const;
    void StoreName(int row, qint64 id, const QString& name);
    void RemoveEntry();
    void RemoveOverTenGenerations(qint64 profileId);
    void UpdateSelectedMRCAs();
    bool ParentalConfirmation(int row);
    void CopyToClipboard() const;
    // What follows a pruning of the tree.
    void RefreshAfterRemoval();

    // The stored rows behind the listed ones, in the order read (by number),
    // and the markers read with them: what the list's rows are made from.
    QVector<ProfileTreeRow> m_stored;
    AncestorListing::Markers m_markers;
};
