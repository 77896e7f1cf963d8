#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "db/Database.h"
#include "db/Statement.h"

class Family;
class Individual;

// The staging database of one GEDCOM load: the file's people, residences and
// marriages in an unencrypted database held in memory, private to the import
// window. Staging runs in one transaction with its statements prepared once.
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

    // Stages every person, then every family, in one transaction; yield is
    // called after every person.
    void Stage(QList<Individual>& persons, const QList<Family>& families,
               const std::function<void()>& yield);
    // One row of Ancestors and its Residences rows, unless the person's number
    // is staged already; cleans the record's Surname and Given_Name. Never throws.
    void AddAncestor(Individual& individual);
    // One Marriages row per family; the staged children take the family's
    // parents, a later family's winning.
    void Step2(const QList<Family>& families);

    // Removes the profile's rows from the user database's Ancestors and
    // ProfileSurnames. A database error passes to the caller.
    static void DeleteAncestors(qint64 profileId);

    Database& inMemoryDB() { return *m_db; }

  private:
    std::unique_ptr<Database> m_db;
    // Prepared on first use; finalized before the connection closes.
    std::unique_ptr<Statement> m_findPerson;
    std::unique_ptr<Statement> m_addPerson;
    std::unique_ptr<Statement> m_addResidence;
    std::unique_ptr<Statement> m_addMarriage;
    std::unique_ptr<Statement> m_linkChild;
};
