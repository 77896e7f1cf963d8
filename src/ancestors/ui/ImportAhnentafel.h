#pragma once

#include <QDialog>

#include "ui/ProportionalResizer.h"

class AncestorContainer;
class CustomButton;
class CustomCheckBox;
class QLabel;
class QPlainTextEdit;
class RectangleShape;
class RelativeContainer;

// "Import Ahnentafel Data": the user pastes or types an ahnentafel, and Import
// replaces a relative's tree or the current profile's tree with it, whole or
// from the starting person upward. Cancel and the close box write nothing.
class ImportAhnentafel : public QDialog {
    Q_OBJECT

  public:
    enum class Target { RelativeTree, ProfileTree };
    // Text typed or pasted, or a family-tree page that the user copies in a
    // web browser, read from the clipboard when the window opens.
    enum class PasteKind { Text, TreePage };

    // ratio: the main window's resizing ratio, which scales the opening size.
    ImportAhnentafel(QWidget* parent, Target target, PasteKind kind, double ratio);

    qint64 RelativeId = -1;
    // The number that the pasted person 1 becomes: 1 replaces the whole tree.
    qint64 StartingSeq = 0;
    // True over the Ancestors page's profile tree, false over a relative's tree.
    bool AncestorTab = false;
    // The pages that follow an import; set by the opener of their mode.
    RelativeContainer* RelativePage = nullptr;
    AncestorContainer* AncestorPage = nullptr;

    RectangleShape* const Rectangle1;
    QLabel* const Label1;
    QPlainTextEdit* const PasteData;
    CustomButton* const btnPaste;
    CustomCheckBox* const SetRelativeLists;
    CustomButton* const btnCancel;
    CustomButton* const btnImport;

    enum class Outcome { NothingToImport, Failed, Imported };
    // Reads the box's text into persons and, when there are any, stores them
    // in the window's tree; the box then holds the normalised text.
    Outcome LoadAhnentafel();
    // Fills the box with the lines of the tree page on the clipboard.
    void One2Tree();

    void PasteData_KeyUp(const QString& key);
    void btnPaste_MouseUp(int x, int y);
    void btnCancel_MouseUp(int x, int y);
    void btnImport_MouseUp(int x, int y);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Event_Open(PasteKind kind, double ratio);
    void RebuildRelativeLists();

    ProportionalResizer ResizeMyControls1;
    bool m_importing = false;
};
