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
#include "common/RecordLookups.h"
#include "common/Relationships.h"
#include "common/RelativeStatus.h"
#include "common/SelectBy.h"
#include "common/TextHelpers.h"
#include "common/Triangulations.h"
#include "records/Profile.h"
#include "segments/OverlapDisplay.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

const QString kDisplayOption = "Right click to set Relative's Display Option";

QString OneDecimal(double value) { return QString::number(value, 'f', 1); }

// The cells that depend only on the relative.
struct RelativeCells {
    QString note;
    QString tree = "False";
    QString status;
    QString relationship;
};

// The ids bound into one IN list: well under the engine's limit of variables.
constexpr int kIdsPerRead = 500;

// The note, tree flag and status of every listed relative, read by sets of ids
// (one query per set); the relationship, while asked for, per relative.
QHash<qint64, RelativeCells> ReadRelativeCells(qint64 profileId, qint64 currentRelative,
                                               const QVector<qint64>& relativeIds,
                                               bool withRelationship) {
    QHash<qint64, RelativeCells> cells;
    for (qint64 first = 0; first < relativeIds.size(); first += kIdsPerRead) {
        const QVector<qint64> ids = relativeIds.mid(first, kIdsPerRead);
        QVariantList values{profileId, profileId};
        for (const qint64 id : ids) values.append(id);
        QStringList marks(ids.size(), "?");
        std::optional<RowSet> rows = App::GetData(
            "SELECT r.Id, r.Short_Note, r.Status, "
            "(SELECT p.MRCA_Note FROM RelativeToProfile p WHERE p.ProfileId = ? AND "
            "p.RelativeId = r.Id ORDER BY p.Id LIMIT 1) AS MRCA_Note, "
            "(SELECT p.Specific_Note FROM RelativeToProfile p WHERE p.ProfileId = ? AND "
            "p.RelativeId = r.Id ORDER BY p.Id LIMIT 1) AS Specific_Note, "
            "EXISTS (SELECT 1 FROM Ahnentafel a WHERE a.RelativeId = r.Id AND a.Sequence = 1) "
            "AS HasTree FROM Relatives r WHERE r.Id IN (" +
                marks.join(", ") + ")",
            values);
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
            RelativeCells& relative = cells[rows->Integer("Id")];
            const QString note = rows->Boolean("Specific_Note") ? "~" + rows->Text("MRCA_Note")
                                                                : rows->Text("Short_Note");
            relative.note = Globals::RemoveFirst(note, "~");
            relative.tree = rows->Boolean("HasTree") ? "True" : "False";
            relative.status = Globals::ToStatusName(rows->Integer("Status"));
        }
    }
    if (withRelationship)
        for (const qint64 id : relativeIds)
            cells[id].relationship = Globals::TriangulationRelationship(currentRelative, id);
    return cells;
}

}  // namespace

void MRCAContainer::ShowRelatives(qint64 mode) {
    if (!MainLink::Current().CurrentProfileId()) return;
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
        if (!isValidSelection()) return;
        const std::optional<RowSet> match =
            Globals::GetMatch(MatchList->RowTag(MatchList->ListIndex()).toLongLong());
        if (!match) return;
        LoadOverlappingSegments(match->Integer("ProfileId"), match->Integer("Chr"),
                                match->Double("Start_Point"), match->Double("End_Point"), SelectBy);
    }
}

void MRCAContainer::SetColumnWidths(bool noteOn) {
    NoteOn = noteOn;
    TheColumnWidths =
        OverlapDisplay::ColumnWidths(SelectBy == AllICW, noteOn, App::Options.CalcRelationship);
    OverlappingSegmentList->SetColumnShares(OverlapDisplay::Shares(TheColumnWidths));
}

void MRCAContainer::ShowProfilesICW() {
    OverlappingSegmentList->DeleteAllRows();
    std::optional<RowSet> rows = App::GetData(
        "SELECT ProfileId, DNA_Shared, Segments FROM RelativeToProfile WHERE "
        "RelativeId = ? ORDER BY Id",
        {PageRelativeId()});
    if (!rows) return;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const std::optional<RowSet> profile = Globals::ToProfile(rows->Text("ProfileId"), 5);
        if (!profile) continue;
        QStringList cells(kRelativeColumnCount);
        cells[kRelativeColumn] = profile->Text("Name");
        cells[kRelativeCMsColumn] = OneDecimal(rows->Double("DNA_Shared"));
        cells[kRelationshipColumn] = rows->Text("Segments") + " segments";
        cells[kMutualColumn] = "-1";
        OverlappingSegmentList->SetRowTag(OverlappingSegmentList->AddRow(cells), qint64(-1));
    }
    SegmentsLabel->setText("Profiles ICW " + PageRelativeName());
}

void MRCAContainer::LoadOverlappingSegments(qint64 profileId, qint64 chr, double startPoint,
                                            double endPoint, qint64 mode) {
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
    rows->MoveToFirstRow();
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 relativeId = rows->Integer("RelativeId");
        if (!kept(*rows)) continue;
        const RelativeCells cells = known.value(relativeId);
        const int row = OverlappingSegmentList->AddRow(
            {Globals::ToPrivitizedName(rows->Text("Relative_Name")), rows->Text("Side"),
             QString::number(rows->Integer("Chr")), OneDecimal(rows->Double("Start_Point")),
             OneDecimal(rows->Double("End_Point")), OneDecimal(rows->Double("cMs")),
             cells.relationship, QString::number(rows->Integer("Match_Source")),
             QString::number(rows->Integer("Id")), QString(), rows->Text("Grp"), cells.note,
             cells.tree, "-1", cells.status});
        OverlappingSegmentList->SetRowTag(row, relativeId);
    }
    OverlappingSegmentList->SetSortedColumn(kRelativeStartColumn,
                                            OverlappingSegmentList->SortDirection());
    OverlappingSegmentList->Sort();
}

void MRCAContainer::ShowAllICWs() {
    SetColumnWidths(NoteOn);
    MatchList->SetListIndex(-1);
    btnCalc->setVisible(false);
    const QString profileName = Main::Instance().CurrentProfile()->ProfileName;
    std::optional<QVector<qint64>> ids;
    if (MutuallyICW) {
        SegmentsLabel->setText("Relatives Mutually ICW " + profileName + " and Selected Relatives");
        ids = MutualStep();
    } else {
        SegmentsLabel->setText("Relatives ICW " + profileName + " and " + PageRelativeName());
        MutualrIds.clear();
        MutuallyICWs.clear();
        ids = Globals::toTriangulations(PageRelativeId(), -1);
        std::sort(ids->begin(), ids->end());
    }
    if (ids) FillAllICWs(*ids);
}

std::optional<QVector<qint64>> MRCAContainer::MutualStep() {
    const int selected = OverlappingSegmentList->ListIndex();
    // Without a picked relative the step has nothing to narrow by.
    if (selected < 0 || selected >= OverlappingSegmentList->RowCount()) return std::nullopt;
    const qint64 picked = OverlappingSegmentList->RowTag(selected).toLongLong();
    MutualrIds.append(picked);
    if (MutuallyICWs.isEmpty()) MutuallyICWs = ListedRelatives();
    QVector<qint64> ids = Globals::ToICW(picked);
    ids.removeIf([this](qint64 id) { return !MutuallyICWs.contains(id); });
    if (!std::any_of(ids.cbegin(), ids.cend(), [picked](qint64 id) { return id != picked; })) {
        Globals::ShowMsg(OverlappingSegmentList->Cell(selected, kRelativeColumn) +
                         " is not ICW with others listed");
        return std::nullopt;
    }
    MutuallyICWs.clear();
    return ids;
}

void MRCAContainer::FillAllICWs(const QVector<qint64>& ids) {
    OverlappingSegmentList->DeleteAllRows();
    const qint64 profileId = Main::Instance().CurrentProfile()->Id;
    const double minimum = double(App::Options.MinimumComparisonCms);
    const QHash<qint64, RelativeCells> known = ReadRelativeCells(profileId, -1, ids, false);
    for (int i = 0; i < ids.size(); ++i) {
        const qint64 id = ids[i];
        if (i > 0 && id == ids[i - 1]) continue;
        const std::optional<RowSet> pair = Globals::ToProfileToRelative(id, profileId);
        if (!pair || pair->Double("DNA_Shared") < minimum) continue;
        const std::optional<RowSet> relative = Globals::ToRelative(id);
        if (!relative) continue;
        const double shared = pair->Double("DNA_Shared");
        QStringList cells(kRelativeColumnCount);
        cells[kRelativeColumn] = Globals::ToPrivitizedName(relative->Text("Relative_Name"));
        cells[kRelativeSideColumn] = pair->Text("Side");
        cells[kRelativeCMsColumn] = OneDecimal(shared);
        cells[kRelationshipColumn] = Globals::CalcRelationship(shared);
        cells[kRelativeSourceColumn] = QString::number(relative->Integer("Data_Source"));
        cells[kRelativeGroupColumn] = relative->Text("FamilyGroup");
        const RelativeCells relativeCells = known.value(id);
        cells[kNoteColumn] = relativeCells.note;
        cells[kTreeColumn] = relativeCells.tree;
        cells[kMutualColumn] = QString::number(MutualrIds.indexOf(id));
        cells[kStatusColumn] = relativeCells.status;
        const int row = OverlappingSegmentList->AddRow(cells);
        OverlappingSegmentList->SetRowTag(row, relative->Integer("Id"));
    }
    OverlappingSegmentList->SetSortedColumn(kRelativeCMsColumn, Qt::DescendingOrder);
    OverlappingSegmentList->Sort();
}

QVector<qint64> MRCAContainer::ListedRelatives() const {
    QVector<qint64> ids;
    for (int row = 0; row < OverlappingSegmentList->RowCount(); ++row)
        ids.append(OverlappingSegmentList->RowTag(row).toLongLong());
    return ids;
}
