#pragma once

// The routines over the relatives' own family trees and their locks.
namespace AhnentafelRoutines {

// Asks first; on Yes gives every row of each tree the surname-surname group
// name of its parents and locks the tree. With all false only the trees that
// are not locked are named. Trees are found by their root rows (number 1).
void AssignAhnentafelGroupNames(bool all);

// Asks first; on Yes locks the tree of every relative with a root row.
// Database errors are thrown with nothing changed.
void LockAhnentafels();
// Asks first; on Yes unlocks every relative's tree. Database errors are thrown
// with nothing changed.
void UnlockAhnentafels();
// Asks first; on Yes deletes, whole, every tree that has neither person 2 nor
// person 3, unlocks its relative and says how many trees went. Database errors
// are thrown with nothing deleted, counted or unlocked.
void RemoveTreesWithoutParents();

}  // namespace AhnentafelRoutines
