#pragma once

#include "ui/PageContainer.h"

class CustomPopupMenu;
class ListBox;
class RowSet;

// The relative list page (page 7): the current profile's relatives through
// source and status filters.
class RelativeListContainer : public PageContainer {
    Q_OBJECT

public:
    explicit RelativeListContainer(QWidget* parent = nullptr);

    // Starts again from the first source row after a profile change or a reset.
    void OnPageChange() override;
    void OnProfileChange() override;
    void ClearForm() override { ClearList(); }
    virtual void LoadRelatives();
    // Appends the list row of the relative of a Relatives row; its tag is the relative's Id.
    void AddRelativeListRow(const RowSet& relative, bool flag);
    // Resets the page: the list emptied, the source selector on its first entry.
    void ClearList();
    // Refills the group selector from the database.
    void LoadGroups(bool flag);

    ListBox* const RelativeListBox;
    CustomPopupMenu* const SourceList;

    qint64 ScrollIndex = 0;
    qint64 SourceIndex = 0;
    qint64 LastSideIndx = 0;
    qint64 LastStatusIdx = 0;
    bool areSourcesLoaded = false;
    bool areGroupsLoaded = false;
    qint64 SelectedRelative = -1;
    bool MutuallyICW = false;
    qint64 LastListPage = 0;

private:
    void SourceList_Change();
};
