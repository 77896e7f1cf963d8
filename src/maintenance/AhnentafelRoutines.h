#pragma once

// The routines over the relatives' own family trees and their locks.
namespace AhnentafelRoutines {

// Asks first; on Yes gives every row of each tree the surname-surname group
// name of its parents and locks the tree. With all false only the trees that
// are not locked are named. Trees are found by their root rows (number 1).
void AssignAhnentafelGroupNames(bool all);

}  // namespace AhnentafelRoutines
