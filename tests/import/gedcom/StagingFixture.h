/*
 * Gives staging tests an in-memory GEDCOM database and short helpers to fill and read it. Stage
 * writes rows into Ancestors in their unmarked state, and the other helpers find those rows again
 * by GEDCOM number, so a test must stage a person before it reads or changes one. Numbers should
 * be unique within a test, because lookups use nothing else.
 */
#pragma once

#include <QStringList>

#include "common/RecordFixture.h"
#include "db/Statement.h"
#include "import/gedcom/GedcomStaging.h"

// A user database with profiles 1 to 3 (1 current) and an empty staging
// database that a test fills person by person.
class StagingFixture : public RecordFixture {
  protected:
    // A parent of -1 means none, so {2, "M"} is a person without known parents.
    struct Person {
        qint64 gedcomId;
        QString sex;
        qint64 father = -1;
        qint64 mother = -1;
        QString given = "Given";
        QString surname = "Surname";
    };

    void SetUp() override {
        RecordFixture::SetUp();
        ASSERT_TRUE(staging.CreateTables());
    }

    Database& StagingDb() { return staging.inMemoryDB(); }

    // Stages the persons; gives the staging Id of the first.
    qint64 Stage(std::initializer_list<Person> persons) {
        // ProfileId and Generation start at -1, the state before any marking.
        Statement add(StagingDb(),
                      "INSERT INTO Ancestors (ProfileId, GedcomId, FatherId, MotherId, "
                      "Generation, Surname, Given_Name, Sex, Birth_Date, Birth_Location, SpouseId, "
                      "Marriage_Date, Marriage_Location, Death_Date, Death_Location, isMaternal, "
                      "isPaternal, isXM, isXP, Event_Summary, Times_Marked) VALUES (-1, ?, ?, ?, "
                      "-1, ?, ?, ?, '', '', -1, '', '', '', '', 0, 0, 0, 0, '', 0)");
        qint64 first = -1;
        for (const Person& p : persons) {
            add.Run(p.gedcomId, p.father, p.mother, p.surname, p.given, p.sex);
            if (first < 0) first = StagedId(p.gedcomId);
        }
        return first;
    }
    // A chain of persons from..to, each the father (or mother) of the one before.
    void StageLine(qint64 from, qint64 to, bool fathers, qint64 top = -1) {
        for (qint64 id = from; id <= to; ++id) {
            // StageLine(1, 3, true) gives 1 the father 2, 2 the father 3, and 3 the father top,
            // which is none by default.
            const qint64 parent = id < to ? id + 1 : top;
            Stage({{id, fathers ? "M" : "F", fathers ? parent : -1, fathers ? -1 : parent}});
        }
    }
    qint64 StagedId(qint64 gedcomId) {
        // The person must already be staged, as the result is dereferenced directly.
        return *Statement(StagingDb(), "SELECT Id FROM Ancestors WHERE GedcomId = ?")
                    .FirstInteger(gedcomId);
    }
    QVariant Staged(qint64 gedcomId, const QString& column) {
        // SQL cannot bind a column name, so it is joined into the text; the number is bound.
        const RowSet rows = StagingDb().Query(
            "SELECT " + column + " FROM Ancestors WHERE GedcomId = ?", {gedcomId});
        // An invalid QVariant means that no such person is staged.
        return rows.AfterLastRow() ? QVariant() : rows.Value(0);
    }
    void SetStaged(qint64 gedcomId, const QString& column, const QVariant& value) {
        StagingDb().Execute("UPDATE Ancestors SET " + column + " = ? WHERE GedcomId = ?",
                            {value, gedcomId});
    }

    GedcomStaging staging;
};
