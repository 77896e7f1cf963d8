#pragma once

#include <QWidget>

// The Merge tab of the relative page: merging a duplicate relative into the shown one.
class MergeContainer : public QWidget {
    Q_OBJECT

  public:
    explicit MergeContainer(QWidget* parent = nullptr);

    // Makes the relative the target of a merge; criterion is the relative
    // page's list criterion, selected its chosen list row.
    void LoadToRelative(qint64 relativeId, const QString& criterion, qint64 selected);
    // Forgets both relatives; no database access.
    void ResetMergeForm();

    qint64 MergeTo = -1;
    qint64 MergeFrom = -1;
};
