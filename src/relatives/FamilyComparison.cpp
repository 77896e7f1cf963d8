/*
 * Matches a relative's surnames and ancestors with one profile's stored surnames and tree rows.
 * The surname list loads the profile's rows into hashed lookups first and then walks the typed
 * text, so more surnames cost no more queries. Comparison uses case-folded names on both sides,
 * CaseFold in the SQL and Globals::CaseFold in memory; a change to one has to be made to the
 * other. No state is kept between calls and nothing is written.
 */
#include "relatives/FamilyComparison.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "app/App.h"
#include "app/ListSort.h"
#include "common/SurnameMembership.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"

namespace {

// Both flags may be true, which passes either one-sided request, or both false, which passes
// neither.
struct Sides {
    bool isPaternal = false;
    bool isMaternal = false;
};

QSet<QString> ProfileSurnames(qint64 profileId) {
    QSet<QString> held;
    App::EachRow("SELECT CaseFold(Surname) FROM ProfileSurnames WHERE ProfileId = ?", {profileId},
                 [&held](const Statement& row) { held.insert(row.Text(0)); });
    return held;
}

// The sides of each surname's first tree row (the bare columns come from the
// row of min(Id)), by folded surname.
QHash<QString, Sides> FirstRowSides(qint64 profileId) {
    QHash<QString, Sides> sides;
    // The fourth column is not read here, but without min(Id) SQLite could take the two flags from
    // any row of the group.
    App::EachRow(
        "SELECT CaseFold(Surname), isPaternal, isMaternal, min(Id) FROM ProfileAhnentafel "
        "WHERE ProfileId = ? GROUP BY CaseFold(Surname)",
        {profileId}, [&sides](const Statement& row) {
            sides.insert(row.Text(0), {row.Integer(1) != 0, row.Integer(2) != 0});
        });
    return sides;
}

}  // namespace

QStringList FamilyComparison::CommonSurnames(const QString& surnames, qint64 profileId,
                                             bool paternal, bool maternal) {
    const QSet<QString> held = ProfileSurnames(profileId);
    // The set holds folded names, so a name has to be folded before it is looked up.
    const auto isHeld = [&held](const QString& name) { return held.contains(Globals::CaseFold(name)); };
    const bool bothSides = paternal && maternal;
    // The tree is read only for a one-sided request. With both sides asked for, a surname without
    // a tree row stays listed; with neither, nothing is listed.
    const QHash<QString, Sides> sides = bothSides ? QHash<QString, Sides>() : FirstRowSides(profileId);
    QStringList listed;
    for (const QString& piece : surnames.split(',')) {
        const QString name = Globals::TitleCase(piece.trimmed());
        if (!Globals::isSurnameFound(name, isHeld)) continue;
        if (!bothSides) {
            const auto first = sides.constFind(Globals::CaseFold(name));
            if (first == sides.constEnd()) continue;
            if (!(maternal && first->isMaternal) && !(paternal && first->isPaternal)) continue;
        }
        listed.append(name);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const QString& a, const QString& b) {
        return Globals::ListboxSort(a, b) < 0;
    });
    return listed;
}

QVector<FamilyComparison::Connection> FamilyComparison::PossibleConnections(
    const QString& surname, qint64 profileId) {
    const QStringList spellings = Globals::ToAltSurnames(surname);
    if (spellings.isEmpty()) return {};
    QHash<QString, int> spellingOrder;
    QVariantList values{profileId};
    for (const QString& spelling : spellings) {
        // The rank is the hash's size before the insertion, so three distinct spellings get 0, 1
        // and 2.
        spellingOrder.insert(Globals::CaseFold(spelling), int(spellingOrder.size()));
        values.append(Globals::CaseFold(spelling));
    }
    // One mark for each spelling, "?, ?, ?" for three; the values follow the same order, with the
    // profile's Id bound first.
    const QString marks = QStringList(spellings.size(), "?").join(", ");
    std::optional<RowSet> rows = App::GetData(
        "SELECT Id, Surname, Name, Generation, isPaternal FROM ProfileAhnentafel "
        "WHERE ProfileId = ? AND CaseFold(Surname) IN (" + marks + ") ORDER BY Id",
        values);
    QVector<std::pair<int, Connection>> found;
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        found.append({spellingOrder.value(Globals::CaseFold(rows->Text("Surname"))),
                      {rows->Integer("Id"), rows->Integer("Generation"), rows->Text("Name"),
                       rows->Boolean("isPaternal")}});
    }
    // Generation decides first, then the spelling's rank; the stable sort keeps the query's Id
    // order for the rest. Generation and rank pairs (3,1), (2,1), (3,0) come out as (2,1), (3,0),
    // (3,1).
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.generation != b.second.generation)
            return a.second.generation < b.second.generation;
        return a.first < b.first;
    });
    QVector<Connection> connections;
    for (const auto& each : found) connections.append(each.second);
    return connections;
}

QStringList FamilyComparison::SummaryLines(const QString& eventSummary) {
    // The two-character line end is tried first; otherwise each one would split twice and add an
    // empty line. Empty lines of the summary itself are kept.
    static const QRegularExpression lineEnd("\\r\\n|\\n|\\r");
    QStringList lines;
    for (const QString& line : eventSummary.split(lineEnd)) {
        if (!Globals::StartsWith(line, "- Residence")) lines.append(line);
    }
    return lines;
}

QString FamilyComparison::YearCell(qint64 year) {
    return year > 0 ? QString::number(year) : QString();
}

bool FamilyComparison::isListedAncestor(const QString& name, const QString& surname) {
    return !surname.isEmpty() && !name.isEmpty() &&
           Globals::CaseFold(name) != Globals::CaseFold("Private");
}
