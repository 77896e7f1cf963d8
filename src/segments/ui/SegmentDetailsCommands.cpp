#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/CascadingDeletes.h"
#include "common/Colors.h"
#include "common/Conversions.h"
#include "common/GroupNames.h"
#include "common/RecordAccess.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "segments/PermanentSegments.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentDetails.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"

namespace {

const QString kContext = "Segment Details";

// The chromosome's length in whole megabases; 0 for one without a size.
qint64 ChromosomeSize(int index) {
    return index < App::ChrSize.size() ? App::ChrSize.at(index) : 0;
}

bool isStored(qint64 id) {
    return !App::db->Query("SELECT Id FROM Segments WHERE Id = ?", {id}).AfterLastRow();
}

}  // namespace

void SegmentDetails::btnSave_MouseUp(int, int) {
    FormValues values;
    if (const std::optional<QString> fault = CheckForm(values)) {
        Globals::ShowMsg(*fault);
        return;
    }
    if (!SaveInOneTransaction(values, Globals::LeadingInteger(Id->text()))) return;
    Globals::ShowMsg("Segment Saved");
    Repaint();
    close();
}

std::optional<QString> SegmentDetails::CheckForm(FormValues& values) {
    values.side = ChosenSide();
    if (values.side.isEmpty()) return "Select either Maternal or Paternal";
    const int index = btnChr->currentIndex();
    if (index < 0 || index > 22) return "Select Chromosome";
    values.chr = index + 1;
    values.group = Globals::CleanGroupName(GroupName->currentText());
    GroupName->setEditText(values.group);
    if (values.group.isEmpty()) return "Must enter a group name";
    if (Globals::LeadingNumber(Generation->text().trimmed()) <= 0) return "Invalid Generation";
    values.generation = Globals::LeadingInteger(Generation->text().trimmed());
    const qint64 size = ChromosomeSize(index);
    values.start = Position(*StartPoint, m_loadedStartText, m_loaded.StartPoint);
    if (StartPoint->text().trimmed().isEmpty() || values.start < 0 || values.start > size)
        return "Invalid Start Point";
    values.end = Position(*EndPoint, m_loadedEndText, m_loaded.EndPoint);
    if (values.end <= 0 || values.end > size) return "Invalid End Point";
    if (values.start >= values.end) return "Start must be below End";
    return std::nullopt;
}

double SegmentDetails::Position(const CustomTextField& field, const QString& loadedText,
                                double loadedValue) const {
    if (!loadedText.isEmpty() && field.text() == loadedText) return loadedValue;
    return Globals::LeadingNumber(field.text().trimmed());
}

QString SegmentDetails::ChosenSide() const {
    if (btnM->isChecked()) return "M";
    if (btnP->isChecked()) return "P";
    return {};
}

bool SegmentDetails::SaveInOneTransaction(const FormValues& values, qint64 id) {
    if (!App::db) return false;
    if (id < 0 && !Globals::CurrentProfileId()) {
        Globals::ShowMsg("Add Profile first");
        return false;
    }
    qint64 storedId = id;
    try {
        Transaction transaction(*App::db);
        // A stored segment whose row is gone is left silently, as nothing changed.
        if (id >= 0 && !isStored(id)) return false;
        // The group's colour first: a new row takes its colour from its group.
        Globals::StoreGroupColor(values.group, Globals::ColorToText(ShownColor()));
        if (id >= 0) {
            RewriteStoredSegment(id, values);
        } else {
            storedId = StoreNewSegment(values);
        }
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::ClearGroupColors();
        Globals::myDatabaseException(kContext, error, false);
        return false;
    }
    Id->setText(QString::number(storedId));
    return true;
}

qint64 SegmentDetails::StoreNewSegment(const FormValues& values) {
    MapSegment segment;
    segment.Grp = values.group;
    segment.Chr = values.chr;
    segment.StartPoint = values.start;
    segment.EndPoint = values.end;
    segment.Generation = values.generation;
    segment.Side = values.side;
    segment.isPermanent = true;
    segment.isConfirmed = Confirmed->isChecked();
    segment.SetSegmentColor(ShownColor());
    segment.Notes = ResearchNotes->toPlainText();
    // The MRCAs of the segment the form was loaded with.
    segment.PaternalMRCA = m_loaded.PaternalMRCA;
    segment.MaternalMRCA = m_loaded.MaternalMRCA;
    return segment.Store(-1);
}

void SegmentDetails::RewriteStoredSegment(qint64 id, const FormValues& values) {
    QString sql = "UPDATE Segments SET IsStatic = ?, isConfirmed = ?, ColorMe = ?, Description = ?";
    QVariantList bound{Permanent->isChecked(), Confirmed->isChecked(),
                       Globals::ColorToText(ShownColor()), ResearchNotes->toPlainText()};
    // With MRCAs shown the segment's place, group and side stay as stored.
    if (MRCAs->text().isEmpty()) {
        sql += ", SegmentName = ?, Chr = ?, Start_Point = ?, End_Point = ?, Generation = ?, "
               "Side = ?";
        bound << values.group << values.chr << values.start << values.end << values.generation
              << values.side;
    }
    App::db->Execute(sql + " WHERE Id = ?", bound << id);
}

void SegmentDetails::btnDelete_MouseUp(int, int) {
    Globals::DeleteSegment(Globals::LeadingInteger(Id->text()));
    Repaint();
    close();
}

void SegmentDetails::btnMark_MouseUp(int, int) {
    const QString group = GroupName->currentText();
    if (!Globals::YesNo("Mark As Permanent?",
                        "Mark all segments with group named " + group + " as permanent?",
                        "If yes, temporary segments will be set to same confirmed and color "
                        "flags as this one."))
        return;
    Globals::SetWaitCursor();
    if (!PermanentSegments::MarkGroup(m_page.MapSegments, group, Confirmed->isChecked(),
                                      Globals::ColorToText(ShownColor()), kContext)) {
        Globals::SetPointerCursor();
        return;
    }
    Globals::ShowMsg("Segments Marked Permanent");
    Repaint();
    close();
}

void SegmentDetails::btnUnMark_MouseUp(int, int) {
    const qint64 id = Globals::LeadingInteger(Id->text());
    if (id < 0) return;
    std::optional<QString> group;
    for (const auto& segment : m_page.MapSegments)
        if (segment->Id == id) group = segment->Grp;
    if (!group) return;
    if (!Globals::YesNo("Remove Permanent Segments?",
                        "Remove all permanent segments for the group named " + *group + "?",
                        "Warning:  This may have unintended results so backup before using."))
        return;
    Globals::SetWaitCursor();
    if (!PermanentSegments::UnMarkGroup(m_page.MapSegments, *group)) {
        Globals::SetPointerCursor();
        return;
    }
    Globals::ShowMsg("Permanent Segments Removed");
    Repaint();
    close();
}

void SegmentDetails::Repaint() { m_page.LoadSegmentMap(); }
