#include "import/gedcom/StagedSummaries.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <optional>

#include "common/Dates.h"
#include "common/Lists.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "import/gedcom/StagedAncestors.h"

namespace StagedSummaries {
namespace {

using Globals::eEventType;

const QString kLineBreak = QStringLiteral("\n");

// Empty or only white space, as trimmed() would leave nothing.
bool IsBlank(QStringView text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

using CoupleKey = QPair<qint64, qint64>;  // FatherId, MotherId

struct Marriage {
    QString date;
    QString place;
};

// The first marriage (by Id) of each couple, read in one pass; its texts as
// they are written (a null one empty).
QHash<CoupleKey, Marriage> FirstMarriages(Database& staging) {
    Statement rows(staging,
                   "SELECT FatherId, MotherId, Marriage_Date, Marriage_Location FROM Marriages "
                   "ORDER BY Id");
    QHash<CoupleKey, Marriage> first;
    while (rows.Step()) {
        const CoupleKey couple{rows.Integer(0), rows.Integer(1)};
        if (rows.IsNull(0) || rows.IsNull(1) || first.contains(couple)) continue;
        first.insert(couple, {StagedText(rows.Text(2)), StagedText(rows.Text(3))});
    }
    return first;
}

// Whether some staged person with that number, of any profile, is a marked ancestor.
bool Marked(const StagedAncestors& staged, qint64 gedcomId) {
    for (int index = staged.FirstWithNumber(gedcomId); index >= 0;
         index = staged.NextWithSameNumber(index)) {
        const std::optional<qint64>& generation = staged.Rows()[index].Generation;
        if (generation && *generation >= 0) return true;
    }
    return false;
}

// Gives every staged person with the number the spouse and the marriage.
void SetSpouse(StagedAncestors& staged, qint64 gedcomId, qint64 spouseId,
               const Marriage& marriage) {
    for (int index = staged.FirstWithNumber(gedcomId); index >= 0;
         index = staged.NextWithSameNumber(index)) {
        StagedAncestor& row = staged.Rows()[index];
        row.SpouseId = spouseId;
        row.Marriage_Date = marriage.date;
        row.Marriage_Location = marriage.place;
        row.changed = true;
    }
}

// Given name, a blank and surname of the staged person with that number:
// the profile's first row with it, else the first row with it; empty for a
// number of 0 or below or one that nobody has.
QString Name(const StagedAncestors& staged, qint64 profileId, qint64 gedcomId) {
    if (gedcomId <= 0) return {};
    const int first = staged.FirstWithNumber(gedcomId);
    if (first < 0) return {};
    int named = first;
    for (int index = first; index >= 0; index = staged.NextWithSameNumber(index)) {
        if (staged.Rows()[index].InProfile(profileId)) {
            named = index;
            break;
        }
    }
    const StagedAncestor& row = staged.Rows()[named];
    return row.Given_Name + " " + row.Surname;
}

// Each of the profile's rows' summary so far followed by its residence
// lines, by row.
QVector<QString> SummariesWithResidences(StagedAncestors& staged, qint64 profileId) {
    const QVector<StagedAncestor>& rows = staged.Rows();
    QVector<QString> summaries(rows.size());
    // An empty summary adds no line: only the others are kept.
    for (int index = 0; index < rows.size(); ++index)
        if (rows[index].InProfile(profileId)) summaries[index] = rows[index].Event_Summary;
    Statement residences(staged.Staging(),
                         "SELECT AncestorId, Residence_Date, Residence_Location FROM Residences "
                         "ORDER BY Id");
    while (residences.Step()) {
        if (residences.IsNull(0)) continue;
        const int index = staged.IndexOfId(residences.Integer(0));
        if (index < 0 || !rows[index].InProfile(profileId)) continue;
        const QString date = residences.Text(1);
        const QString place = residences.Text(2);
        if (date.trimmed().isEmpty() || place.trimmed().isEmpty()) continue;
        summaries[index] += "Residence: " + Globals::ToYear(date) + " in " + place + kLineBreak;
    }
    return summaries;
}

QString Summary(const StagedAncestor& row, const QString& father, const QString& mother,
                const QString& spouse, const QString& residenceText) {
    QString summary;
    // Room for every text and the lines' own words: one allocation.
    summary.reserve(row.Given_Name.size() + row.Surname.size() + father.size() + mother.size() +
                    spouse.size() + row.Birth_Date.size() + row.Birth_Location.size() +
                    row.Marriage_Date.size() + row.Marriage_Location.size() +
                    row.Death_Date.size() + row.Death_Location.size() + residenceText.size() * 2 +
                    96);
    summary += row.Given_Name;
    summary += u' ';
    summary += row.Surname;
    summary += kLineBreak;
    AppendEvent(summary, eEventType::Parents, father, mother);
    AppendEvent(summary, eEventType::Birth, row.Birth_Date, row.Birth_Location);
    AppendEvent(summary, eEventType::Spouse, spouse, {});
    AppendEvent(summary, eEventType::Marriage, row.Marriage_Date, row.Marriage_Location);
    // An empty text gives no line; one line alone needs no sorting.
    const qsizetype firstBreak = residenceText.indexOf(kLineBreak);
    if (firstBreak >= 0 && firstBreak == residenceText.size() - 1) {
        AppendEvent(summary, eEventType::Residence, residenceText.first(firstBreak).trimmed(), {});
    } else if (!residenceText.isEmpty()) {
        QStringList residences = residenceText.split(kLineBreak);
        for (const QString& residence : Globals::ToSortedList(residences))
            AppendEvent(summary, eEventType::Residence, residence, {});
    }
    AppendEvent(summary, eEventType::Death, row.Death_Date, row.Death_Location);
    return summary;
}

}  // namespace

void UpdateMarriages(StagedAncestors& staged, qint64 profileId) {
    QVector<StagedAncestor>& rows = staged.Rows();
    // Rows already empty are not changed.
    for (StagedAncestor& row : rows) {
        if (!row.InProfile(profileId) ||
            (!row.Event_Summary.isNull() && row.Event_Summary.isEmpty()))
            continue;
        row.Event_Summary = StagedText({});
        row.changed = true;
    }
    const QHash<CoupleKey, Marriage> marriages = FirstMarriages(staged.Staging());
    // The parents of each of the profile's rows that names both, in row
    // order: a partner of two couples keeps the spouse of the later one.
    for (const StagedAncestor& child : std::as_const(rows)) {
        if (!child.InProfile(profileId) || child.FatherId.value_or(-1) < 0 ||
            child.MotherId.value_or(-1) < 0)
            continue;
        const qint64 fatherId = *child.FatherId;
        const qint64 motherId = *child.MotherId;
        if (!Marked(staged, fatherId) || !Marked(staged, motherId)) continue;
        // Every family is staged with its marriage; a couple without one is left alone.
        const auto marriage = marriages.constFind({fatherId, motherId});
        if (marriage == marriages.cend()) continue;
        SetSpouse(staged, fatherId, motherId, *marriage);
        SetSpouse(staged, motherId, fatherId, *marriage);
    }
}

void UpdateEventSummary(StagedAncestors& staged, qint64 profileId) {
    const QVector<QString> stored = SummariesWithResidences(staged, profileId);
    QVector<StagedAncestor>& rows = staged.Rows();
    const auto name = [&](const std::optional<qint64>& gedcomId) {
        return Name(staged, profileId, gedcomId.value_or(0));
    };
    for (int index = 0; index < rows.size(); ++index) {
        StagedAncestor& row = rows[index];
        if (!row.InProfile(profileId)) continue;
        row.Event_Summary =
            Summary(row, name(row.FatherId), name(row.MotherId), name(row.SpouseId), stored[index]);
        row.changed = true;
    }
}

void UpdateMarriages(Database& staging, qint64 profileId) {
    StagedAncestors staged(staging);
    UpdateMarriages(staged, profileId);
    staged.Store();
}

void UpdateEventSummary(Database& staging, qint64 profileId) {
    StagedAncestors staged(staging);
    UpdateEventSummary(staged, profileId);
    staged.Store();
}

void AppendEvent(QString& summary, Globals::eEventType kind, const QString& first,
                 const QString& second) {
    if (IsBlank(first) && IsBlank(second)) return;
    QLatin1StringView opening;
    QLatin1StringView between;
    switch (kind) {
        case eEventType::Birth:
            opening = QLatin1StringView("- Birth:  ");
            between = QLatin1StringView(" in ");
            break;
        case eEventType::Marriage:
            opening = QLatin1StringView("- Marriage:  ");
            between = QLatin1StringView(" in ");
            break;
        case eEventType::Residence:
            opening = QLatin1StringView("- ");
            break;
        case eEventType::Death:
            opening = QLatin1StringView("- Death:  ");
            between = QLatin1StringView(" in ");
            break;
        case eEventType::Parents:
            opening = QLatin1StringView("- Parents:  ");
            between = QLatin1StringView(" and ");
            break;
        case eEventType::Spouse:
            opening = QLatin1StringView("- Spouse:  ");
            break;
        default:
            return;
    }
    summary += opening;
    summary += first;
    // Residence and Spouse lines take the first text only.
    if (!between.isEmpty()) {
        summary += between;
        summary += second;
    }
    summary += kLineBreak;
}

}  // namespace StagedSummaries
