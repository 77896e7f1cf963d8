/*
 * Fills ProfileAhnentafel with rows placed by number and reads them back by profile and number,
 * for tests of a profile's ancestor tree.
 */
#pragma once

#include <QMap>

#include "ancestors/ProfileTree.h"
#include "common/RecordFixture.h"

// A database with profiles 1 to 3 (profile 1 current) and tree rows added by number.
class TreeFixture : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        platform.cursors.clear();  // those of opening the database
    }

    static qint64 AddTreeRow(qint64 seq, qint64 profileId = 1, const QString& name = {},
                             const QString& sex = {}) {
        // The generation is derived from the number to keep the two consistent. Without a given
        // sex, even numbers are male and odd ones female, so person 1 is female by default.
        return Add("ProfileAhnentafel",
                   {{"ProfileId", profileId},
                    {"Seq", seq},
                    {"Generation", ProfileTree::GenerationOf(seq)},
                    {"Name", name.isEmpty() ? QString("Person %1").arg(seq) : name},
                    {"Sex", sex.isEmpty() ? (seq % 2 ? "F" : "M") : sex},
                    {"isPaternal", 1},
                    {"isMaternal", 1}});
    }

    // A row with a surname and its stored standard surname and group name.
    static qint64 AddPerson(qint64 seq, const QString& surname, const QString& standard = {},
                            const QString& groupName = {}, qint64 profileId = 1) {
        // The name is stored surname first, as in "Smith, Given 1". The surname columns need a
        // second statement because AddTreeRow does not fill them.
        const qint64 id = AddTreeRow(seq, profileId, surname + ", Given " + QString::number(seq));
        App::db->Execute(
            "UPDATE ProfileAhnentafel SET Surname = ?, StandardSurname = ?, GrpName = ? WHERE "
            "Id = ?",
            {surname, standard, groupName, id});
        return id;
    }

    // The profile's numbers, ascending.
    static QVector<qint64> Seqs(qint64 profileId = 1) {
        return Ids("SELECT Seq FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Seq",
                   {profileId});
    }

    static QString Column(const QString& column, qint64 seq, qint64 profileId = 1) {
        // The column name becomes part of the SQL, as placeholders bind only values, so pass fixed
        // names. Ordering by Id puts the oldest row first when a number is repeated.
        return Read("SELECT " + column +
                        " FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? ORDER BY Id",
                    {profileId, seq})
            .toString();
    }

    static void SetProfileName(qint64 profileId, const QString& name) {
        App::db->Execute("UPDATE Profiles SET Name = ? WHERE Id = ?", {name, profileId});
    }
};
