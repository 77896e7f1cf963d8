#pragma once

#include <QDialog>
#include <QStringList>

#include "ui/ProportionalResizer.h"

class CustomButton;
class QLabel;
class QPlainTextEdit;
class RectangleShape;

// "Paste Data": the user pastes a page copied from the browser into the box;
// Import turns it into the import's lines and closes the window. Cancel and
// the close box leave the lines as they were.
class CopyPaste : public QDialog {
    Q_OBJECT

public:
    // ratio: the main window's resizing ratio, which scales the opening size;
    // matchSource: the import's data source, which says how the page is read;
    // lines: filled by Import.
    CopyPaste(QWidget* parent, double ratio, const QString& matchSource, QStringList& lines);

    RectangleShape* const Rectangle1;
    QLabel* const Label1;
    QPlainTextEdit* const PasteData;
    CustomButton* const btnPaste;
    CustomButton* const btnCancel;
    CustomButton* const btnImport;

    void btnPaste_MouseUp(int x, int y);
    void btnCancel_MouseUp(int x, int y);
    void btnImport_MouseUp(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Open(double ratio);

    ProportionalResizer ResizeMyControls1;
    QString m_matchSource;
    QStringList& m_lines;
};
