#pragma once

#include <QByteArray>

// GEDCOM 5.5 text of a given number of people in couples with children:
// names, sex, birth, residences and death with dates and places, with
// sources, notes and change dates between the events, and one family per couple.
namespace GedcomFileGenerator {
QByteArray Text(int people);
// A population of the given number of generations, the same number of people
// in each, whose couples take their parents from the generation above among
// a few couples, so that the ancestors of person 1 (the youngest generation)
// collapse into each other over and over.
QByteArray CollapsedTree(int people, int generations);
// Person n's father is 2n and mother 2n + 1: person 1's full ahnentafel tree.
QByteArray FullTree(int people);
}  // namespace GedcomFileGenerator
