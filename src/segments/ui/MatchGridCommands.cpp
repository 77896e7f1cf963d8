// The commands of the segment list that change stored segments: hide, the
// deletes, and the permanent map segment of a group.

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "segments/SegmentCommands.h"
#include "segments/SegmentRowReading.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentMapContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

const QString kBackupWarning = "Warning:  This may have unintended results so backup before using.";

QString SegmentCount(qint64 count) {
    return QString::number(count) + (count == 1 ? " DNA Segment" : " DNA Segments");
}

}  // namespace

MatchGridContainer::CommandEnd MatchGridContainer::HideUnhideSegment() {
    if (SegmentCommands::ToggleHidden({SegmentIdOf(SelectedRow())}) == 0) return CommandEnd::Early;
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::DeleteSegment() {
    SetRelativeData();
    const int row = SelectedRow();
    const qint64 segmentId = SegmentIdOf(row);
    const QString message = "Delete " + MatchListBox->Cell(row, kRelativeColumn) +
                            "'s DNA segment at Chr " + QString::number(Chr) + ": " +
                            QString::number(StartPoint, 'f', 1) + "-" +
                            QString::number(EndPoint, 'f', 1);
    if (Globals::YesNo("Delete DNA Segment", message, kBackupWarning))
        SegmentCommands::DeleteSegments({segmentId});
    ScrollIndex = row + 1;
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::DeleteDisplayedSegments() {
    // The ids are taken before the question: what is deleted is what was asked about.
    QVector<qint64> ids;
    ids.reserve(MatchListBox->RowCount());
    for (int row = 0; row < MatchListBox->RowCount(); ++row) ids.append(SegmentIdOf(row));
    const QVector<std::pair<QString, qint64>> profiles = SegmentCommands::SegmentsPerProfile(ids);
    qint64 total = 0;
    QString perProfile;
    for (const auto& [name, count] : profiles) {
        total += count;
        perProfile += "~" + name + ": " + QString::number(count);
    }
    if (total == 0) return CommandEnd::Early;
    const QString message =
        "Delete the " + SegmentCount(total) + " that are currently listed?" + perProfile;
    if (!Globals::YesNo("Delete Displayed DNA Segments", message, kBackupWarning))
        return CommandEnd::Early;
    m_commandReport = SegmentCount(SegmentCommands::DeleteSegments(ids)) + " deleted.";
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::DeleteUnknownSegments() {
    if (!Globals::YesNo("Delete Unknown DNA Segments",
                        "Delete Unknown (?) DNA Segments on this profile for this chromosome? ",
                        kBackupWarning))
        return CommandEnd::Early;
    const qint64 chr = Globals::LeadingInteger(MatchListBox->Cell(SelectedRow(), kChrColumn));
    m_commandReport =
        SegmentCount(SegmentCommands::DeleteUnknownSegments(CurrentProfileId(), chr)) + " deleted.";
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::CreatePermanentMapSegment() {
    AddMapSegment();
    Main::Instance().ChrMap()->AddMapSegments();
    return CommandEnd::RanToEnd;
}

void MatchGridContainer::AddMapSegment() {
    const int row = SelectedRow();
    if (row < 0) return;
    const QStringList selected = RowCells(row);
    const QString group = selected.at(kGroupColumn);
    // A segment without a group is never stored: nothing to ask about.
    if (group.isEmpty()) return;
    qint64 generation = Globals::ToGeneration(group, CurrentProfileId());
    if (generation == -1) generation = 1;
    if (!Globals::YesNo("Create Permanent Map Segment",
                        "Create a Permanent Map Segment for " + group +
                            " from all displayed chromosome browser segments with the same "
                            "group name.",
                        kBackupWarning))
        return;
    QVector<SegmentRowReading::ListedSegment> listed;
    listed.reserve(MatchListBox->RowCount());
    for (int i = 0; i < MatchListBox->RowCount(); ++i)
        listed.append({MatchListBox->Cell(i, kGroupColumn),
                       Globals::LeadingNumber(MatchListBox->Cell(i, kStartColumn)),
                       Globals::LeadingNumber(MatchListBox->Cell(i, kEndColumn))});
    MapSegment segment = SegmentRowReading::PermanentMapSegment(selected, listed, generation);
    segment.SetSegmentColor(Globals::GetGroupColor(group, generation));
    segment.AddToDatabase(-1);
    Main::Instance().ChrMap()->AddMapSegments();
}
