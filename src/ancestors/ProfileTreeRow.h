#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

#include "ancestors/PersonFacts.h"

class Database;
class Statement;

// One person of a profile's ahnentafel tree: a ProfileAhnentafel row.
struct ProfileTreeRow : PersonFacts {
    qint64 Id = -1;
    qint64 ProfileId = -1;
    qint64 Seq = 0;
    qint64 Generation = 0;
    QString Surname;
    QString Name;
    QString StandardSurname;
    QString GrpName;

    // The stored row with that Id; nullopt when there is none. A database
    // error passes to the caller.
    static std::optional<ProfileTreeRow> Read(Database& db, qint64 id);
    // Every row of the profile's tree in one query, by Seq, then Id. A
    // database error passes to the caller.
    static QVector<ProfileTreeRow> ReadTree(Database& db, qint64 profileId);
};

// Its members move as plain bytes, so a growing vector of rows moves them at once.
Q_DECLARE_TYPEINFO(ProfileTreeRow, Q_RELOCATABLE_TYPE);

// Puts rows read by Id in order of Seq, then Id.
void SortBySeq(QVector<ProfileTreeRow>& rows);

// The first row of each number among rows read by Seq, then Id, as a lookup
// by number finds it.
QHash<qint64, const ProfileTreeRow*> FirstRowOfEachSeq(const QVector<ProfileTreeRow>& rows);

// Inserts tree rows through one prepared statement, for bulk work.
class ProfileTreeRowInserter {
  public:
    explicit ProfileTreeRowInserter(Database& db);
    ~ProfileTreeRowInserter();
    ProfileTreeRowInserter(const ProfileTreeRowInserter&) = delete;
    ProfileTreeRowInserter& operator=(const ProfileTreeRowInserter&) = delete;

    // Stores the row (its Id is ignored) and gives the Id the database chose.
    qint64 Insert(const ProfileTreeRow& row);

  private:
    Database& m_db;
    std::unique_ptr<Statement> m_insert;
};
