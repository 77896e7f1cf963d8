#pragma once

#include "ancestors/ProfileTree.h"
#include "ui/PageContainer.h"
#include <QStringList>

// The ancestors page (page 4): the current profile's tree as a list.
class AncestorContainer : public PageContainer {
    Q_OBJECT

  public:
    explicit AncestorContainer(QWidget* parent = nullptr);

    void OnPageChange() override { LoadAncestors(); }
    void OnProfileChange() override { LoadAncestors(); }
    void ClearForm() override;
    // Reloads the current profile's tree under the page's side filter.
    virtual void LoadAncestors();
    // Turns the persons that a GEDCOM import left staged into the profiles' trees.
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
    virtual void UpdateProfileSurnames(qint64 profileId, const QStringList& surnames);
};
