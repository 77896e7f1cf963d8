#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <optional>

#include "common/SurnameDictionary.h"

#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomTextField;
class ListBox;
class QLabel;
class RectangleShape;

// "Update Alternate Surname Spellings": one row per standard surname of the
// surname dictionary with every name that maps to it. Surnames are added,
// edited in place and deleted here, and every change is stored at once; the
// dictionary is rebuilt from the stored table after each one.
class UpdateSurnames : public QDialog {
    Q_OBJECT

  public:
    // mainRatio: the main window's scale, which scales the opening size.
    explicit UpdateSurnames(float mainRatio, QWidget* parent = nullptr);

    RectangleShape* const Rectangle2;
    QLabel* const Label2;
    // Column 0 the standard surname, column 1 its names joined with ", ".
    ListBox* const SurnameList;
    CustomTextField* const NewSurname;
    CustomButton* const btnAdd;
    CustomButton* const btnClose;

    // Refills the list from the dictionary; nothing without a current profile.
    void LoadMySurnames();

    bool SurnameList_CellClick(int row, int column);
    void SurnameList_CellAction(int row, int column);
    QStringList SurnameList_ConstructContextualMenu(const QPoint& at) const;
    void SurnameList_ContextualMenuAction(const QString& item);
    void NewSurname_KeyUp(const QString& key);
    void btnAdd_MouseUp(int x, int y);
    void btnClose_MouseUp(int x, int y);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // A row as it was when its edit started: the standard surname, so that a
    // rename reaches the stored row of the former name, and the edited cell's
    // text, so that an edit that changed nothing writes nothing.
    struct EditStart {
        int row = -1;
        int column = -1;
        QString standard;
        QString text;
    };

    void BuildList();
    // Orders rows by their kept standard surnames while their cells are unmade.
    std::optional<int> SurnameList_CompareRows(int row1, int row2, int column) const;
    void ConnectHandlers();
    void Event_Open(float mainRatio);
    // The first (or last) row whose standard surname is this one, ignoring case; -1 for none.
    int RowOfStandard(const QString& standard, bool last = false) const;
    bool IsStandardOfOtherRow(const QString& standard, int row) const;
    // Reloads the list, dropping an edit, with the row at that index on top.
    void DropEdit(int row);
    void DeleteEntry(int row);
    void DeleteAllEntries();

    EditStart m_editStart;
    // The groups the list was last filled from; a row's key is its group's
    // place, its cells are made when first read.
    QVector<SurnameDictionary::Group> m_groups;
    ProportionalResizer ResizeMyControls1;
};

namespace AncestorPage {
// The Ancestors page's "Update Surnames" button: opens the window modally for
// the current profile, held in App::SurnameWindow while it is shown.
void btnUpdateSurnames_MouseUp(QWidget* parent);
}  // namespace AncestorPage
