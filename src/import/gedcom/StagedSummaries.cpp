#include "import/gedcom/StagedSummaries.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>

#include "common/Dates.h"
#include "common/Lists.h"
#include "db/Database.h"
#include "db/Statement.h"

namespace StagedSummaries {
namespace {

using Globals::eEventType;

const QString kLineBreak = QStringLiteral("\n");

struct Couple {
    qint64 fatherId;
    qint64 motherId;
};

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
    Statement rows(staging, "SELECT Id, Event_Summary FROM Ancestors WHERE ProfileId = ?");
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

}  // namespace

void UpdateMarriages(Database& staging, qint64 profileId) {
    Statement(staging, "UPDATE Ancestors SET Event_Summary = '' WHERE ProfileId = ?")
        .Run(profileId);
    Statement marriage(staging,
                       "SELECT Marriage_Date, Marriage_Location FROM Marriages "
                       "WHERE FatherId = ? AND MotherId = ? ORDER BY Id LIMIT 1");
    MarkedLookup marked(staging, profileId);
    Statement setSpouse(staging,
                        "UPDATE Ancestors SET SpouseId = ?, Marriage_Date = ?, "
                        "Marriage_Location = ? WHERE GedcomId = ?");
    for (const Couple& couple : MarkedChildrensParents(staging, profileId)) {
        if (!marked.Marked(couple.fatherId) || !marked.Marked(couple.motherId)) continue;
        marriage.Bind({couple.fatherId, couple.motherId});
        // Every family is staged with its marriage; a couple without one is left alone.
        if (marriage.Step()) {
            const QString date = marriage.Text(0);
            const QString place = marriage.Text(1);
            setSpouse.Run(couple.motherId, date, place, couple.fatherId);
            setSpouse.Run(couple.fatherId, date, place, couple.motherId);
        }
        marriage.Reset();
    }
}

void UpdateEventSummary(Database& staging, qint64 profileId) {
    const QHash<qint64, QString> stored = SummariesWithResidences(staging, profileId);
    Statement read(staging,
                   "SELECT Id, Given_Name, Surname, FatherId, MotherId, SpouseId, Birth_Date, "
                   "Birth_Location, Marriage_Date, Marriage_Location, Death_Date, Death_Location, "
                   "GedcomId FROM Ancestors WHERE ProfileId = ? ORDER BY Id");
    read.Bind({profileId});
    NameLookup names(staging);
    QVector<QVariantList> rows;
    while (read.Step()) {
        QVariantList row;
        for (int column = 0; column < 13; ++column) row.append(read.Value(column));
        names.Know(row[12].toLongLong(), row[1].toString() + " " + row[2].toString());
        rows.append(std::move(row));
    }
    Statement write(staging, "UPDATE Ancestors SET Event_Summary = ? WHERE Id = ?");
    for (const QVariantList& row : std::as_const(rows)) {
        const auto text = [&](int column) { return row[column].toString(); };
        const auto name = [&](int column) { return names.Name(row[column].toLongLong()); };
        const qint64 id = row[0].toLongLong();
        QStringList residences = stored.value(id).split(kLineBreak);
        QString summary = text(1) + " " + text(2) + kLineBreak;
        summary += AddEvent(eEventType::Parents, name(3), name(4));
        summary += AddEvent(eEventType::Birth, text(6), text(7));
        summary += AddEvent(eEventType::Spouse, name(5), {});
        summary += AddEvent(eEventType::Marriage, text(8), text(9));
        for (const QString& residence : Globals::ToSortedList(residences))
            summary += AddEvent(eEventType::Residence, residence, {});
        summary += AddEvent(eEventType::Death, text(10), text(11));
        write.Run(summary, id);
    }
}

QString AddEvent(Globals::eEventType kind, const QString& first, const QString& second) {
    if (first.trimmed().isEmpty() && second.trimmed().isEmpty()) return {};
    QString line;
    switch (kind) {
        case eEventType::Birth:
            line = "- Birth:  " + first + " in " + second;
            break;
        case eEventType::Marriage:
            line = "- Marriage:  " + first + " in " + second;
            break;
        case eEventType::Residence:
            line = "- " + first;
            break;
        case eEventType::Death:
            line = "- Death:  " + first + " in " + second;
            break;
        case eEventType::Parents:
            line = "- Parents:  " + first + " and " + second;
            break;
        case eEventType::Spouse:
            line = "- Spouse:  " + first;
            break;
        default:
            return {};
    }
    return line + kLineBreak;
}

}  // namespace StagedSummaries
