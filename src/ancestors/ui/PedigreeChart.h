#pragma once

#include <QDialog>

// The pedigree chart window of a relative's tree. For now it only records the
// number of the person it is rooted at.
class PedigreeChart : public QDialog {
    Q_OBJECT

  public:
    explicit PedigreeChart(QWidget* parent = nullptr);

    // Roots the chart at the person of that number.
    void AddSeqNums(qint64 seq) { RootSeq = seq; }

    qint64 RootSeq = -1;
};
