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

struct Sides {
    bool isPaternal = false;
    bool isMaternal = false;
};

QSet<QString> ProfileSurnames(qint64 profileId) {
    QSet<QString> held;
    std::optional<RowSet> rows =
        App::GetData("SELECT Surname FROM ProfileSurnames WHERE ProfileId = ?", {profileId});
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        held.insert(Globals::CaseFold(rows->Text("Surname")));
    return held;
}

// The sides of each surname's first tree row, by folded surname.
QHash<QString, Sides> FirstRowSides(qint64 profileId) {
    QHash<QString, Sides> sides;
    std::optional<RowSet> rows = App::GetData(
        "SELECT Surname, isPaternal, isMaternal FROM ProfileAhnentafel WHERE ProfileId = ? "
        "ORDER BY Id",
        {profileId});
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const QString surname = Globals::CaseFold(rows->Text("Surname"));
        if (!sides.contains(surname))
            sides.insert(surname, {rows->Boolean("isPaternal"), rows->Boolean("isMaternal")});
    }
    return sides;
}

}  // namespace

QStringList FamilyComparison::CommonSurnames(const QString& surnames, qint64 profileId,
                                             bool paternal, bool maternal) {
    const QSet<QString> held = ProfileSurnames(profileId);
    const auto isHeld = [&held](const QString& name) { return held.contains(Globals::CaseFold(name)); };
    const bool bothSides = paternal && maternal;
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
        spellingOrder.insert(Globals::CaseFold(spelling), int(spellingOrder.size()));
        values.append(Globals::CaseFold(spelling));
    }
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
