// The DNA Comparison tab's segment list: loading, colours, sorting, and the
// group names offered for a segment.

#include <QLabel>
#include <QScopedValueRollback>
#include <QStringList>
#include <QVector>
#include <mutex>

#include "app/App.h"
#include "app/ListSort.h"
#include "common/FalsePositives.h"
#include "common/GroupNames.h"
#include "common/Names.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

// Fills MatchList with one relative's segments and selects one of them for the MRCA box.
// LoadMatches clears the old state, has ListSegments read the rows, sorts them and only then looks
// for the wanted segment. Each row has two handles: a key into m_segments, which holds the values
// used for sorting, and a tag with the segment's Matches Id. Rows and m_segments are therefore
// emptied together, and m_boldRow is reset with them.
const QColor kFalsePositiveColor(255, 117, 26);

// The columns compared, in order, for each sort column that the list sorts itself.
const QVector<int>& SortColumns(int column) {
    // Later columns break ties: two rows equal in column 1 are compared by column 2, then by 3.
    // The vectors are static because callers get a reference to them.
    static const QVector<int> byProfile{0, 1, 2, 3};
    static const QVector<int> byChromosome{1, 2, 3};
    static const QVector<int> byStart{MRCAContainer::kStartColumn};
    static const QVector<int> byEnd{MRCAContainer::kEndColumn};
    static const QVector<int> byCMs{MRCAContainer::kCMsColumn};
    static const QVector<int> none;
    switch (column) {
        case MRCAContainer::kProfileColumn:
            return byProfile;
        case MRCAContainer::kChrColumn:
            return byChromosome;
        case MRCAContainer::kStartColumn:
            return byStart;
        case MRCAContainer::kEndColumn:
            return byEnd;
        case MRCAContainer::kCMsColumn:
            return byCMs;
        default:
            return none;
    }
}

}  // namespace

void MRCAContainer::LoadMatches(qint64 relativeId, qint64 matchId) {
    // Holds the flag up for the whole load and puts its former value back on every return path.
    const QScopedValueRollback listing(m_listingSegments, true);
    m_shown = {};
    m_reloadDue = false;
    MatchList->DeleteAllRows();
    // The bold row's index belonged to the rows just deleted.
    m_boldRow = -1;
    GroupName->setCurrentIndex(-1);
    PaternalMRCA->setCurrentIndex(-1);
    MaternalMRCA->setCurrentIndex(-1);
    if (!ListSegments(relativeId)) {
        // Nothing of a segment listed before stays in the box.
        ShowNoSegment();
        // These two modes depend on the relative and not on a segment, so their list is refreshed
        // even when there is no segment to select.
        if (SelectBy == AllICW || SelectBy == ProfilesICW) ShowRelatives(SelectBy);
        return;
    }
    // Sorting moves rows, so it has to come before the search for the row to select.
    MatchList->Sort();
    // The first row is selected when matchId is not in the list.
    SelectedMatch = 0;
    for (int row = 0; row < MatchList->RowCount(); ++row) {
        if (MatchList->RowTag(row).toLongLong() != matchId) continue;
        SelectedMatch = row;
        break;
    }
    MatchList->SetListIndex(int(SelectedMatch));
    MatchList->ScrollToRow(int(SelectedMatch));
    LoadMRCABox();
}

// The profile's initials and name come with the segments, so the list costs
// one query however many segments it holds; its rows are read under one hold
// of the connection and added by key, their cells made when first shown.
// False when there are none or the read failed.
bool MRCAContainer::ListSegments(qint64 relativeId) {
    m_segments.Reset();
    if (!App::isConnected || App::isClosing || !App::db) return false;
    try {
        std::lock_guard lock(App::db->Mutex());
        Statement segments(
            *App::db,
            "SELECT m.Id, m.ProfileId, m.Match_Source, m.Side, m.Grp, m.Chr, m.Start_Point, "
            "m.End_Point, m.cMs, IFNULL(p.Profile_Initials, ''), IFNULL(p.Name, '') FROM Matches m "
            "LEFT JOIN Profiles p ON p.Id = m.ProfileId WHERE m.RelativeId = ?");
        segments.Bind({relativeId});
        Statement::SharedTexts texts;
        while (segments.Step()) {
            const qint64 profileId = segments.Integer(1);
            // A profile is added at its first segment only, so its name is prepared once however
            // many segments follow. If the profile is missing, IFNULL gives empty texts and the
            // segment is still listed.
            if (!m_segments.HasProfile(profileId))
                m_segments.AddProfile(profileId, segments.Text(9),
                                      Globals::ToPrivitizedName(segments.Text(10)));
            const int row = MatchList->Model().AddKeyedRow(m_segments.Add(
                {profileId, segments.Integer(2), segments.Integer(5), segments.Double(6),
                 segments.Double(7), segments.Double(8), segments.Text(3, texts),
                 segments.Text(4, texts)}));
            // LoadMatches and btnSaveMatch_MouseUp recognise a segment by this tag, never by its
            // row number.
            MatchList->SetRowTag(row, segments.Integer(0));
        }
    } catch (const DatabaseError& error) {
        // A failure halfway drops the rows already added as well, so a partial list is never shown
        // and no row keeps a key into the emptied m_segments.
        MatchList->DeleteAllRows();
        m_segments.Reset();
        Globals::myDatabaseException("App.GetData", error, false);
    }
    return MatchList->RowCount() > 0;
}

void MRCAContainer::ClearMatchForm() {
    GroupName->setCurrentIndex(-1);
    GroupName->setEditText({});
    MatchNote->setText({});
    DNAComparison->setText("No Segment Selected");
    SegmentsLabel->setText("Right click to set Relative's Display Option");
    OverlappingSegmentList->DeleteAllRows();
    ClearPopups();
    // The rows go before m_segments because their keys point into it.
    MatchList->DeleteAllRows();
    m_segments.Reset();
    m_boldRow = -1;
    m_shown = {};
}

// The group shown or typed stays: it is the segment's, saved or not.
void MRCAContainer::LoadGroupNames() {
    const QString shown = GroupName->currentText();
    GroupName->clear();
    GroupName->setCurrentIndex(-1);
    const QStringList names = Globals::GroupNameList();
    GroupName->addItems(names);
    // A Qt combo box selects its first item when items are added to an empty one. Without this
    // reset a group nobody chose would become current.
    GroupName->setCurrentIndex(-1);
    GroupName->setEditText(shown);
    if (!names.isEmpty() && MatchNote->isVisible()) MatchNote->setFocus();
}

// The false positive colour wins over the colour of the source. A cell that isn't a number counts
// as 0 in both tests.
QColor MRCAContainer::MatchList_TextColor(int row) const {
    const auto number = [this, row](int column) { return MatchList->Cell(row, column).toDouble(); };
    if (Globals::isFalsePositive(qint64(number(kChrColumn)), qint64(number(kProfileIdColumn)),
                                 number(kStartColumn), number(kEndColumn)))
        return kFalsePositiveColor;
    return Globals::SourceTextColor(number(kSourceColumn));
}

// Gives no order for a row out of range or a column that SortColumns doesn't know. Otherwise a
// result of 0 means that the rows tie on all the columns compared.
std::optional<int> MRCAContainer::MatchList_CompareRows(int row1, int row2, int column) const {
    const int rows = MatchList->RowCount();
    const QVector<int>& columns = SortColumns(column);
    if (row1 < 0 || row2 < 0 || row1 >= rows || row2 >= rows || columns.isEmpty())
        return std::nullopt;
    const qint64 key1 = MatchList->Model().RowKey(row1);
    const qint64 key2 = MatchList->Model().RowKey(row2);
    // Keyed rows are compared by their stored values, without making cell texts; the loop below
    // serves rows that have no key.
    if (key1 >= 0 && key2 >= 0) return m_segments.Compare(int(key1), int(key2), column);
    for (const int compared : columns) {
        const int order =
            Globals::ListboxSort(MatchList->Cell(row1, compared), MatchList->Cell(row2, compared));
        if (order != 0) return order;
    }
    return 0;
}

// Touches only two rows: going from row 4 to row 7 clears 4 and sets 7. The old index is checked
// against the row count because the list may have shrunk, and with nothing selected the old row is
// only cleared.
void MRCAContainer::ShowBoldRow() {
    const int selected = MatchList->ListIndex();
    if (selected == m_boldRow) return;
    for (int column = 0; column < kColumnCount; ++column) {
        if (m_boldRow >= 0 && m_boldRow < MatchList->RowCount())
            MatchList->SetCellBold(m_boldRow, column, false);
        if (selected >= 0) MatchList->SetCellBold(selected, column, true);
    }
    m_boldRow = selected;
}

// Copies the texts in their current sort order. The loop relies on the columns from kProfileColumn
// to kSourceColumn being numbered without gaps.
QVector<QStringList> MRCAContainer::ShownSegmentCells() const {
    QVector<QStringList> rows;
    for (int row = 0; row < MatchList->RowCount(); ++row) {
        QStringList cells;
        for (int column = kProfileColumn; column <= kSourceColumn; ++column)
            cells.append(MatchList->Cell(row, column));
        rows.append(cells);
    }
    return rows;
}
