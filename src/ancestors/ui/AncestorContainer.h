#pragma once

#include "ancestors/PastedAhnentafel.h"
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
    void UpdateMRCAs(const QString& groupName);

    // Pasted ahnentafel import
    // Asks, then opens the import window on the current profile's tree:
    // seq 1 for the whole tree, else the ancestry of person seq.
    void ImportAncestorAhnentafel(qint64 seq);
    // Replaces the tree, or the ancestry of person startingSeq, by the pasted
    // persons, then refreshes what follows the tree and reloads the page.
    // False when nothing was stored.
    bool SaveAhnentafel(const QVector<PastedAhnentafel::Person>& persons, qint64 startingSeq);
};
