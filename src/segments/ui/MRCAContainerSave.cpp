// Saving the segment shown in the DNA Comparison tab's MRCA box, the group it
// keeps, and the quotes typed into the note and group fields.

#include <QLabel>
#include <QLineEdit>

#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/GroupNames.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/TextHelpers.h"
#include "import/CsvExport.h"
#include "segments/MRCAGroupRecord.h"
#include "segments/MRCATexts.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

MRCAGroupRecord::Choice ChosenAncestor(const CustomPopupMenu* popup) {
    const int row = popup->currentIndex();
    if (row < 1 || row >= popup->count()) return {};
    return {popup->itemData(row).toLongLong(), MRCAContainer::StoredChoice(popup, row)};
}

}  // namespace

QString MRCAContainer::ChosenText(const CustomPopupMenu* popup) {
    return popup->currentIndex() >= 1 ? StoredChoice(popup, popup->currentIndex()) : QString();
}

QString MRCAContainer::StoredChoice(const CustomPopupMenu* popup, int row) {
    const QVariant stored = popup->itemData(row, kStoredChoiceRole);
    return stored.isValid() ? stored.toString() : popup->itemText(row);
}

void MRCAContainer::btnSaveMatch_MouseUp(int, int) {
    // Only the segment the box shows is written, and only while its row is the one selected.
    const int row = MatchList->ListIndex();
    if (m_shown.id < 0 || row < 0 || MatchList->RowTag(row).toLongLong() != m_shown.id) return;
    if (!FormGroup()) return;
    std::optional<RowSet> match = Globals::GetMatch(m_shown.id);
    if (!match) return;
    if (!StoreShownSegment(*match)) return;
    MainLink::Current().SetStatus("DNA Segment updated");
    LoadMatches(PageRelativeId(), m_shown.id);
}

bool MRCAContainer::FormGroup() {
    // Only a choice the user made forms a group: saving stored MRCAs again changes no group.
    const auto isNewChoice = [](const CustomPopupMenu* popup, int shown) {
        return popup->currentIndex() >= 1 && popup->currentIndex() != shown;
    };
    const bool isChosen = isNewChoice(PaternalMRCA, m_shown.paternalIndex) ||
                          isNewChoice(MaternalMRCA, m_shown.maternalIndex);
    if (!GroupName->currentText().isEmpty() || !isChosen) return true;
    const QString name =
        MRCATexts::FormGroupName(ChosenText(PaternalMRCA), ChosenText(MaternalMRCA));
    if (name.isEmpty()) {
        Globals::ShowMsg("Add group before saving");
        return false;
    }
    if (!GroupName->SelectRowWithText(name)) GroupName->setEditText(name);
    return true;
}

// Writes the columns whose control differs from what the box showed for the
// segment, then keeps its group's row.
bool MRCAContainer::StoreShownSegment(const RowSet& match) {
    QVector<Globals::ColumnValue> changes;
    const QString side = CheckedSide();
    if (!side.isEmpty() && side != m_shown.side) changes.append({"Side", side});
    const QString group = GroupName->currentText();
    if (group != m_shown.group) changes.append({"Grp", Globals::CleanGroupName(group)});
    QString paternal = match.Text("Paternal_MRCA");
    if (PaternalMRCA->currentIndex() != m_shown.paternalIndex) {
        paternal = ChosenText(PaternalMRCA);
        changes.append({"Paternal_MRCA", paternal});
    }
    QString maternal = match.Text("Maternal_MRCA");
    if (MaternalMRCA->currentIndex() != m_shown.maternalIndex) {
        maternal = ChosenText(MaternalMRCA);
        changes.append({"Maternal_MRCA", maternal});
    }
    if (MatchNote->text() != m_shown.notes) changes.append({"Notes", MatchNote->text()});
    if (Hidden->isChecked() != m_shown.hidden) changes.append({"isHidden", Hidden->isChecked()});
    // The panel has no title of its own to put before a database error.
    if (!changes.isEmpty()) {
        if (!Globals::UpdateRowById({}, "Matches", changes, m_shown.id)) return false;
        TellWrite(RecordChanges::Segments, {PageRelativeId()});
    }
    SaveGroupSurnames(paternal, maternal);
    return true;
}

void MRCAContainer::SaveGroupSurnames(const QString& paternalMRCA, const QString& maternalMRCA) {
    const QString group = Globals::CleanGroupName(GroupName->currentText());
    GroupName->setEditText(group);
    if (group.isEmpty()) return;
    // Its notice refills the group choices.
    MRCAGroupRecord::SaveGroupSurnames(group, ChosenAncestor(PaternalMRCA),
                                       ChosenAncestor(MaternalMRCA), paternalMRCA, maternalMRCA);
}

qint64 MRCAContainer::GetGenNum(const QString& text) { return MRCATexts::GetGenNum(text); }

QString MRCAContainer::GetGroupSurname(const QString& surname) {
    return MRCATexts::GetGroupSurname(surname);
}

void MRCAContainer::MatchNote_KeyUp(const QString& key) {
    if (key == "\"") MatchNote->setText(Globals::NoDoubleQuote(MatchNote->text()));
}

void MRCAContainer::GroupName_KeyUp(const QString& key) {
    if (key == "\"") GroupName->setEditText(Globals::NoDoubleQuote(GroupName->currentText()));
}

QStringList MRCAContainer::DNAComparison_ConstructContextualMenu() const { return {"Copy"}; }

void MRCAContainer::DNAComparison_ContextualMenuAction(const QString& item) {
    if (item.compare("Copy", Qt::CaseInsensitive) == 0) Globals::ToClipboard(DNAComparison->text());
}
