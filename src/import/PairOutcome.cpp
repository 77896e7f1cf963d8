#include "import/PairOutcome.h"

#include "records/Triangulation.h"

PairOutcome PairOutcome::Store(Triangulation& pair) {
    if (pair.AddToDatabase()) return {true, false, pair.ErrorMsg};
    // A database error can stop the writer before it has found the relatives.
    if (!pair.ErrorMsg.isEmpty()) return {false, false, pair.ErrorMsg};
    if (pair.r1 == -1) return {false, true, "Key1 Relative Not Found"};
    if (pair.r2 == -1) return {false, true, "Key2 Relative Not Found"};
    if (pair.r1 == pair.r2) return {};
    return {false, false, kAlreadyStored};
}
