#pragma once

#include <QByteArray>

// GEDCOM 5.5 text of a given number of people in couples with children:
// names, sex, birth, residences and death with dates and places, with
// sources, notes and change dates between the events, and one family per couple.
namespace GedcomFileGenerator {
QByteArray Text(int people);
}
