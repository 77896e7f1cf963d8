#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

#include "ancestors/RelativeTree.h"
#include "ui/ContextMenus.h"
#include "ui/ProportionalResizer.h"

class Ahnentafel;
class ListBox;
class ScalingFrame;
class RelativeContainer;

// The Ahnentafel tab of the relative page: the shown relative's own tree,
// listed by ahnentafel number, edited in place, and its context menu.
class AhnentafelContainer : public QWidget {
    Q_OBJECT

  public:
    // The list's columns by position; other pages address cells by them.
    enum Column {
        kNumber = 0,
        kName = 1,
        kSurname = 2,
        kBorn = 3,
        kBirthPlace = 4,
        kDied = 5,
        kDeathPlace = 6,
        kGroup = 7,
        kXPath = 8,  // hidden: "True" or "False" once the X path is marked
    };

    AhnentafelContainer(RelativeContainer& page, QWidget* parent);

    // The list
    // Lists the tree of the page's relative by number; empty without a person 1.
    void LoadListBox();
    void AddARow(qint64 seq, const QString& name, const QString& surname, qint64 born,
                 const QString& birthPlace, qint64 died, const QString& deathPlace,
                 const QString& groupName, qint64 rowId, bool bold);
    // Writes every listed row into the page's relative's tree, in one
    // transaction; rows numbered 100000 and above are dropped from the list.
    void SaveAhnentafel(bool deleteFirst);
    bool RelativeListBox_CellClick(int row, int column);
    void RelativeListBox_CellAction(int row, int column);
    // Column 1 follows the side of the person's number; the rest is black.
    QColor RelativeListBox_CellTextColor(int row, int column) const;
    void Event_Open();
    void Event_Resized();

    // The context menu
    QVector<ContextMenus::Entry> RelativeListBox_ConstructContextualMenu() const;
    // False when a question was answered No or a database error was shown.
    bool RelativeListBox_ContextualMenuAction(const QString& item);

    // Rewrites the relative's surname, ancestor and location lists from its tree.
    static void UpdateLists(qint64 relativeId);

    // Adding and removing
    // Stores an empty person under the number: the relative (1), or a parent
    // of the child row, named after it. Refused when the number is stored.
    void AddSequence(qint64 seq, qint64 childId);
    // Deletes the selected person's stored ancestors and, with ancestorsOnly
    // false, the person; the caller reloads.
    void RemoveAncestors(bool ancestorsOnly);
    // The first row of that number becomes the first one shown.
    void ScrollTo(qint64 seq);

    // Views that narrow the list until the next load
    void ShowAncestors();
    void MarkSeq(qint64 seq, bool onXPath);
    void ShowXList();

    // The current profile's tree persons by lower-case name, with their years.
    static RelativeTree::ProfileNames toAncestorNames();
    // Opens the pasted import on the relative's tree, or on the selected
    // person's ancestry; afterwards the tree is locked and reloaded.
    void ImportAhnentafel(const QString& importType);

    // The menu's commands by id; the captions stay the menu's own.
    enum class Action;

    ListBox* const RelativeListBox;
    // The stored name behind the shown one, which the privacy option disguises.
    QString StoredName(int row) const;
    // The kind of pasted tree that the next import expects.
    QString ImportType;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool Run(Action action, int row);
    bool IsSelected(int row) const { return row >= 0 && row < RowCount(); }
    int RowCount() const;
    qint64 RowNumber(int row) const;
    qint64 RowId(int row) const;
    QVector<double> ListedNumbers() const;
    // A person of the loaded tree as stored.
    struct Person {
        qint64 id = -1;
        qint64 seq = 0;
        QString name;
        QString surname;
        qint64 born = 0;
        QString birthPlace;
        qint64 died = 0;
        QString deathPlace;
        QString group;
        bool bold = false;
    };
    // The relative's tree by number; none without a person 1.
    static QVector<Person> ReadPersons(qint64 relativeId);
    // The row's cells as AddARow makes them.
    static QStringList Cells(const Person& person);
    // The loaded person a listed row was added by while its cells are still
    // the person's; nullptr once a cell was set or for a row added otherwise.
    const Person* KeyedPerson(int row) const;
    // The row as the save writes it: from its loaded person while the cells
    // are the person's, else from the cells; none for a "#" text of more than
    // five characters (numbers from 100000 up).
    std::optional<Ahnentafel> SavedRecord(int row) const;
    void SetNameBold(const QVector<bool>& bold);
    // Removes the rows whose entry is false.
    void KeepRows(const QVector<bool>& kept);

    // Commands of the menu
    void OpenPedigreeChart(qint64 seq);
    void MarkBold(int row, bool bold);
    void ShowNamesInProfile();
    void CleanupAhnentafel();
    void SetupGroupNames();
    bool SetRelativeLists();
    void SetLock(bool locked);
    bool RemoveEntry(int row, bool ancestorsOnly);
    bool RemoveAhnentafel();

    RelativeContainer& m_page;
    ScalingFrame* const AhnentafelBox;
    ProportionalResizer ResizeMyControls1;
    // The cell an editor opened on and the text it started with.
    struct EditStart {
        int row;
        int column;
        QString text;
    };
    std::optional<EditStart> m_editStart;
    // The tree as the last load read it; the listed rows are keyed by place.
    QVector<Person> m_persons;
};
