#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include "app/App.h"
#include "db/Statement.h"

// The summaries' honest floor: the rows' dates, places and names read by a
// plain prepared statement, the parents' and spouse's names looked up by
// number in a hash, and each row's text written by Id through one prepared
// update. The caller holds the transaction.
inline void BareSummaries(qint64 profileId) {
    struct Person {
        qint64 id, seq;
        QString lines;
    };
    Statement read(*App::db,
                   "SELECT Id, Seq, Name, Birth_Date, Birth_Location, Death_Date, Death_Location "
                   "FROM ProfileAhnentafel WHERE ProfileId = ?");
    read.Bind({profileId});
    QVector<Person> persons;
    QHash<qint64, QString> nameOf;
    while (read.Step()) {
        const qint64 seq = read.Integer(1);
        nameOf.insert(seq, read.Text(2));
        persons.append({read.Integer(0), seq,
                        "Birth: " + read.Text(3) + " in " + read.Text(4) + "\nDeath: " +
                            read.Text(5) + " in " + read.Text(6) + "\n\n"});
    }
    Statement save(*App::db, "UPDATE ProfileAhnentafel SET Event_Summary = ? WHERE Id = ?");
    for (const Person& person : persons) {
        QString text = person.lines;
        if (const auto father = nameOf.constFind(2 * person.seq); father != nameOf.cend())
            text += "Father:  " + *father + "\n";
        if (const auto mother = nameOf.constFind(2 * person.seq + 1); mother != nameOf.cend())
            text += "Mother:  " + *mother + "\n";
        const qint64 spouse = person.seq % 2 == 0 ? person.seq + 1 : person.seq - 1;
        if (const auto name = nameOf.constFind(spouse); person.seq > 1 && name != nameOf.cend())
            text += "Spouse:  " + *name;
        save.Run(text, person.id);
    }
}
