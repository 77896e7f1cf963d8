#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "db/Database.h"
#include "db/Statement.h"

class Family;
class Individual;
struct PersonLinks;

// The staging database of one GEDCOM load: the file's people, residences and
// marriages in an unencrypted database held in memory, private to the import
// window. The statements are prepared once; the caller holds the transaction.
class GedcomStaging {
  public:
    GedcomStaging();
    ~GedcomStaging();

    // Sets up the settings and the three tables; false after a database error,
    // which is shown as "In Memory Database: " and the engine's message.
    bool CreateTables();
    // One query on the staging database: a row set, empty when nothing
    // matches; nothing when the query fails (not reported).
    std::optional<RowSet> GetData(const QString& sql, const QVariantList& values = {});
    // The staged rows with that GEDCOM number.
    std::optional<RowSet> GetAncestor(qint64 gedcomId);

    // One row of Ancestors and its Residences rows; cleans the record's
    // Surname and Given_Name. The row's Id, or -1 when it could not be
    // staged. Never throws. (The reader hands on each id once.)
    qint64 AddAncestor(Individual& individual);
    // Gives the staged rows, by Id, their final numbers and parents.
    void SetLinks(const QVector<PersonLinks>& links);
    // One Marriages row per family.
    void Step2(const QList<Family>& families);

    // Removes the profile's rows from the user database's Ancestors and
    // ProfileSurnames. A database error passes to the caller.
    static void DeleteAncestors(qint64 profileId);

    Database& inMemoryDB() { return *m_db; }

  private:
    std::unique_ptr<Database> m_db;
    // Prepared on first use; finalized before the connection closes.
    std::unique_ptr<Statement> m_addPerson;
    std::unique_ptr<Statement> m_addResidence;
    std::unique_ptr<Statement> m_addMarriage;
    std::unique_ptr<Statement> m_setLinks;
};
