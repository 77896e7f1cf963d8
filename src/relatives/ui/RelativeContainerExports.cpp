// What the relative page hands out of the program: the e-mail letters and the
// segment CSV of the shown relative.

#include <QLabel>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Files.h"
#include "import/CsvExport.h"
#include "relatives/FormLetter.h"
#include "relatives/SegmentExport.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

// Both letters start from LetterInput, which gathers the template, the relative's Id, the segments
// and the common surnames but no names. Each caller then adds the names, as shown or as stored,
// before FormLetter::Build makes the text. The export is separate: a row of SourceList supplies
// the key, the user picks a file, and then the segments are built and written.
enum KeyColumn { kCodeColumn = 1, kKeyColumn = 2 };

}  // namespace

QString RelativeContainer::CreateFormLetter(bool reply) const {
    FormLetter::Input input = LetterInput(reply);
    input.shownName = RelativeName->text();
    input.contact = Contact->text();
    input.disguisesProfiles = App::Options.Privatize;
    return FormLetter::Build(input);
}

QString RelativeContainer::CreateLetterToRelative() const {
    FormLetter::Input input = LetterInput(false);
    input.shownName = NameToRelative();
    input.contact = StoredFieldText(Contact);
    return FormLetter::Build(input);
}

QString RelativeContainer::NameToRelative() const {
    // Under the privacy option the heading may hold a disguise, so the stored name is read
    // instead. With no record, or one without a current row, the heading is the fallback.
    if (!App::Options.Privatize || !RelativeRecord || RelativeRecord->AfterLastRow())
        return RelativeName->text();
    return RelativeRecord->Text("Relative_Name");
}

FormLetter::Input RelativeContainer::LetterInput(bool reply) const {
    FormLetter::Input input;
    input.letterTemplate = reply ? App::Options.ReplyLetter : App::Options.FormLetter;
    input.relativeId = RelativeId;
    input.segments = AssignMRCAs->ShownSegmentCells();
    for (int row = 0; row < CommonSurnameList->RowCount(); ++row)
        input.commonSurnames.append(CommonSurnameList->Cell(row, 0));
    return input;
}

void RelativeContainer::ExportSegments(qint64 row) {
    // With 3 rows, -1 and 3 both stop here. Checking the qint64 first also keeps the int casts
    // below in range.
    if (row < 0 || row >= SourceList->RowCount()) return;
    SegmentExport::Choice choice;
    choice.relativeId = RelativeId;
    choice.sourceCode = SourceList->Cell(int(row), kCodeColumn).toLongLong();
    choice.shownKey = SourceList->Cell(int(row), kKeyColumn);
    choice.relativeName = RelativeRecord ? RelativeRecord->Text("Relative_Name") : QString();
    const QString path = Globals::ChooseCSVFile("Segments.csv");
    // An empty path ends the export before anything is built.
    if (path.isEmpty()) return;
    Globals::SetWaitCursor();
    const SegmentExport::Result result = SegmentExport::Build(choice);
    if (!Globals::WriteFileAtomically(path, result.text.toUtf8())) {
        Globals::ShowMsg("Segment data export file error");
        return;
    }
    // A result without segments has been written to the file too; only the message differs.
    Globals::ShowMsg(result.hasSegments ? "Segment data exported" : "No DNA segments found");
}
