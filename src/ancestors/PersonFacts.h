#pragma once

#include <QString>

class Statement;

// What a tree row and a staged GEDCOM person both say of a person: sex,
// events, sides and X path, and the event summary, stored under the same
// column names in that order.
struct PersonFacts {
    QString Sex;
    QString Birth_Date;
    QString Birth_Location;
    QString Marriage_Date;
    QString Marriage_Location;
    QString Death_Date;
    QString Death_Location;
    bool isMaternal = false;
    bool isPaternal = false;
    bool isXM = false;
    bool isXP = false;
    QString Event_Summary;

    // The columns in the order ReadFacts takes them.
    static QString Columns();
    // The facts from the query's current row, from its column `first` on.
    void ReadFacts(const Statement& query, int first);
};
