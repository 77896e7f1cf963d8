/*
 * Shows a dialog with a text box for a page copied from the browser and turns the text into import
 * lines. Import runs the text through PastePreprocessing and writes the result into the caller's
 * list, which is held by reference and must outlive the dialog; Cancel only closes.
 */
#include "import/ui/CopyPaste.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "app/Platform.h"
#include "import/PastePreprocessing.h"
#include "import/ui/TemplateControls.h"
#include "ui/CustomButton.h"
#include "ui/Windows.h"

namespace {

using TemplateControls::Button;

constexpr int kDesignWidth = 600;
constexpr int kDesignHeight = 412;

}  // namespace

CopyPaste::CopyPaste(QWidget* parent, double ratio, const QString& matchSource, QStringList& lines)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      Rectangle1(TemplateControls::PasteFrame(this)),
      Label1(TemplateControls::PasteHeading(this, "Paste Data from Chrome Browser into Box Below")),
      PasteData(TemplateControls::PasteBox(this)),
      btnPaste(Button(this, {9, 379, 80, 22}, "Paste", "Paste text from computer clipboard")),
      btnCancel(Button(this, {425, 379, 80, 22}, "Cancel", "Cancel import and close window")),
      btnImport(Button(this, {510, 379, 80, 22}, "Import", "Import pasted data and close window")),
      m_matchSource(matchSource),
      m_lines(lines) {
    setObjectName("CopyPaste");
    setWindowTitle("Paste Data");
    setMinimumSize(64, 64);
    connect(btnPaste, &CustomButton::MouseUp, this, &CopyPaste::btnPaste_MouseUp);
    connect(btnCancel, &CustomButton::MouseUp, this, &CopyPaste::btnCancel_MouseUp);
    connect(btnImport, &CustomButton::MouseUp, this, &CopyPaste::btnImport_MouseUp);
    Event_Open(ratio);
}

void CopyPaste::Event_Open(double ratio) {
    // Set up before the window is placed, because a resize event runs SizAll.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, ratio, {kDesignWidth, kDesignHeight});
}

void CopyPaste::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QDialog::resizeEvent(event);
}

void CopyPaste::btnPaste_MouseUp(int, int) {
    PasteData->setFocus();
    // Inserts at the cursor and replaces only a selection, so several pastes can be joined in the
    // box.
    PasteData->insertPlainText(Platform::Current().ClipboardText());
}

void CopyPaste::btnCancel_MouseUp(int, int) { close(); }

void CopyPaste::btnImport_MouseUp(int, int) {
    m_lines = PastePreprocessing::GedMatchPreProcessing(PasteData->toPlainText(), m_matchSource);
    // Closing this way gives the same dialog result as Cancel, so the caller learns of an import
    // from the lines alone.
    close();
}
