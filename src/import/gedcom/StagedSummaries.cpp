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

namespace StagedSummaries {
namespace {

using Globals::eEventType;

const QString kLineBreak = QStringLiteral("\n");

// Empty or only white space, as trimmed() would leave nothing.
bool IsBlank(QStringView text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

struct Couple {
    qint64 fatherId;
    qint64 motherId;
};

using CoupleKey = QPair<qint64, qint64>;  // FatherId, MotherId

struct Marriage {
    QString date;
    QString place;
};

// The first marriage (by Id) of each couple, read in one pass.
QHash<CoupleKey, Marriage> FirstMarriages(Database& staging) {
    Statement rows(staging,
                   "SELECT FatherId, MotherId, Marriage_Date, Marriage_Location FROM Marriages "
                   "ORDER BY Id");
    QHash<CoupleKey, Marriage> first;
    while (rows.Step()) {
        const CoupleKey couple{rows.Integer(0), rows.Integer(1)};
        if (rows.IsNull(0) || rows.IsNull(1) || first.contains(couple)) continue;
        first.insert(couple, {rows.Text(2), rows.Text(3)});
    }
    return first;
}

// The parents of each of the profile's rows that names both, in row order: a
// partner of two couples keeps the spouse of the later one.
QVector<Couple> MarkedChildrensParents(Database& staging, qint64 profileId) {
    Statement children(staging,
                       "SELECT FatherId, MotherId FROM Ancestors WHERE ProfileId = ? "
                       "AND FatherId >= 0 AND MotherId >= 0 ORDER BY Id");
    children.Bind({profileId});
    QVector<Couple> couples;
    while (children.Step()) couples.append({children.Integer(0), children.Integer(1)});
    return couples;
}

// Given name, a blank and surname of the staged person with that number;
// empty for a number of 0 or below or one that nobody has. The names known
// already (the profile's own rows) are not looked up.
class NameLookup {
  public:
    explicit NameLookup(Database& staging)
        : m_find(staging,
                 "SELECT Given_Name, Surname FROM Ancestors WHERE GedcomId = ? ORDER BY Id "
                 "LIMIT 1") {}

    void Know(qint64 gedcomId, const QString& name) {
        if (!m_names.contains(gedcomId)) m_names.insert(gedcomId, name);
    }

    QString Name(qint64 gedcomId) {
        if (gedcomId <= 0) return {};
        const auto known = m_names.constFind(gedcomId);
        if (known != m_names.constEnd()) return *known;
        QString name;
        m_find.Bind({gedcomId});
        if (m_find.Step()) name = m_find.Text(0) + " " + m_find.Text(1);
        m_find.Reset();
        m_names.insert(gedcomId, name);
        return name;
    }

  private:
    Statement m_find;
    QHash<qint64, QString> m_names;
};

// Whether the staged person with that number is a marked ancestor; the
// profile's own rows are known without a lookup.
class MarkedLookup {
  public:
    MarkedLookup(Database& staging, qint64 profileId)
        : m_find(staging, "SELECT count(*) FROM Ancestors WHERE GedcomId = ? AND Generation >= 0") {
        Statement rows(staging,
                       "SELECT GedcomId, Generation FROM Ancestors WHERE ProfileId = ? "
                       "ORDER BY Id DESC");
        rows.Bind({profileId});
        while (rows.Step()) m_marked.insert(rows.Integer(0), rows.Integer(1) >= 0);
    }

    bool Marked(qint64 gedcomId) {
        const auto known = m_marked.constFind(gedcomId);
        if (known != m_marked.constEnd() && *known) return true;
        return m_find.FirstInteger(gedcomId).value_or(0) > 0;
    }

  private:
    Statement m_find;
    QHash<qint64, bool> m_marked;
};

// Each of the profile's rows' stored summary followed by its residence lines.
QHash<qint64, QString> SummariesWithResidences(Database& staging, qint64 profileId) {
    QHash<qint64, QString> summaries;
    // An empty summary adds no line: only the others are kept.
    Statement rows(staging,
                   "SELECT Id, Event_Summary FROM Ancestors WHERE ProfileId = ? "
                   "AND Event_Summary <> ''");
    rows.Bind({profileId});
    while (rows.Step()) summaries.insert(rows.Integer(0), rows.Text(1));
    Statement residences(staging,
                         "SELECT r.AncestorId, r.Residence_Date, r.Residence_Location "
                         "FROM Residences r JOIN Ancestors a ON a.Id = r.AncestorId "
                         "WHERE a.ProfileId = ? ORDER BY r.Id");
    residences.Bind({profileId});
    while (residences.Step()) {
        const QString date = residences.Text(1);
        const QString place = residences.Text(2);
        if (date.trimmed().isEmpty() || place.trimmed().isEmpty()) continue;
        summaries[residences.Integer(0)] +=
            "Residence: " + Globals::ToYear(date) + " in " + place + kLineBreak;
    }
    return summaries;
}

struct SummaryRow {
    qint64 Id = -1;
    std::optional<qint64> Generation;
    QString Given_Name;
    QString Surname;
    qint64 FatherId = 0;  // 0 for none, as a null reads
    qint64 MotherId = 0;
    qint64 SpouseId = 0;
    QString Birth_Date;
    QString Birth_Location;
    QString Marriage_Date;
    QString Marriage_Location;
    QString Death_Date;
    QString Death_Location;
};

// The profile's rows by Id, each one's name made known to the lookup.
QVector<SummaryRow> ProfileRows(Database& staging, qint64 profileId, NameLookup& names) {
    Statement read(staging,
                   "SELECT Id, Given_Name, Surname, FatherId, MotherId, SpouseId, Birth_Date, "
                   "Birth_Location, Marriage_Date, Marriage_Location, Death_Date, Death_Location, "
                   "GedcomId, Generation FROM Ancestors WHERE ProfileId = ? ORDER BY Id");
    read.Bind({profileId});
    QVector<SummaryRow> rows;
    Statement::SharedTexts texts;
    while (read.Step()) {
        SummaryRow row;
        row.Id = read.Integer(0);
        // Names and places repeat from row to row: each is made once.
        row.Given_Name = read.Text(1, texts);
        row.Surname = read.Text(2, texts);
        row.FatherId = read.Integer(3);
        row.MotherId = read.Integer(4);
        row.SpouseId = read.Integer(5);
        row.Birth_Date = read.Text(6, texts);
        row.Birth_Location = read.Text(7, texts);
        row.Marriage_Date = read.Text(8, texts);
        row.Marriage_Location = read.Text(9, texts);
        row.Death_Date = read.Text(10, texts);
        row.Death_Location = read.Text(11, texts);
        if (!read.IsNull(13)) row.Generation = read.Integer(13);
        names.Know(read.Integer(12), row.Given_Name + " " + row.Surname);
        rows.append(std::move(row));
    }
    return rows;
}

}  // namespace

void UpdateMarriages(Database& staging, qint64 profileId) {
    // Rows already empty are not written again.
    Statement(staging,
              "UPDATE Ancestors SET Event_Summary = '' WHERE ProfileId = ? "
              "AND Event_Summary IS NOT ''")
        .Run(profileId);
    const QHash<CoupleKey, Marriage> marriages = FirstMarriages(staging);
    MarkedLookup marked(staging, profileId);
    Statement setSpouse(staging,
                        "UPDATE Ancestors SET SpouseId = ?, Marriage_Date = ?, "
                        "Marriage_Location = ? WHERE GedcomId = ?");
    for (const Couple& couple : MarkedChildrensParents(staging, profileId)) {
        if (!marked.Marked(couple.fatherId) || !marked.Marked(couple.motherId)) continue;
        // Every family is staged with its marriage; a couple without one is left alone.
        const auto marriage = marriages.constFind({couple.fatherId, couple.motherId});
        if (marriage == marriages.cend()) continue;
        setSpouse.Run(couple.motherId, marriage->date, marriage->place, couple.fatherId);
        setSpouse.Run(couple.fatherId, marriage->date, marriage->place, couple.motherId);
    }
}

QHash<qint64, QString> UpdateEventSummary(Database& staging, qint64 profileId,
                                          std::optional<qint64> handOverUpTo) {
    const QHash<qint64, QString> stored = SummariesWithResidences(staging, profileId);
    NameLookup names(staging);
    const QVector<SummaryRow> rows = ProfileRows(staging, profileId, names);
    Statement write(staging, "UPDATE Ancestors SET Event_Summary = ? WHERE Id = ?");
    QHash<qint64, QString> handedOver;
    if (handOverUpTo) handedOver.reserve(rows.size());
    for (const SummaryRow& row : rows) {
        const QString father = names.Name(row.FatherId);
        const QString mother = names.Name(row.MotherId);
        const QString spouse = names.Name(row.SpouseId);
        const QString residenceText = stored.value(row.Id);
        QString summary;
        // Room for every text and the lines' own words: one allocation.
        summary.reserve(row.Given_Name.size() + row.Surname.size() + father.size() + mother.size() +
                        spouse.size() + row.Birth_Date.size() + row.Birth_Location.size() +
                        row.Marriage_Date.size() + row.Marriage_Location.size() +
                        row.Death_Date.size() + row.Death_Location.size() +
                        residenceText.size() * 2 + 96);
        summary += row.Given_Name;
        summary += u' ';
        summary += row.Surname;
        summary += kLineBreak;
        AppendEvent(summary, eEventType::Parents, father, mother);
        AppendEvent(summary, eEventType::Birth, row.Birth_Date, row.Birth_Location);
        AppendEvent(summary, eEventType::Spouse, spouse, {});
        AppendEvent(summary, eEventType::Marriage, row.Marriage_Date, row.Marriage_Location);
        // An empty text gives no line.
        if (!residenceText.isEmpty()) {
            QStringList residences = residenceText.split(kLineBreak);
            for (const QString& residence : Globals::ToSortedList(residences))
                AppendEvent(summary, eEventType::Residence, residence, {});
        }
        AppendEvent(summary, eEventType::Death, row.Death_Date, row.Death_Location);
        if (handOverUpTo && row.Generation && *row.Generation <= *handOverUpTo)
            handedOver.insert(row.Id, summary);
        else
            write.Run(summary, row.Id);
    }
    return handedOver;
}

void UpdateEventSummary(Database& staging, qint64 profileId) {
    UpdateEventSummary(staging, profileId, std::nullopt);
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
