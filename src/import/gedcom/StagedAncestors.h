#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class Database;

// One row of the staging table Ancestors. A null integer reads as none, a
// null text as the null string (an empty text is never null).
struct StagedAncestor {
    qint64 Id = -1;
    std::optional<qint64> ProfileId;
    std::optional<qint64> GedcomId;
    std::optional<qint64> FatherId;
    std::optional<qint64> MotherId;
    std::optional<qint64> Generation;
    std::optional<qint64> SpouseId;
    std::optional<qint64> isMaternal;
    std::optional<qint64> isPaternal;
    std::optional<qint64> isXM;
    std::optional<qint64> isXP;
    std::optional<qint64> Times_Marked;
    QString Surname;
    QString Given_Name;
    QString Sex;
    QString Birth_Date;
    QString Birth_Location;
    QString Marriage_Date;
    QString Marriage_Location;
    QString Death_Date;
    QString Death_Location;
    QString Event_Summary;
    bool changed = false;  // to be written back

    bool InProfile(qint64 profileId) const { return ProfileId == profileId; }
    // Frees the row for another profile: no marks, spouse, marriage or summary.
    void Release();
    bool IsReleased() const;
};

// The staged people held in memory while a profile's ancestors are marked,
// married and summarised: read once, in the order of their Ids, and each
// changed row written back once. A database error passes to the caller.
class StagedAncestors {
  public:
    explicit StagedAncestors(Database& staging);

    Database& Staging() { return m_staging; }
    QVector<StagedAncestor>& Rows() { return m_rows; }
    const QVector<StagedAncestor>& Rows() const { return m_rows; }

    // The row with that Id; -1 for none.
    int IndexOfId(qint64 id) const { return m_byId.value(id, -1); }
    // The rows with one GEDCOM number, in the order of their Ids: the first
    // and each one's next; -1 after the last.
    int FirstWithNumber(qint64 gedcomId) const { return m_byNumber.value(gedcomId, -1); }
    int NextWithSameNumber(int index) const { return m_nextWithNumber[index]; }

    // Writes the columns that a save changes (marks, spouse, marriage and
    // summary) of every changed row, by Id, and clears their flags.
    void Store();

  private:
    Database& m_staging;
    QVector<StagedAncestor> m_rows;
    QHash<qint64, int> m_byId;
    QHash<qint64, int> m_byNumber;
    QVector<int> m_nextWithNumber;
};

// The text, an empty one never the null string: for values written as text.
QString StagedText(const QString& text);
// A value as it is bound: none and the null string as null.
QVariant StagedCell(const std::optional<qint64>& number);
QVariant StagedCell(const QString& text);
