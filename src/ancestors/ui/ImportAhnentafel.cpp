/*
 * Takes an ahnentafel from a text box to a stored tree. Import locks the window and runs
 * LoadAhnentafel, which normalises the text, refuses it whole if one line is unfit, reads the
 * persons and hands them to the Ancestors page or to StoreRelativeTree. The outcome decides what
 * follows: text with nothing to import leaves the window open for correction, while success and
 * failure both close it. AncestorTab, set from the target, selects the tree throughout. The opener
 * must set StartingSeq, and AncestorPage or RelativeId to suit the target, before Import is
 * pressed.
 */
#include "ancestors/ui/ImportAhnentafel.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "ancestors/PastedAhnentafel.h"
#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/AncestorContainer.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/ui/TemplateControls.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/Fonts.h"
#include "ui/Windows.h"

namespace {

using TemplateControls::Button;

// All control positions below are in this design size, and the resizer scales from it: the Import
// button, for example, ends at 590 of 600.
constexpr int kDesignWidth = 600;
constexpr int kDesignHeight = 412;

CustomCheckBox* ListsBox(QWidget* parent) {
    auto* box = new CustomCheckBox("Set Family Comparison Lists to Ahnentafel Values", parent);
    // Runs from 101 to 420, between Paste, which ends at 89, and Cancel, which begins at 425.
    box->setGeometry(101, 380, 319, 20);
    // The caption is long for the room between the buttons: a tenth smaller, it fits.
    QFont font = Fonts::Georgia();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    box->setFont(font);
    return box;
}

void ShowDroppedPersons(int dropped) {
    if (dropped < 1) return;
    Globals::ShowMsg(
        QString::number(dropped) + (dropped == 1 ? " person" : " persons") + " numbered above " +
        QString::number(PastedAhnentafel::kLargestRelativeNumber) + " could not be saved.");
}

}  // namespace

ImportAhnentafel::ImportAhnentafel(QWidget* parent, Target target, PasteKind kind, double ratio)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      AncestorTab(target == Target::ProfileTree),
      Rectangle1(TemplateControls::PasteFrame(this)),
      Label1(TemplateControls::PasteHeading(this, "Paste Data from Web Browser into Box Below")),
      PasteData(TemplateControls::PasteBox(this)),
      btnPaste(Button(this, {9, 380, 80, 22}, "Paste", "Paste text from computer clipboard")),
      SetRelativeLists(ListsBox(this)),
      btnCancel(Button(this, {425, 380, 80, 22}, "Cancel", "Cancel import and close window")),
      btnImport(Button(this, {510, 380, 80, 22}, "Import", "Import pasted data and close window")) {
    setObjectName("ImportAhnentafel");
    setWindowTitle("Import Ahnentafel Data");
    setMinimumSize(64, 64);
    // Lets eventFilter see the keys released in the box, which PasteData_KeyUp depends on.
    PasteData->installEventFilter(this);
    connect(btnPaste, &CustomButton::MouseUp, this, &ImportAhnentafel::btnPaste_MouseUp);
    connect(btnCancel, &CustomButton::MouseUp, this, &ImportAhnentafel::btnCancel_MouseUp);
    connect(btnImport, &CustomButton::MouseUp, this, &ImportAhnentafel::btnImport_MouseUp);
    // Comes last because it hands the finished controls to the resizer and may already fill the
    // box.
    Event_Open(kind, ratio);
}

void ImportAhnentafel::Event_Open(PasteKind kind, double ratio) {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, ratio, {kDesignWidth, kDesignHeight});
    // A profile's tree has no comparison lists to set. The early return also means that the paste
    // kind has no effect in this mode.
    if (AncestorTab) {
        SetRelativeLists->setChecked(false);
        SetRelativeLists->setVisible(false);
        return;
    }
    if (kind == PasteKind::TreePage) {
        Globals::ShowMsg("Copy One2Tree page then click Okay");
        One2Tree();
    }
    SetRelativeLists->setChecked(true);
}

void ImportAhnentafel::One2Tree() {
    // No value means that the clipboard could not be read as a tree page, which is reported; an
    // empty list leaves the box as it is without a message.
    const std::optional<QStringList> lines =
        PastedAhnentafel::TreePageLines(Platform::Current().ClipboardHtml());
    if (!lines) {
        Globals::ShowMsg("TSK cannot process pasted data");
        return;
    }
    if (!lines->isEmpty()) PasteData->setPlainText(lines->join('\n'));
}

// Every check comes before the first write, so text that is refused leaves the stored tree
// untouched.
ImportAhnentafel::Outcome ImportAhnentafel::LoadAhnentafel() {
    if (!AncestorTab && RelativeId == -1) return Outcome::Failed;
    if (StartingSeq < 1) {
        Globals::ShowMsg("The ahnentafel cannot be imported: its starting number is below 1.");
        return Outcome::NothingToImport;
    }
    const QString text = PastedAhnentafel::Normalise(PasteData->toPlainText());
    // The box gets the normalised text, so a line quoted in the message below can be found there
    // as quoted.
    PasteData->setPlainText(text);
    if (const std::optional<QString> unfit = PastedAhnentafel::FirstUnfitLine(text)) {
        Globals::ShowMsg("The pasted ahnentafel was not imported: this line does not have the "
                         "form of an ahnentafel line:\n" + *unfit,
                         "Each line gives the number, the name, then \"born:\" and \"died:\" "
                         "before the dates and places, as in:\n" +
                             PastedAhnentafel::kExampleLine + "\nNothing was changed.");
        return Outcome::NothingToImport;
    }
    const QVector<PastedAhnentafel::Person> persons = PastedAhnentafel::ReadPersons(text);
    if (persons.isEmpty()) {
        Globals::ShowMsg("No ahnentafel lines were found in the pasted data.",
                         "Each line starts with a number from 1 to " +
                             QString::number(PastedAhnentafel::kLargestPastedNumber) +
                             ". Nothing was changed.");
        return Outcome::NothingToImport;
    }
    if (AncestorTab)
        return AncestorPage && AncestorPage->SaveAhnentafel(persons, StartingSeq)
                   ? Outcome::Imported
                   : Outcome::Failed;
    Globals::SetWaitCursor();
    // Stays empty if storing throws, which keeps a failure apart from a successful import that
    // dropped 0 persons.
    std::optional<int> dropped;
    try {
        dropped = PastedAhnentafel::StoreRelativeTree(RelativeId, StartingSeq, persons);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("ImportAhnentafel.LoadAhnentafel", error, false);
    }
    Globals::SetPointerCursor();
    if (!dropped) return Outcome::Failed;
    // Dropped persons do not make the import a failure: the others are stored, and the user is
    // told the number.
    ShowDroppedPersons(*dropped);
    return Outcome::Imported;
}

void ImportAhnentafel::RebuildRelativeLists() {
    if (!RelativePage) return;
    // Edits that could not be saved stay on the page, and the lists they hold stay too.
    if (!RelativePage->CheckForChange(false)) return;
    // The lists are rebuilt before the record is loaded again, so that the page shows the new
    // values.
    AhnentafelContainer::UpdateLists(RelativeId);
    RelativePage->LoadRelativeRecord(RelativeId, -1);
}

bool ImportAhnentafel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PasteData && event->type() == QEvent::KeyRelease)
        PasteData_KeyUp(static_cast<QKeyEvent*>(event)->text());
    return QDialog::eventFilter(watched, event);
}

void ImportAhnentafel::PasteData_KeyUp(const QString& key) {
    // Typing one double quote cleans the whole text, not just that character. Replacing the text
    // also resets the box's undo history.
    if (key == "\"") PasteData->setPlainText(Globals::NoDoubleQuote(PasteData->toPlainText()));
}

void ImportAhnentafel::closeEvent(QCloseEvent* event) {
    // The import's handler still works with the window.
    if (m_importing) {
        // An ignored close event keeps the window open, which is why btnImport_MouseUp clears the
        // flag before it calls close().
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ImportAhnentafel::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QDialog::resizeEvent(event);
}

void ImportAhnentafel::btnPaste_MouseUp(int, int) {
    PasteData->setFocus();
    // Inserts at the cursor and replaces only a selection, so text already in the box stays.
    PasteData->insertPlainText(Platform::Current().ClipboardText());
    PasteData->verticalScrollBar()->setValue(0);
}

void ImportAhnentafel::btnCancel_MouseUp(int, int) { close(); }

void ImportAhnentafel::btnImport_MouseUp(int, int) {
    // Message boxes shown during an import keep handling events, so a second click could otherwise
    // start another import inside the first.
    if (m_importing) return;
    m_importing = true;
    setEnabled(false);
    const Outcome outcome = LoadAhnentafel();
    // Only a relative's tree that was really stored may change the comparison lists.
    if (outcome == Outcome::Imported && !AncestorTab && SetRelativeLists->isChecked())
        RebuildRelativeLists();
    setEnabled(true);
    m_importing = false;
    if (outcome != Outcome::NothingToImport) close();
}
