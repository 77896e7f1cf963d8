/*
 * Turns a chosen criterion into a query condition with its values and, for the identical criteria,
 * a column to order by; EqualNeighbours then finds repeats by comparing each text with the one
 * before.
 */
#include "relatives/RelativeCriteria.h"

#include "app/App.h"
#include "common/Dates.h"
#include "common/TextHelpers.h"

namespace RelativeCriteria {

namespace {

bool Is(const QString& text, const QString& criterion) {
    return text.compare(criterion, Qt::CaseInsensitive) == 0;
}

}  // namespace

// The first match wins: the fixed rows, then the source names, then the fixed criteria; other
// texts select by status.
Selection SelectionFor(int row, const QString& text, qint64 status) {
    if (row == kHideRow) return {"0", {}, {}};
    if (row == kShowAllRow) return {"1", {}, {}};
    for (qsizetype index = 1; index < App::SourceList.size(); ++index) {
        if (Is(text, App::SourceList.at(index).Name))
            return {"Data_Source = ?", {App::SourceList.at(index).SourceCode}, {}};
    }
    if (Is(text, kMergedList)) return {"Data_Source = 0", {}, {}};
    if (Is(text, kNewRelatives)) return {"Status = 0", {}, {}};
    if (Is(text, kNewWithSurnames)) return {"Status = 0 AND length(Surname_List) > 0", {}, {}};
    // The engine's own text order: byte by byte, so case variants apart are never neighbours.
    if (Is(text, kIdenticalNames))
        return {"instr(CaseFold(Relative_Name), 'private') = 0", {}, "Relative_Name"};
    if (Is(text, kIdenticalEmails)) return {"1", {}, "Contact_Email"};
    return {"Status = ?", {status}, {}};
}

bool IsProfileCriterion(const QString& text) {
    return !text.contains("Identical", Qt::CaseInsensitive);
}

bool NeedsNewTest(const QString& text) {
    return Is(text, kNewRelatives) || Is(text, kNewWithSurnames);
}

bool isNewRelative(qint64 status, const QString& statusDate, const QDate& today, qint64 days) {
    if (status != 0) return false;
    // The limit itself still counts: with 30 days, a difference of 30 is new and 31 is not.
    return Globals::DaysApart(statusDate, today) <= days;
}

// Call it once per row in order, as each call replaces the remembered text: "ANN", "Ann", "Bob"
// give false, true, false.
bool EqualNeighbours::SameAsBefore(const QString& text) {
    QString folded = Globals::CaseFold(text);
    const bool same =
        m_hasPrevious && folded == m_previous && (m_emptyMatches || !folded.isEmpty());
    m_previous = std::move(folded);
    m_hasPrevious = true;
    return same;
}

}  // namespace RelativeCriteria
