// The Merge tab's candidates: the relatives of the chosen mode, and choosing
// one as the From relative.

#include <QPlainTextEdit>

#include "app/App.h"
#include "common/RecordLookups.h"
#include "relatives/MergeCandidates.h"
#include "relatives/ui/MergeContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

// Empties the list and refills it for the mode the popup shows. In the two identical modes found
// stays empty without a To relative, so the list ends up empty. The search results add their rows
// themselves and leave nothing for the loop.
void MergeContainer::DisplayChoice_Change() {
    MergeFromList->DeleteAllRows();
    QVector<MergeCandidate> found;
    switch (DisplayChoice->currentIndex()) {
        case kIdenticalNames:
            if (ToRelative)
                found = MergeCandidates::IdenticalNames(ToRelative->Text("Relative_Name"));
            break;
        case kIdenticalEmail:
            if (ToRelative)
                found = MergeCandidates::IdenticalEmail(ToRelative->Text("Contact_Email"));
            break;
        default:
            AddSearchResults();
    }
    for (const MergeCandidate& candidate : found)
        AddMergeListRow(candidate.id, candidate.name, candidate.dataSource, MergeTo);
    MergeFromList->SetSortedColumn(0, Qt::AscendingOrder);
    MergeFromList->Sort();
}

// The relative page's rows as they are, without a query.
void MergeContainer::AddSearchResults() {
    for (int row = 0; row < m_relativePageList->RowCount(); ++row) {
        const QVariant tag = m_relativePageList->RowTag(row);
        // The To relative may be among the page's rows, and it must not be offered for merging
        // into itself.
        if (tag.toLongLong() == MergeTo) continue;
        const int added = MergeFromList->AddRow(
            {m_relativePageList->Cell(row, 0), m_relativePageList->Cell(row, 1)});
        MergeFromList->SetRowTag(added, tag);
        // Copied so that the Sort in DisplayChoice_Change orders these names by the same text as
        // the page's own list.
        if (App::Options.Privatize)
            MergeFromList->SetCellSortText(added, 0, m_relativePageList->CellSortText(row, 0));
    }
}

void MergeContainer::AddMergeListRow(qint64 candidateId, const QString& name, qint64 dataSource,
                                     qint64 targetId) {
    // Two guards: the To relative is no candidate for itself, and an id found twice gets one row.
    if (candidateId == targetId || isCandidateListed(candidateId)) return;
    m_listedCandidates.insert(candidateId);
    const int row = MergeFromList->AddRow({QString(), QString::number(dataSource)});
    MergeFromList->SetNameCell(row, 0, name, m_shownNames);
    MergeFromList->SetRowTag(row, candidateId);
}

bool MergeContainer::isCandidateListed(qint64 candidateId) {
    // The set mirrors the row tags and is rebuilt when its size differs from the row count. After
    // five rows are deleted, 5 differs from 0 and the old ids are dropped before the first new
    // row.
    if (m_listedCandidates.size() != MergeFromList->RowCount()) {
        m_listedCandidates.clear();
        for (int row = 0; row < MergeFromList->RowCount(); ++row)
            m_listedCandidates.insert(MergeFromList->RowTag(row).toLongLong());
    }
    return m_listedCandidates.contains(candidateId);
}

// Shows the chosen candidate as the From relative. The ticks are cleared on both paths:
// ReadToValues does it when it succeeds, and the explicit call does it when the values are fresh
// or cannot be read.
void MergeContainer::MergeFromList_Change() {
    const int row = MergeFromList->ListIndex();
    if (row < 0 || row >= MergeFromList->RowCount()) return;
    // The To values too may have been changed since the grid was filled.
    if (m_toValuesFresh || !ReadToValues()) ClearCheckMarks();
    const std::optional<RowSet> relative =
        Globals::ToRelative(MergeFromList->RowTag(row).toLongLong());
    if (!relative) {
        // A candidate deleted meanwhile: nothing of another relative stays shown as its.
        MergeFrom = -1;
        // MergeTheseTwo returns at once without a FromRelative, so this also keeps the vanished
        // candidate from being merged.
        FromRelative.reset();
        m_fromValues.clear();
        for (int each = 0; each < FieldListBox->RowCount(); ++each)
            FieldListBox->SetCell(each, kFromColumn, {});
        r1Matches->clear();
        MergeKeys->DeleteAllRows();
        return;
    }
    LoadFromRow(*relative);
    // Runs after LoadFromRow, which has just set MergeFrom to this candidate's id.
    LoadMergeKeys(MergeFrom);
}
