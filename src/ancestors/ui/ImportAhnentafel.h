#pragma once

#include <QDialog>

// The pasted-ahnentafel import window. For now it only carries what its opener
// sets: the tree and the number that the pasted person 1 becomes.
class ImportAhnentafel : public QDialog {
    Q_OBJECT

  public:
    explicit ImportAhnentafel(QWidget* parent = nullptr);

    qint64 RelativeId = -1;
    qint64 StartingSeq = 1;
    // True over the Ancestors page's profile tree, false over a relative's tree.
    bool AncestorTab = false;
};
