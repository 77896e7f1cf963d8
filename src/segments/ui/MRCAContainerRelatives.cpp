// The DNA Comparison tab's relatives list: its display modes, the segments
// that overlap the chosen one, the profiles the relative matches, and all and
// mutual ICW relatives.

#include <QHash>
#include <QLabel>
#include <QSet>
#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Names.h"
#include "common/Overlap.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/Relationships.h"
#include "common/RelativeStatus.h"
#include "common/SelectBy.h"
#include "common/TextHelpers.h"
#include "common/Triangulations.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "records/Profile.h"
#include "segments/OverlapDisplay.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

// Fills OverlappingSegmentList for one display mode at a time. ShowRelatives keeps the mode in
// SelectBy, sets the columns for it and hands over to a loader for profiles, for ICW relatives or
// for the segments that overlap the match selected in MatchList. The two relative loaders take
// their extra texts from one ReadRelativeCells call and tag each row with its relative's id.
// MutualStep and ListedRelatives read those tags back, so the rows on screen are the input of the
// next narrowing step. MutuallyICW, MutualrIds and MutuallyICWs carry that narrowing from call to
// call.
const QString kDisplayOption = "Right click to set Relative's Display Option";

QString OneDecimal(double value) { return QString::number(value, 'f', 1); }

// The cells that depend only on the relative, and its pair with the profile.
struct RelativeCells {
    QString name;
    qint64 dataSource = 0;
    QString familyGroup;
    QString note;
    QString tree = "False";
    QString status;
    QString relationship;
    bool hasPair = false;  // a RelativeToProfile row for the profile
    double shared = 0;
    QString side;
};

// Every listed relative's cells, in one read; the relationship to the current
// relative while asked for.
QHash<qint64, RelativeCells> ReadRelativeCells(qint64 profileId, qint64 currentRelative,
                                               const QVector<qint64>& relativeIds,
                                               bool withRelationship) {
    // An id missing from the result means its relative was not read. LoadOverlappingSegments then
    // shows default cells, while FillAllICWs leaves the relative out.
    QHash<qint64, RelativeCells> cells;
    if (!Globals::DatabaseReady()) return cells;
    try {
        // The inner SELECT takes only the lowest-Id pair for the profile, so duplicate pairs can't
        // repeat a relative. The LEFT JOIN keeps relatives that have no pair, and HasTree needs an
        // Ahnentafel row with Sequence 1.
        RowSet rows = ListedIds::Read(
            *App::db, relativeIds,
            "SELECT r.Id, r.Relative_Name, r.Data_Source, r.FamilyGroup, r.Short_Note, r.Status, "
            "p.Id AS PairId, p.DNA_Shared, p.Side, p.MRCA_Note, p.Specific_Note, "
            "EXISTS (SELECT 1 FROM Ahnentafel a WHERE a.RelativeId = r.Id AND a.Sequence = 1) "
            "AS HasTree FROM temp.ListedIds l JOIN Relatives r ON r.Id = l.Id LEFT JOIN "
            "RelativeToProfile p ON p.Id = (SELECT q.Id FROM RelativeToProfile q WHERE "
            "q.ProfileId = ? AND q.RelativeId = r.Id ORDER BY q.Id LIMIT 1)",
            {profileId});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            RelativeCells& relative = cells[rows.Integer("Id")];
            relative.name = rows.Text("Relative_Name");
            relative.dataSource = rows.Integer("Data_Source");
            relative.familyGroup = rows.Text("FamilyGroup");
            const QString note = rows.Boolean("Specific_Note") ? "~" + rows.Text("MRCA_Note")
                                                               : rows.Text("Short_Note");
            relative.note = Globals::RemoveFirst(note, "~");
            relative.tree = rows.Boolean("HasTree") ? "True" : "False";
            relative.status = Globals::ToStatusName(rows.Integer("Status"));
            // PairId is null only when the LEFT JOIN found no pair. This tells a relative without
            // a pair from one whose stored DNA_Shared is 0.
            relative.hasPair = !rows.Value("PairId").isNull();
            relative.shared = rows.Double("DNA_Shared");
            relative.side = rows.Text("Side");
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("MRCAContainer", error, false);
        // The relatives read before the error are still returned, without relationships.
        return cells;
    }
    if (withRelationship) {
        const QHash<qint64, QString> relationships =
            Globals::TriangulationRelationships(currentRelative, relativeIds);
        // The index operator adds a default entry for a key not read above, so an entry may hold
        // nothing but a relationship.
        for (auto relationship = relationships.cbegin(); relationship != relationships.cend();
             ++relationship)
            cells[relationship.key()].relationship = relationship.value();
    }
    return cells;
}

}  // namespace

void MRCAContainer::ShowRelatives(qint64 mode) {
    if (!MainLink::Current().CurrentProfileId()) return;
    // Must come before SetColumnWidths, which reads SelectBy to choose the widths.
    SelectBy = mode;
    SetColumnWidths(NoteOn);
    if (mode == HideList) {
        OverlappingSegmentList->DeleteAllRows();
        SegmentsLabel->setText(kDisplayOption);
    } else if (mode == AllICW) {
        ShowAllICWs();
    } else if (mode == ProfilesICW) {
        ShowProfilesICW();
    } else {
        // The remaining modes need a selected segment. Without one the old rows stay, although the
        // mode and the column widths have already changed.
        if (!isValidSelection()) return;
        const std::optional<RowSet> match =
            Globals::GetMatch(MatchList->RowTag(MatchList->ListIndex()).toLongLong());
        if (!match) return;
        LoadOverlappingSegments(match->Integer("ProfileId"), match->Integer("Chr"),
                                match->Double("Start_Point"), match->Double("End_Point"), SelectBy);
    }
}

// Remembers noteOn so that ShowRelatives and ShowAllICWs can call this again with NoteOn and keep
// the user's columns. The widths also depend on SelectBy and the CalcRelationship option, so it
// has to run again after either changes.
void MRCAContainer::SetColumnWidths(bool noteOn) {
    NoteOn = noteOn;
    TheColumnWidths =
        OverlapDisplay::ColumnWidths(SelectBy == AllICW, noteOn, App::Options.CalcRelationship);
    OverlappingSegmentList->SetColumnShares(OverlapDisplay::Shares(TheColumnWidths));
}

// Lists profiles in a grid laid out for relatives: the relationship column carries the segment
// count, for example "4 segments". The title is set last, so a failed read leaves an empty list
// under the old title.
void MRCAContainer::ShowProfilesICW() {
    OverlappingSegmentList->DeleteAllRows();
    std::optional<RowSet> rows = App::GetData(
        "SELECT p.Id AS ProfileId, p.Name, r.DNA_Shared, r.Segments FROM RelativeToProfile r "
        "LEFT JOIN Profiles p ON p.Id = r.ProfileId WHERE r.RelativeId = ? ORDER BY r.Id",
        {PageRelativeId()});
    if (!rows) return;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        // The LEFT JOIN also returns pairs whose profile no longer exists; they have no name to
        // show.
        if (rows->Value("ProfileId").isNull()) continue;
        QStringList cells(kRelativeColumnCount);
        cells[kRelativeColumn] = Globals::ToPrivitizedName(rows->Text("Name"));
        cells[kRelativeCMsColumn] = OneDecimal(rows->Double("DNA_Shared"));
        cells[kRelationshipColumn] = rows->Text("Segments") + " segments";
        cells[kMutualColumn] = "-1";
        // These rows stand for profiles, so the tag is -1 and not a relative's id.
        OverlappingSegmentList->SetRowTag(OverlappingSegmentList->AddRow(cells), qint64(-1));
    }
    SegmentsLabel->setText("Profiles ICW " + PageRelativeName());
}

// Goes through the rows twice: first to collect the distinct relatives for a single cell read,
// then to add a list row for each kept segment. A relative with three kept segments is read once
// but listed three times.
void MRCAContainer::LoadOverlappingSegments(qint64 profileId, qint64 chr, double startPoint,
                                            double endPoint, qint64 mode) {
    // A narrowing begun in the ICW list ends here, so the next ShowAllICWs starts again from the
    // page's relative.
    MutualrIds.clear();
    MutuallyICWs.clear();
    MutuallyICW = false;
    OverlappingSegmentList->DeleteAllRows();
    SegmentsLabel->setText(kDisplayOption);
    std::optional<RowSet> rows =
        Globals::ToOverlappingSegments(profileId, chr, startPoint, endPoint);
    if (!rows) return;

    using namespace Globals::eSelectBy;
    const qint64 current = PageRelativeId();
    // The partners start empty and are filled below for two modes only, Triangulations and
    // ICWOnSegment.
    OverlapDisplay::Shown shown{mode,
                                current,
                                startPoint,
                                endPoint,
                                double(App::Options.OverlappingLength),
                                double(App::Options.MinimumComparisonCms),
                                {}};
    if (mode == Triangulations)
        shown.partners = Globals::TriangulatedPartners(current, chr, startPoint, endPoint);
    if (mode == ICWOnSegment) {
        const QVector<qint64> icw = Globals::ToICW(current);
        shown.partners = QSet<qint64>(icw.cbegin(), icw.cend());
    }
    if (mode == Overlapping || mode == Triangulations || mode == ICWOnSegment) {
        btnCalc->setVisible(mode == Triangulations);
        SegmentsLabel->setText(OverlapDisplay::Title(mode, PageRelativeName()));
    }

    // Both passes use this one test. If they differed, a row could be added whose relative was
    // never read.
    const auto kept = [&shown](const RowSet& row) {
        return OverlapDisplay::Keeps(shown, {row.Integer("RelativeId"), row.Double("Start_Point"),
                                             row.Double("End_Point"), row.Double("cMs")});
    };
    QVector<qint64> listed;
    QSet<qint64> seen;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 relativeId = rows->Integer("RelativeId");
        if (kept(*rows) && !seen.contains(relativeId)) {
            seen.insert(relativeId);
            listed.append(relativeId);
        }
    }
    const QHash<qint64, RelativeCells> known =
        ReadRelativeCells(profileId, current, listed, App::Options.CalcRelationship);
    // The first pass left the cursor past the last row; without the rewind nothing would be
    // listed.
    rows->MoveToFirstRow();
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 relativeId = rows->Integer("RelativeId");
        if (!kept(*rows)) continue;
        // A relative that wasn't read gets default cells, so its segment is still listed, with an
        // empty note and "False" for the tree.
        const RelativeCells cells = known.value(relativeId);
        // The texts are matched to columns by position, so this order has to change together with
        // the column constants. The "-1" means that the row is not a picked relative.
        const int row = OverlappingSegmentList->AddRow(
            {Globals::ToPrivitizedName(rows->Text("Relative_Name")), rows->Text("Side"),
             QString::number(rows->Integer("Chr")), OneDecimal(rows->Double("Start_Point")),
             OneDecimal(rows->Double("End_Point")), OneDecimal(rows->Double("cMs")),
             cells.relationship, QString::number(rows->Integer("Match_Source")),
             QString::number(rows->Integer("Id")), QString(), rows->Text("Grp"), cells.note,
             cells.tree, "-1", cells.status});
        OverlappingSegmentList->SetRowTag(row, relativeId);
    }
    // The sort column is forced to the start point, but the direction already in use is kept.
    OverlappingSegmentList->SetSortedColumn(kRelativeStartColumn,
                                            OverlappingSegmentList->SortDirection());
    OverlappingSegmentList->Sort();
}

// Works for the whole relative, not for one segment, so the selection in MatchList is dropped.
// When MutualStep returns nothing, the rows already listed stay.
void MRCAContainer::ShowAllICWs() {
    SetColumnWidths(NoteOn);
    MatchList->SetListIndex(-1);
    btnCalc->setVisible(false);
    const QString profileName =
        Globals::ToPrivitizedName(Main::Instance().CurrentProfile()->ProfileName);
    std::optional<QVector<qint64>> ids;
    if (MutuallyICW) {
        SegmentsLabel->setText("Relatives Mutually ICW " + profileName + " and Selected Relatives");
        ids = MutualStep();
    } else {
        SegmentsLabel->setText("Relatives ICW " + profileName + " and " + PageRelativeName());
        MutualrIds.clear();
        MutuallyICWs.clear();
        ids = Globals::toTriangulations(PageRelativeId(), -1);
        // FillAllICWs drops a repeated id only when it directly follows its equal, so duplicates
        // have to be brought together here.
        std::sort(ids->begin(), ids->end());
    }
    if (ids) FillAllICWs(*ids);
}

// Narrows the list to relatives that are also ICW with the picked one. With 3, 5, 8 and 9 listed,
// 5 picked and ToICW giving 3, 8 and 12, the result is 3 and 8. Nothing is returned when no row is
// picked or nobody else remains.
std::optional<QVector<qint64>> MRCAContainer::MutualStep() {
    const int selected = OverlappingSegmentList->ListIndex();
    // Without a picked relative the step has nothing to narrow by.
    if (selected < 0 || selected >= OverlappingSegmentList->RowCount()) return std::nullopt;
    const qint64 picked = OverlappingSegmentList->RowTag(selected).toLongLong();
    MutualrIds.append(picked);
    // Taken from the screen only when empty. A step that fails leaves it filled, and the rows it
    // came from are still listed.
    if (MutuallyICWs.isEmpty()) MutuallyICWs = ListedRelatives();
    QVector<qint64> ids = Globals::ToICW(picked);
    ids.removeIf([this](qint64 id) { return !MutuallyICWs.contains(id); });
    // The picked relative alone doesn't count as a result: if only 5 itself remains, the message
    // is shown.
    if (!std::any_of(ids.cbegin(), ids.cend(), [picked](qint64 id) { return id != picked; })) {
        Globals::ShowMsg(OverlappingSegmentList->Cell(selected, kRelativeColumn) +
                         " is not ICW with others listed");
        return std::nullopt;
    }
    // Emptied so that the next step starts from the narrower list about to be shown.
    MutuallyICWs.clear();
    return ids;
}

void MRCAContainer::FillAllICWs(const QVector<qint64>& ids) {
    OverlappingSegmentList->DeleteAllRows();
    const qint64 profileId = Main::Instance().CurrentProfile()->Id;
    const double minimum = double(App::Options.MinimumComparisonCms);
    // No relationship to a current relative is asked for, so -1 stands in its place; the
    // relationship shown below comes from the shared amount.
    const QHash<qint64, RelativeCells> known = ReadRelativeCells(profileId, -1, ids, false);
    for (int i = 0; i < ids.size(); ++i) {
        const qint64 id = ids[i];
        if (i > 0 && id == ids[i - 1]) continue;
        // Leaves out relatives that weren't read, have no pair with the profile or share less than
        // the minimum. One that shares exactly the minimum stays.
        const auto relative = known.constFind(id);
        if (relative == known.constEnd() || !relative->hasPair || relative->shared < minimum)
            continue;
        QStringList cells(kRelativeColumnCount);
        cells[kRelativeColumn] = Globals::ToPrivitizedName(relative->name);
        cells[kRelativeSideColumn] = relative->side;
        cells[kRelativeCMsColumn] = OneDecimal(relative->shared);
        cells[kRelationshipColumn] = Globals::CalcRelationship(relative->shared);
        cells[kRelativeSourceColumn] = QString::number(relative->dataSource);
        cells[kRelativeGroupColumn] = relative->familyGroup;
        cells[kNoteColumn] = relative->note;
        cells[kTreeColumn] = relative->tree;
        // Shows the order of picking: with 5 and then 8 picked, 5 gets 0, 8 gets 1 and the others
        // get -1.
        cells[kMutualColumn] = QString::number(MutualrIds.indexOf(id));
        cells[kStatusColumn] = relative->status;
        OverlappingSegmentList->SetRowTag(OverlappingSegmentList->AddRow(cells), id);
    }
    OverlappingSegmentList->SetSortedColumn(kRelativeCMsColumn, Qt::DescendingOrder);
    OverlappingSegmentList->Sort();
}

// Returns the row tags in display order. They are relative ids only after one of the relative
// loaders has run, because ShowProfilesICW tags its rows -1.
QVector<qint64> MRCAContainer::ListedRelatives() const {
    QVector<qint64> ids;
    for (int row = 0; row < OverlappingSegmentList->RowCount(); ++row)
        ids.append(OverlappingSegmentList->RowTag(row).toLongLong());
    return ids;
}
