#pragma once

#include <QString>
#include <QStringList>

#include "BenchDatabase.h"
#include "app/App.h"
#include "db/Transaction.h"

// The persons of a tree of 16 full generations.
constexpr qint64 kPersons = 65535;

// The generation of the number i: how many powers of two from 2 to 2^15 it reaches.
inline QString GenerationOfI() {
    QStringList steps;
    for (qint64 power = 2; power <= 32768; power *= 2)
        steps.append(QString("(i >= %1)").arg(power));
    return steps.join(" + ");
}

// Profile 1's tree of kPersons rows numbered 1 to kPersons, each with its own
// name and the same dates and places.
inline void SeedTree() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kPersons) +
                     "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Surname, Name, "
                     "Sex, Birth_Date, Birth_Location, Death_Date, Death_Location) SELECT 1, i, " +
                     GenerationOfI() +
                     ", 'Surname' || i, 'Surname' || i || ', Given ' || i, CASE i % 2 WHEN 0 "
                     "THEN 'M' ELSE 'F' END, '12 Mar 1850', 'Knox, Ohio, USA', '3 Jun 1920', "
                     "'Des Moines, Iowa' FROM n");
    work.Commit();
}
