#pragma once

#include <atomic>
#include <optional>

#include "db/RowSet.h"
#include "ui/PageContainer.h"

class CustomButton;
class CustomPopupMenu;
class CustomTextField;

// The relative page (page 3): one relative's data, for every other page the
// current relative.
class RelativeContainer : public PageContainer {
    Q_OBJECT

public:
    explicit RelativeContainer(QWidget* parent = nullptr);

    // Loads the relative remembered in the options when none is loaded.
    void OnPageChange() override;
    void OnProfileChange() override;
    void ClearForm() override { ClearRelativeForm(); }
    // Saves the relative's pending edits; asks first only when flag is false
    // and the options say so.
    virtual void CheckForChange(bool flag);
    void ClearRelativeForm();
    void LoadGroupNames();
    // The group names of the MRCA panel.
    void LoadMRCAGroupNames();
    // Refills the list criteria: the fixed lists, the status names and the sources.
    void LoadRelativeListOptions();
    // Puts the search-field selectors of this page and the relative list back to their first row.
    virtual void ResetSearchSelection();
    // Reloads the page's relative list: the search results or the chosen criterion's list.
    virtual void LoadRelatives();
    void LoadRelativeRecord(qint64 relativeId, qint64 segmentId);

    CustomTextField* const Search;
    CustomPopupMenu* const ShowRelativeList;
    CustomButton* const btnSave;

    qint64 RelativeId = -1;
    std::optional<RowSet> RelativeRecord;
    bool isDataChanged = false;
    // The status that the list criterion lists; -1 for no status criterion.
    qint64 RelativeStatus = -1;
    // Set when an import adds a relative; the relative list resets when the import summary closes.
    std::atomic<bool> ResetRelativeList{false};
    qint64 SelectedRelative = -1;
    bool isLocked = false;
    qint64 LastStatus = 0;
    qint64 ScrollToKey = -1;
};
