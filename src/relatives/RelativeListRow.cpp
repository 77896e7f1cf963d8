/*
 * Turns a relative's facts into the texts of a list row and decides how the row is painted.
 * BuildRow fills the cells through the small Shown functions, which hold the rules for missing
 * links, unknown cM and notes. The painting and sorting functions work from texts such as those
 * cells hold, so the "-1" and "True" written by BuildRow have to stay in step with the tests in
 * RowFill and UnderlinesName.
 */
#include "relatives/RelativeListRow.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "app/ListBackground.h"
#include "app/ListSort.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/GroupNames.h"
#include "common/MRCANotes.h"
#include "common/Names.h"
#include "common/Relationships.h"
#include "common/RelativeStatus.h"

namespace RelativeList {

namespace {

bool SameText(const QString& first, const QString& second) {
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

// Initials alike but for letter case keep one order, whatever order the links were read in.
QString ProfilesCell(QStringList initials) {
    if (initials.size() == 1) return "Profiles: " + initials.first();
    std::sort(initials.begin(), initials.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return "Profiles: " + initials.join(", ");
}

// The status names, made once, so that every row shares their texts.
const QString& StatusName(qint64 code) {
    // Places 0 to 15 hold the names of those codes and place 16 the name for -1, which every other
    // code gets: code 20 and code -2 both read place 16.
    static const QStringList names = [] {
        QStringList all;
        for (qint64 known = 0; known < 16; ++known) all.append(Globals::ToStatusName(known));
        all.append(Globals::ToStatusName(-1));
        return all;
    }();
    return names.at(code >= 0 && code < 16 ? int(code) : 16);
}

}  // namespace

QString ShownSide(const Facts& facts) {
    return facts.linked && !facts.side.isEmpty() ? facts.side : QStringLiteral("?");
}

// Relatives without a link pass every filter. A linked one with no side stored counts as "?", so
// it passes the filter "?" and fails any other.
bool PassesSideFilter(const Facts& facts, const QString& side) {
    return side.isEmpty() || !facts.linked || SameText(ShownSide(facts), side);
}

bool GetsHintGroup(const Facts& facts, bool delta) {
    return delta && facts.hasAncestryHint && facts.familyGroup.isEmpty();
}

// Each character is replaced on its own, so a "\r\n" line end becomes "//".
QString FlattenNote(const QString& note) {
    QString flat = note;
    flat.replace('\n', '/');
    flat.replace('\r', '/');
    return flat;
}

QString NoteCell(const QString& note) { return FlattenNote(MRCANotes::Shown(note)); }

double ShownCM(const Facts& facts, const RowSettings& settings) {
    if (!facts.linked) return 0;
    return settings.displayLongestSegment ? facts.largestCM : facts.sharedCM;
}

qint64 ShownSegments(const Facts& facts) { return facts.linked ? facts.segments : 0; }

// A match list gives the segment count of a match that shows no segment, and
// no centimorgans: that cM is unknown, not 0.
bool KnowsShownCM(const Facts& facts, const RowSettings& settings) {
    // Judged by the figure on show: 5 segments with 0 cM is unknown, 0 segments with 0 cM is a
    // true 0. With displayLongestSegment a missing largest segment is unknown even when the shared
    // total is there.
    return !facts.linked || facts.segments <= 0 || ShownCM(facts, settings) != 0;
}

QString ShownCMText(const Facts& facts, const RowSettings& settings) {
    if (!KnowsShownCM(facts, settings)) return {};
    return Globals::OneDecimalText(ShownCM(facts, settings));
}

// The profile's own note when the link row asks for it; a general note that
// begins with "~" shows as one too, without its first "~".
QString ShownNote(const Facts& facts, bool& noteIsSpecific) {
    // The link's flag decides alone: an empty specific note still hides the general one. For a
    // general note, "~~x" shows as "~x".
    if (facts.linked && facts.specificNote) {
        noteIsSpecific = true;
        return facts.mrcaNote;
    }
    noteIsSpecific = facts.shortNote.startsWith('~');
    return noteIsSpecific ? facts.shortNote.mid(1) : facts.shortNote;
}

// A stored relationship wins; otherwise it is worked out from the cM on show, and a relative
// without a link gets none.
Row BuildRow(const Facts& facts, const RowSettings& settings) {
    const double cm = ShownCM(facts, settings);
    QString relationship;
    if (facts.linked)
        relationship =
            facts.relationship.isEmpty() ? Globals::CalcRelationship(cm) : facts.relationship;
    Row row;
    row.note = ShownNote(facts, row.noteIsSpecific);
    const QString& note = row.note;
    const QString familyGroup = GetsHintGroup(facts, settings.delta) ? "Hint" : facts.familyGroup;
    // The cells are known by position, so their order is part of the row's contract. The last is
    // the zero-based place among the mutual Ids: with Ids 5 and 9, relative 9 gets "1", and a
    // relative not among them gets "-1", the same as with no mutual Ids at all.
    row.cells = {Globals::ToPrivitizedName(facts.name),
                 ShownSide(facts),
                 familyGroup,
                 facts.maternalHaplogroup,
                 relationship,
                 ShownCMText(facts, settings),
                 QString::number(ShownSegments(facts)),
                 StatusName(facts.status),
                 Globals::ToYYYYMMDD(facts.statusDate),
                 QString(),
                 NoteCell(note),
                 QString::number(Globals::DaysApart(facts.statusDate, settings.today)),
                 QString::number(facts.dataSource),
                 ProfilesCell(facts.profileInitials),
                 facts.hasTree ? QStringLiteral("True") : QStringLiteral("False"),
                 settings.mutualIds.isEmpty()
                     ? QStringLiteral("-1")
                     : QString::number(settings.mutualIds.indexOf(facts.id))};
    return row;
}

// The first match wins, so a selected row shows as selected even if it is also mutual or new. A
// showNewDays of 0 or less turns the new colour off.
Fill RowFill(const PaintFacts& facts, qint64 showNewDays) {
    if (facts.selected) return Fill::Selected;
    if (facts.mutualPosition != "-1") return Fill::Mutual;
    if (facts.isOpenRelative) return Fill::OpenRelative;
    // Part days are cut off: 30.7 counts as 30 and still passes a limit of 30.
    const double days = std::trunc(facts.days.toDouble());
    if (SameText(facts.status, "New") && showNewDays > 0 && days <= double(showNewDays))
        return Fill::RecentlyNew;
    return Fill::Plain;
}

QColor FillColor(Fill fill, int row) {
    switch (fill) {
        case Fill::Selected:
            return App::ColorSelected;
        case Fill::Mutual:
            return App::ColorPurple;
        case Fill::OpenRelative:
            return App::ColorRose;
        case Fill::RecentlyNew:
            return App::ColorYellow;
        case Fill::Plain:
            break;
    }
    // Plain rows get their background by row number.
    return Globals::RowBackground(row, false);
}

QColor TextColor(const QString& dataSource) {
    return Globals::SourceTextColor(dataSource.toDouble());
}

bool UnderlinesName(const QString& hasTree) { return SameText(hasTree, "true"); }

// Segments decide only between equal cM: "12.0" with 3 segments against "12.0" with 5 is settled
// by comparing 3 and 5.
int CompareSharedCM(const QString& cm1, const QString& segments1, const QString& cm2,
                    const QString& segments2) {
    const int order = Globals::ListboxSort(cm1, cm2);
    return order != 0 ? order : Globals::ListboxSort(segments1, segments2);
}

}  // namespace RelativeList
