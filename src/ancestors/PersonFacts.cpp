/*
 * Reads twelve person columns from a query row by position. The list in Columns and the offsets in
 * ReadFacts must change together, or values land in the wrong fields.
 */
#include "ancestors/PersonFacts.h"

#include "common/Conversions.h"
#include "db/Statement.h"

QString PersonFacts::Columns() {
    return "Sex, Birth_Date, Birth_Location, Marriage_Date, Marriage_Location, Death_Date, "
           "Death_Location, isMaternal, isPaternal, isXM, isXP, Event_Summary";
}

// With first = 2, Sex is read from column 2 and Event_Summary from column 13.
void PersonFacts::ReadFacts(const Statement& query, int first) {
    Sex = query.Text(first);
    Birth_Date = query.Text(first + 1);
    Birth_Location = query.Text(first + 2);
    Marriage_Date = query.Text(first + 3);
    Marriage_Location = query.Text(first + 4);
    Death_Date = query.Text(first + 5);
    Death_Location = query.Text(first + 6);
    isMaternal = Globals::FlagValue(query.Value(first + 7));
    isPaternal = Globals::FlagValue(query.Value(first + 8));
    isXM = Globals::FlagValue(query.Value(first + 9));
    isXP = Globals::FlagValue(query.Value(first + 10));
    Event_Summary = query.Text(first + 11);
}
