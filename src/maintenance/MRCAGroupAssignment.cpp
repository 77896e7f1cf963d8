#include "maintenance/MRCAGroupAssignment.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <functional>
#include <mutex>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Overlap.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "common/Triangulations.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "segments/MRCATexts.h"

namespace MRCAGroupAssignment {

namespace {

constexpr qint64 kOldestGeneration = 15;

const char* const kKnownSegments =
    "SELECT Id, ProfileId, RelativeId, Chr, Start_Point, End_Point, Side, Grp, Maternal_MRCA, "
    "Paternal_MRCA FROM Matches WHERE Maternal_MRCA > '' OR Paternal_MRCA > '' ORDER BY Id";
// The undetermined segments of one profile and chromosome, by start.
const char* const kUndetermined =
    "SELECT Id, RelativeId, Start_Point, End_Point FROM Matches WHERE ProfileId = ? AND Chr = ? "
    "AND Side = '?' AND IFNULL(Maternal_MRCA, '') = '' AND IFNULL(Paternal_MRCA, '') = '' "
    "ORDER BY Start_Point";

struct Choices {
    bool icw = false;
    qint64 lowestTriangulated = 1;
};

// A segment with a known MRCA that can pass on its side, "M" or "P".
struct KnownSegment {
    Globals::RelativeStretch stretch;
    qint64 profileId = -1;
    QString side;
    QString group;
    QSet<qint64> generations;
};

// An undetermined segment of the profile and chromosome being worked on.
struct Undetermined {
    qint64 relativeId = -1;
    qint64 id = -1;
    double start = 0;
    double end = 0;
    bool assigned = false;
};
// The undetermined segments of one profile and chromosome, by relative.
using Chromosome = QVector<Undetermined>;

bool ByRelative(const Undetermined& first, const Undetermined& second) {
    return first.relativeId < second.relativeId;
}

// The segments given each side and group.
using Assignments = QMap<std::pair<QString, QString>, QVector<qint64>>;

// The relatives other than its own whose segments a known segment (by index)
// gives its side and group to in a pass.
using Partners = std::function<const QSet<qint64>&(int known)>;

std::optional<Choices> Ask() {
    if (!Globals::YesNo(
            "Assign MRCA Triangulation Groups?",
            "Do you want to assign the side and group names from DNA segments that triangulate "
            "with unknown (?) DNA matches?",
            "If yes, this will assign group names, by oldest generation first, to all unknown "
            "DNA segments that triangulate with known MRCAs. This is NOT recommended for "
            "Endogamy families! BACKUP before proceeding! "))
        return std::nullopt;
    Choices choices;
    choices.icw = Globals::YesNo(
        "Assign MRCA ICW Groups?",
        "Do you also want to assign the side and group names from DNA segments that are ICW "
        "with unknown (?) DNA matches?",
        "If yes, this will assign group names, by oldest generation first, to all unknown DNA "
        "segments that are ICW with known MRCAs that OVERLAP the same segment. This is NOT "
        "recommended for Endogamy families!  There will be errors in assignments so BACKUP "
        "before proceeding! ");
    const bool earlyGenerations = Globals::YesNo(
        "Skip 1st 2 Generations?",
        "Do you want to include the MRCA Triangulation matches from the 1st two generations?",
        "If no, the MRCA triangulations for generation 1-3 will be skipped.");
    choices.lowestTriangulated = earlyGenerations ? 1 : 3;
    return choices;
}

// The generation of the name's closing mark, "(1)" to "(15)"; 0 for any other mark or none.
qint64 MarkedGeneration(const QString& name) {
    const qint64 generation = MRCATexts::GetGenNum(name);
    if (generation < 1 || generation > kOldestGeneration) return 0;
    return name.endsWith("(" + QString::number(generation) + ")") ? generation : 0;
}

bool PassesSide(const QString& side) {
    return side.compare("M", Qt::CaseInsensitive) == 0 ||
           side.compare("P", Qt::CaseInsensitive) == 0;
}

// None when no segment has an MRCA name; otherwise those of them that can act.
std::optional<QVector<KnownSegment>> ReadKnownSegments() {
    if (!Globals::DatabaseReady()) return std::nullopt;
    bool anyKnown = false;
    QVector<KnownSegment> known;
    Statement read(*App::db, kKnownSegments);
    while (read.Step()) {
        anyKnown = true;
        KnownSegment segment;
        for (const int column : {8, 9}) {
            if (const qint64 generation = MarkedGeneration(read.Text(column)))
                segment.generations.insert(generation);
        }
        segment.side = read.Text(6);
        if (segment.generations.isEmpty() || !PassesSide(segment.side)) continue;
        segment.stretch = {read.Integer(2), read.Integer(3), read.Double(4), read.Double(5)};
        segment.profileId = read.Integer(1);
        segment.group = Globals::NoQuote(read.Text(7));
        known.append(segment);
    }
    if (!anyKnown) return std::nullopt;
    return known;
}

// The known segments (by index) of each profile and chromosome.
QMap<std::pair<qint64, qint64>, QVector<int>> ByChromosome(const QVector<KnownSegment>& known) {
    QMap<std::pair<qint64, qint64>, QVector<int>> chromosomes;
    for (int index = 0; index < known.size(); ++index)
        chromosomes[{known.at(index).profileId, known.at(index).stretch.chr}].append(index);
    return chromosomes;
}

Chromosome ReadChromosome(Statement& listing, qint64 profileId, qint64 chr) {
    Chromosome chromosome;
    {
        std::lock_guard lock(App::db->Mutex());
        listing.Reset();
        listing.Bind({profileId, chr});
        while (listing.Step())
            chromosome.append(
                {listing.Integer(1), listing.Integer(0), listing.Double(2), listing.Double(3)});
    }
    std::sort(chromosome.begin(), chromosome.end(), ByRelative);
    return chromosome;
}

// Gives the known segment's side and group to the relative's segments that
// reach into its bounds (rounded to a tenth) and have none yet; the number given.
qint64 GiveTo(const KnownSegment& segment, qint64 relativeId, Chromosome& chromosome,
              Assignments& assignments) {
    const auto [first, last] = std::equal_range(chromosome.begin(), chromosome.end(),
                                                Undetermined{relativeId}, ByRelative);
    const double from = Globals::RoundToTenth(segment.stretch.start);
    const double to = Globals::RoundToTenth(segment.stretch.end);
    qint64 given = 0;
    for (auto target = first; target != last; ++target) {
        if (target->assigned || target->start >= to || target->end <= from) continue;
        target->assigned = true;
        assignments[{segment.side, segment.group}].append(target->id);
        ++given;
    }
    return given;
}

// From the oldest generation down to the lowest, each known segment of the
// chromosome in turn gives its side and group to the overlapping segments of
// its own relative and of its partners; the number given.
qint64 RunPass(const QVector<KnownSegment>& known, const QVector<int>& onChromosome, qint64 lowest,
               const Partners& partners, Chromosome& chromosome, Assignments& assignments) {
    qint64 given = 0;
    for (qint64 generation = kOldestGeneration; generation >= lowest; --generation) {
        for (const int index : onChromosome) {
            const KnownSegment& segment = known.at(index);
            if (!segment.generations.contains(generation)) continue;
            given += GiveTo(segment, segment.stretch.relativeId, chromosome, assignments);
            for (const qint64 partner : partners(index))
                given += GiveTo(segment, partner, chromosome, assignments);
        }
    }
    return given;
}

struct PartnerSets {
    QVector<QSet<qint64>> triangulated;  // of each known segment
    QHash<qint64, QSet<qint64>> icw;     // of each relative, when asked for
};

PartnerSets ReadPartners(const QVector<KnownSegment>& known, bool icw) {
    QVector<Globals::RelativeStretch> stretches;
    QVector<qint64> relatives;
    for (const KnownSegment& segment : known) {
        stretches.append(segment.stretch);
        relatives.append(segment.stretch.relativeId);
    }
    PartnerSets partners{Globals::TriangulatedPartners(stretches), {}};
    if (icw) partners.icw = Globals::ICWPartners(relatives);
    return partners;
}

// One set statement for the segments of each side and group.
void Save(const Assignments& assignments) {
    if (assignments.isEmpty()) return;
    Transaction transaction(*App::db);
    ListedIds listed(*App::db);
    for (auto each = assignments.cbegin(); each != assignments.cend(); ++each) {
        listed.Clear();
        listed.Add(each.value());
        App::db->Execute("UPDATE Matches SET Side = ?, Grp = ? WHERE " + ListedIds::InList("Id"),
                         {each.key().first, each.key().second});
    }
    RecordChanges{.kinds = RecordChanges::Segments, .allRelatives = true}.Tell();
    transaction.Commit();
}

}  // namespace

void AssignSegmentsToMRCAGroups() {
    const std::optional<Choices> choices = Ask();
    if (!choices) return;
    Globals::SetWaitCursor();
    const std::optional<QVector<KnownSegment>> known = ReadKnownSegments();
    if (!known) {
        Globals::ShowMsg("None found");
        return;
    }
    const PartnerSets partners = ReadPartners(*known, choices->icw);
    const QSet<qint64> none;
    const Partners triangulatedWith = [&](int index) -> const QSet<qint64>& {
        return partners.triangulated.at(index);
    };
    const Partners icwWith = [&](int index) -> const QSet<qint64>& {
        const auto found = partners.icw.constFind(known->at(index).stretch.relativeId);
        return found == partners.icw.cend() ? none : *found;
    };

    // A segment takes part only on its own profile and chromosome, so each is done on its own.
    qint64 triangulationCount = 0;
    qint64 icwCount = 0;
    Assignments assignments;
    Statement listing(*App::db, kUndetermined);
    const auto chromosomes = ByChromosome(*known);
    for (auto each = chromosomes.cbegin(); each != chromosomes.cend(); ++each) {
        Chromosome chromosome = ReadChromosome(listing, each.key().first, each.key().second);
        triangulationCount += RunPass(*known, each.value(), choices->lowestTriangulated,
                                      triangulatedWith, chromosome, assignments);
        if (choices->icw)
            icwCount += RunPass(*known, each.value(), 1, icwWith, chromosome, assignments);
    }
    Save(assignments);
    Globals::ShowMsg(QString::number(triangulationCount) + " triangulation and " +
                     QString::number(icwCount) + " ICW goups assigned.");
}

}  // namespace MRCAGroupAssignment
