// The commands of the segment list that change stored segments: side and
// group marking, hide, the deletes, and the permanent map segment of a group.

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "common/Names.h"
#include "common/Triangulations.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "segments/SegmentCommands.h"
#include "segments/SegmentRowReading.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentMapContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

// Runs the commands that act on the selected row or on all rows of MatchListBox. Most ask for
// confirmation first, then pass ids or cell values to SegmentCommands, which returns how many
// segments changed. TellSegmentWrite announces the change only when that count is above zero. The
// CommandEnd result tells the caller whether a command stopped early or ran to its end, and the
// latter doesn't prove that anything changed.
const QString kBackupWarning = "Warning:  This may have unintended results so backup before using.";

// Only a count of 1 takes the singular: 0 gives "0 DNA Segments".
QString SegmentCount(qint64 count) {
    return QString::number(count) + (count == 1 ? " DNA Segment" : " DNA Segments");
}

}  // namespace

MatchGridContainer::CommandEnd MatchGridContainer::MarkSegments(SegmentMenu::Command command) {
    const int row = SelectedRow();
    // The selected row supplies the side and group to be spread to other segments.
    const SegmentCommands::Mark mark{MatchListBox->Cell(row, kSideColumn),
                                     MatchListBox->Cell(row, kGroupColumn)};
    using SegmentMenu::Command;
    switch (command) {
        case Command::MarkShown:
            return MarkShownSegments(mark);
        case Command::MarkUnknownTriangulated:
            return MarkUnknownTriangulated(row, mark);
        case Command::MarkTriangulateWith:
            return MarkRelativeGroup(mark.group);
        case Command::MarkTriangulateWithDisplayed:
            // Asked here because UpdateGroups itself asks nothing. The result is RanToEnd even if
            // UpdateGroups meets a database error, since it reports the error and returns
            // normally.
            if (!Globals::YesNo("Mark Other Profiles",
                                "Set group name for profiles that triangulate with displayed "
                                "relatives to the group name for that relative?",
                                kBackupWarning))
                return CommandEnd::Early;
            UpdateGroups();
            return CommandEnd::RanToEnd;
        default:
            return CommandEnd::Early;
    }
}

MatchGridContainer::CommandEnd MatchGridContainer::MarkShownSegments(
    const SegmentCommands::Mark& mark) {
    // The ids are taken before the question: what is marked is what was asked about.
    QVector<qint64> ids;
    ids.reserve(MatchListBox->RowCount());
    for (int i = 0; i < MatchListBox->RowCount(); ++i) ids.append(SegmentIdOf(i));
    // Collected before the write, while the list still shows the rows whose ids were taken.
    const QSet<qint64> relatives = ListedRelatives();
    QString message = "Change all matches displayed to Side = " + mark.side;
    // The question mentions a group only when the selected row has one.
    if (!mark.group.isEmpty()) message += " and Group = " + mark.group;
    if (!Globals::YesNo("Mark All Displayed", message, kBackupWarning)) return CommandEnd::Early;
    if (SegmentCommands::MarkListedSegments(ids, mark) > 0) TellSegmentWrite(relatives);
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::MarkUnknownTriangulated(
    int row, const SegmentCommands::Mark& mark) {
    const qint64 relativeId = Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn));
    if (!Globals::YesNo("Mark All DNA Segments",
                        "Mark all Unknown (?) DNA Segments on this profile that triangulated "
                        "with " +
                            MatchListBox->Cell(row, kRelativeColumn) + "?",
                        kBackupWarning))
        return CommandEnd::Early;
    // Comes after the user's Yes but before the write: a false result ends the command with
    // nothing marked and no notice sent.
    if (!Globals::ToTriangulation(relativeId)) return CommandEnd::Early;
    // The segments marked are those of the relative's triangulation partners.
    if (SegmentCommands::MarkUnknownTriangulated(CurrentProfileId(), relativeId, mark) > 0)
        TellSegmentWrite({}, true);
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::MarkRelativeGroup(const QString& group) {
    if (!Globals::YesNo("Mark Other Profiles",
                        "Set group name for profiles that triangulate with this relative?", ""))
        return CommandEnd::Early;
    // Has to run before RelativeId, Chr, StartPoint and EndPoint are read below, so that they
    // describe the selected row and not an earlier one.
    SetRelativeData();
    if (SegmentCommands::MarkRelativeGroup(RelativeId, Chr, StartPoint, EndPoint, group) > 0)
        TellSegmentWrite({RelativeId});
    return CommandEnd::RanToEnd;
}

// Hands over every listed row, including those without a group; nothing is filtered here. This is
// the one command here that catches a DatabaseError itself, so its caller doesn't learn of the
// failure.
void MatchGridContainer::UpdateGroups() {
    QVector<SegmentCommands::ListedGroup> listed;
    listed.reserve(MatchListBox->RowCount());
    for (int i = 0; i < MatchListBox->RowCount(); ++i)
        listed.append({MatchListBox->Cell(i, kSideColumn), MatchListBox->Cell(i, kGroupColumn),
                       Globals::LeadingInteger(MatchListBox->Cell(i, kChrColumn)),
                       Globals::LeadingInteger(MatchListBox->Cell(i, kStartColumn)),
                       Globals::LeadingInteger(MatchListBox->Cell(i, kEndColumn)),
                       Globals::LeadingInteger(MatchListBox->Cell(i, kRelativeIdColumn))});
    try {
        if (SegmentCommands::PropagateGroups(listed) > 0) TellSegmentWrite(ListedRelatives());
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Chromosome browser/UpdateGroups", error, false);
    }
}

// Asks no question, as a second call reverses the first. A count of 0 ends it early, without a
// notice.
MatchGridContainer::CommandEnd MatchGridContainer::HideUnhideSegment() {
    const int row = SelectedRow();
    if (SegmentCommands::ToggleHidden({SegmentIdOf(row)}) == 0) return CommandEnd::Early;
    TellSegmentWrite({RelativeIdOf(row)});
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::DeleteSegment() {
    // Sets the chromosome and the points named in the question, so it must precede the message.
    // They are shown with one decimal: an end point of 20 reads "20.0".
    SetRelativeData();
    const int row = SelectedRow();
    const qint64 segmentId = SegmentIdOf(row);
    const QString message = "Delete " + MatchListBox->Cell(row, kRelativeColumn) +
                            "'s DNA segment at Chr " + Globals::ChromosomeName(Chr) + ": " +
                            QString::number(StartPoint, 'f', 1) + "-" +
                            QString::number(EndPoint, 'f', 1);
    const qint64 relativeId = RelativeIdOf(row);
    // The order of the two conditions matters: the delete is reached only after a Yes. The
    // relative's id was read beforehand, so the notice doesn't depend on the row still being
    // there.
    if (Globals::YesNo("Delete DNA Segment", message, kBackupWarning) &&
        SegmentCommands::DeleteSegments({segmentId}) > 0)
        TellSegmentWrite({relativeId});
    // Set whether or not the user agreed, and the command counts as run to its end in both cases.
    ScrollIndex = row + 1;
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::DeleteDisplayedSegments() {
    // The ids are taken before the question: what is deleted is what was asked about.
    QVector<qint64> ids;
    ids.reserve(MatchListBox->RowCount());
    for (int row = 0; row < MatchListBox->RowCount(); ++row) ids.append(SegmentIdOf(row));
    const QSet<qint64> relatives = ListedRelatives();
    // The totals come from SegmentsPerProfile and not from the number of rows, so the question
    // states what it counted. Two profiles with 3 and 2 segments give a total of 5 and one entry
    // each in the message.
    const QVector<std::pair<QString, qint64>> profiles = SegmentCommands::SegmentsPerProfile(ids);
    qint64 total = 0;
    QString perProfile;
    for (const auto& [name, count] : profiles) {
        total += count;
        perProfile += "~" + Globals::ToPrivitizedName(name) + ": " + QString::number(count);
    }
    // With nothing to delete, the user isn't asked.
    if (total == 0) return CommandEnd::Early;
    const QString message =
        "Delete the " + SegmentCount(total) + " that are currently listed?" + perProfile;
    if (!Globals::YesNo("Delete Displayed DNA Segments", message, kBackupWarning))
        return CommandEnd::Early;
    const qint64 deleted = SegmentCommands::DeleteSegments(ids);
    if (deleted > 0) TellSegmentWrite(relatives);
    // Reports the number really deleted, which may differ from the total in the question. The
    // report is set for 0 as well.
    m_commandReport = SegmentCount(deleted) + " deleted.";
    return CommandEnd::RanToEnd;
}

MatchGridContainer::CommandEnd MatchGridContainer::DeleteUnknownSegments() {
    if (!Globals::YesNo("Delete Unknown DNA Segments",
                        "Delete Unknown (?) DNA Segments on this profile for this chromosome? ",
                        kBackupWarning))
        return CommandEnd::Early;
    // The chromosome comes from the selected row, but the delete covers the current profile's
    // unknown segments on it, listed or not.
    const qint64 chr = Globals::LeadingInteger(MatchListBox->Cell(SelectedRow(), kChrColumn));
    const qint64 deleted = SegmentCommands::DeleteUnknownSegments(CurrentProfileId(), chr);
    // The list may not show every unknown segment of the chromosome.
    if (deleted > 0) TellSegmentWrite({}, true);
    m_commandReport = SegmentCount(deleted) + " deleted.";
    return CommandEnd::RanToEnd;
}

// AddMapSegment returns nothing, so a refusal or a missing group can't be told from success here.
// The map call below and the RanToEnd result follow in each case.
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
    // A generation of -1 is replaced by 1 before it is used for both the segment and its colour.
    if (generation == -1) generation = 1;
    if (!Globals::YesNo("Create Permanent Map Segment",
                        "Create a Permanent Map Segment for " + group +
                            " from all displayed chromosome browser segments with the same "
                            "group name.",
                        kBackupWarning))
        return;
    // All rows are passed along with their group names; choosing those of the selected group is
    // left to PermanentMapSegment. The points keep their fractions here, unlike in UpdateGroups,
    // which reads them as integers.
    QVector<SegmentRowReading::ListedSegment> listed;
    listed.reserve(MatchListBox->RowCount());
    for (int i = 0; i < MatchListBox->RowCount(); ++i)
        listed.append({MatchListBox->Cell(i, kGroupColumn),
                       Globals::LeadingNumber(MatchListBox->Cell(i, kStartColumn)),
                       Globals::LeadingNumber(MatchListBox->Cell(i, kEndColumn))});
    MapSegment segment = SegmentRowReading::PermanentMapSegment(selected, listed, generation);
    // The colour depends on group and generation and is set before the segment is stored, so that
    // it is part of what gets written.
    segment.SetSegmentColor(Globals::GetGroupColor(group, generation));
    segment.AddToDatabase(-1);
    Main::Instance().ChrMap()->AddMapSegments();
}

qint64 MatchGridContainer::RelativeIdOf(int row) const {
    return Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn));
}

// A set, so a relative with several listed segments is named once in the notice.
QSet<qint64> MatchGridContainer::ListedRelatives() const {
    QSet<qint64> relatives;
    for (int row = 0; row < MatchListBox->RowCount(); ++row) relatives.insert(RelativeIdOf(row));
    return relatives;
}

// Callers that can't name every relative they changed pass an empty set and allRelatives as true.
// The others list the relatives, which they read from the rows or from RelativeId.
void MatchGridContainer::TellSegmentWrite(QSet<qint64> relativeIds, bool allRelatives) const {
    RecordChanges{.kinds = RecordChanges::Segments,
                  .relativeIds = std::move(relativeIds),
                  .allRelatives = allRelatives,
                  .writer = this}
        .Tell();
}
