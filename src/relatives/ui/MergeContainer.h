#pragma once

#include <QWidget>

class ListBox;

// The Merge tab of the relative page: merging a duplicate relative into the shown one.
// Its candidates are listed here; the merge itself comes with the merge panel's form.
class MergeContainer : public QWidget {
    Q_OBJECT

  public:
    // relativePageList is the relative page's own list of relatives.
    explicit MergeContainer(const ListBox* relativePageList, QWidget* parent = nullptr);

    // Makes the relative the target of a merge; criterion is the relative
    // page's list criterion, selected its chosen list row. The criterion
    // chooses the candidates: the relatives of the same name, of a common
    // e-mail address, or those of the relative page's list.
    void LoadToRelative(qint64 relativeId, const QString& criterion, qint64 selected);
    // Lists the candidate unless it is the target.
    void AddMergeListRow(qint64 candidateId, qint64 targetId);
    // The same for a candidate whose stored name and source are at hand.
    void AddMergeListRow(qint64 candidateId, const QString& name, qint64 dataSource,
                         qint64 targetId);
    // Forgets both relatives; no database access.
    void ResetMergeForm();

    // The candidates, "Select Relative To Merge"; the row tag is the relative's Id.
    ListBox* const MergeFromList;
    qint64 MergeTo = -1;
    qint64 MergeFrom = -1;

  private:
    void MergeFromList_Change();
    void AddCandidates(const QVector<qint64>& relativeIds);

    const ListBox* const m_relativePageList;
};
