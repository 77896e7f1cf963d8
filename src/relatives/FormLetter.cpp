/*
 * Fills a letter template from the segment rows shown and the relative's stored links to profiles.
 * One walk over the rows collects the segment texts, the relationship lines and the group; the
 * tables are then sorted where needed and put in place of their placeholders. Throughout, "~"
 * stands for a line end, and it is still there in the letter returned. The collecting has to
 * finish before the first table is made, because sorting and removing repeats work on the whole
 * list.
 */
#include "relatives/FormLetter.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "common/Names.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"

namespace {

// The values are positions in a SegmentCells row, so they must follow the list's column order.
// Position 5 has no name because it is not read here.
enum Cell { kInitials = 0, kChr = 1, kStart = 2, kEnd = 3, kCMs = 4, kGroup = 6, kSource = 7 };

// This header carries its own "~", while the relationship header gets one when its table is put
// together.
const QString kSegmentHeader = "Profile  Chr  Start-End  cMs~";
const QString kRelationshipHeader = "Name                Segments    cMS   Relationship  Source";

struct ProfileRow {
    qint64 id = -1;
    QString name;
};

struct ProfileLink {
    qint64 profileId = -1;
    qint64 segments = 0;
    double sharedCM = 0;
    QString relationship;
};

// The first profile stored with each initials, by folded initials.
QHash<QString, ProfileRow> ProfilesByInitials(bool disguised) {
    QHash<QString, ProfileRow> profiles;
    std::optional<RowSet> rows =
        App::GetData("SELECT Id, Name, Profile_Initials FROM Profiles ORDER BY Id");
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const QString initials = Globals::CaseFold(rows->Text("Profile_Initials"));
        // The rows come by Id, so the first profile with given initials wins and later ones are
        // passed over. Names are disguised here, before they are stored, so the lines built from
        // them need no check of their own.
        if (!profiles.contains(initials))
            profiles.insert(initials, {rows->Integer("Id"),
                                       disguised ? Globals::ToPrivitizedName(rows->Text("Name"))
                                                 : rows->Text("Name")});
    }
    return profiles;
}

// The source that a segment of the combined source (0) is named after: the
// relative's largest key source below 4, else 0.
qint64 CombinedSegmentSource(qint64 relativeId) {
    qint64 code = 0;
    std::optional<RowSet> keys = App::GetData(
        "SELECT MatchSource FROM MatchKeys WHERE RelativeId = ? ORDER BY MatchSource",
        {relativeId});
    for (; keys && !keys->AfterLastRow(); keys->MoveToNextRow()) {
        // The keys come in ascending order and each fitting one replaces the last: sources 1, 3
        // and 7 give 3.
        if (keys->Integer("MatchSource") < 4) code = keys->Integer("MatchSource");
    }
    return code;
}

// The query asks for no order; the lines made from these links are sorted in RelationshipTable.
QVector<ProfileLink> ProfileLinks(qint64 relativeId) {
    QVector<ProfileLink> links;
    std::optional<RowSet> rows = App::GetData(
        "SELECT ProfileId, Segments, DNA_Shared, Relationship FROM RelativeToProfile "
        "WHERE RelativeId = ?",
        {relativeId});
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        links.append({rows->Integer("ProfileId"), rows->Integer("Segments"),
                      rows->Double("DNA_Shared"), rows->Text("Relationship")});
    return links;
}

QString SourceText(qint64 code) {
    const QString name = Globals::ToMatchSource(code, false);
    // A code without a name gives no text at all rather than empty brackets.
    return name.isEmpty() ? QString() : "(" + name + ")";
}

// QStringList::value gives an empty string for a position past the end, so a short row reads as
// having empty cells.
QString Cell(const FormLetter::SegmentCells& cells, int column) { return cells.value(column); }

// Text that is not a number gives 0, and a fraction is cut off: "7.9" gives 7. An empty source
// cell therefore counts as the combined source 0.
qint64 WholeNumber(const QString& text) { return qint64(std::trunc(text.toDouble())); }

// Chromosome 7 from 12 to 30 with 15.5 cMs gives "Profile  07  12-30  15.5(Source)~". The leading
// zero makes a text sort put 07 before 11 within one profile.
QString SegmentLine(const FormLetter::SegmentCells& cells, const QString& profile,
                    const QString& source) {
    return profile + "  " + QString::number(WholeNumber(Cell(cells, kChr))).rightJustified(2, '0') +
           "  " + Cell(cells, kStart) + "-" + Cell(cells, kEnd) + "  " + Cell(cells, kCMs) +
           source + "~";
}

// These lines are not sorted later, so they keep the order of the rows shown.
QString ChromosomeLine(const FormLetter::SegmentCells& cells, const QString& profile,
                       const QString& source) {
    using Globals::PadLeft;
    return PadLeft(QString::number(WholeNumber(Cell(cells, kChr))), 2) + "  " +
           PadLeft(Cell(cells, kStart), 5) + "-" + Globals::PadRight(Cell(cells, kEnd), 5) + "  " +
           PadLeft(Cell(cells, kCMs), 5) + "  " + profile + "  " + source + "~";
}

// The line has no "~" at its end because RelationshipTable joins the lines with it. The shared
// amount is rounded to one decimal, 34.56 to "34.6".
QString ProfileLine(const ProfileLink& link, const QString& profile, const QString& source) {
    using Globals::PadLeft;
    return Globals::PadRight(profile, 20) + " " + PadLeft(QString::number(link.segments), 7) + " " +
           PadLeft(QString::number(link.sharedCM, 'f', 1), 6) + " " +
           PadLeft(link.relationship, 14) + source;
}

QStringList SortedCaseBlind(QStringList texts) {
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return Globals::CaseFold(a) < Globals::CaseFold(b);
    });
    return texts;
}

// The two texts end each line with "~"; the entries of profileLines are bare lines.
struct Collected {
    QString segments;
    QString chromosomes;
    QStringList profileLines;
    QString group;
};

Collected CollectSegments(const FormLetter::Input& input) {
    const QHash<QString, ProfileRow> profiles = ProfilesByInitials(input.disguisesProfiles);
    const QVector<ProfileLink> links = ProfileLinks(input.relativeId);
    std::optional<qint64> combinedSource;
    Collected collected;
    for (const FormLetter::SegmentCells& cells : input.segments) {
        // The group is taken before the profile is looked up, so a row with unknown initials still
        // supplies it; the last group that is not empty wins.
        if (!Cell(cells, kGroup).isEmpty()) collected.group = Cell(cells, kGroup);
        const auto profile = profiles.constFind(Globals::CaseFold(Cell(cells, kInitials)));
        if (profile == profiles.constEnd()) continue;
        qint64 code = WholeNumber(Cell(cells, kSource));
        if (code == 0) {
            // Looked up at the first row that needs it and kept for the others. The optional tells
            // "not looked up yet" from a result of 0.
            if (!combinedSource) combinedSource = CombinedSegmentSource(input.relativeId);
            code = *combinedSource;
        }
        const QString source = SourceText(code);
        collected.segments += SegmentLine(cells, profile->name, source);
        collected.chromosomes += ChromosomeLine(cells, profile->name, source);
        // Every segment adds its profile's links again, so several segments from one source give
        // equal lines, which RelationshipTable reduces.
        for (const ProfileLink& link : links) {
            if (link.profileId == profile->id)
                collected.profileLines.append(ProfileLine(link, profile->name, source));
        }
    }
    return collected;
}

// The text ends with "~", so the split yields an empty last piece, which sorts to the front:
// "b~a~" becomes "~a~b". This puts a blank line under the header and leaves no "~" at the end.
QString SegmentTable(const QString& segmentText) {
    return kSegmentHeader + SortedCaseBlind(segmentText.split('~')).join('~');
}

QString RelationshipTable(const QStringList& profileLines) {
    QStringList lines = SortedCaseBlind(profileLines);
    // std::unique drops only neighbouring repeats, so the sort has to come first. Lines that
    // differ only in case both stay.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return kRelationshipHeader + "~" + lines.join('~');
}

QString SurnameText(const QStringList& surnames) {
    if (surnames.isEmpty()) return {};
    QString text = "Common Surnames~";
    for (const QString& surname : surnames) text += surname + ", ";
    return text;
}

}  // namespace

QString FormLetter::Build(const Input& input) {
    QString letter = input.letterTemplate;
    // An empty template is returned before any query is made.
    if (letter.isEmpty()) return letter;
    const Collected collected = CollectSegments(input);
    const QString greeted = input.contact.isEmpty() ? input.shownName : input.contact;
    letter.replace("{name}", Globals::ToFirstName(greeted), Qt::CaseInsensitive);
    letter.replace("{dna segments}", SegmentTable(collected.segments), Qt::CaseInsensitive);
    // The closing brace is part of each placeholder, so the shorter "{dna segments}" replaced
    // before this one cannot match inside it.
    letter.replace("{dna segments by chr}", collected.chromosomes, Qt::CaseInsensitive);
    // Without a relationship line the placeholder stays in the letter as written; the same holds
    // for the group below.
    if (!collected.profileLines.isEmpty())
        letter.replace("{relationship}", RelationshipTable(collected.profileLines),
                       Qt::CaseInsensitive);
    letter.replace("{surnames}", SurnameText(input.commonSurnames), Qt::CaseInsensitive);
    if (!collected.group.isEmpty())
        letter.replace("{group}", collected.group, Qt::CaseInsensitive);
    // One pass turns a run of four "~" into three and the second turns that into two, which leaves
    // one blank line.
    for (int pass = 0; pass < 2; ++pass) letter.replace("~~~", "~~");
    return letter;
}
