#pragma once

#include <QString>

class Triangulation;

// What storing one pair of relatives gave, as the import loops log it.
struct PairOutcome {
    bool stored = false;           // a row was added or widened
    bool relativeMissing = false;  // a key names no stored relative
    QString word;                  // empty when the pair was passed over without a word

    // The word of an ICW link that was stored before.
    static constexpr const char* kAlreadyStored = "Already Stored";

    // Stores the pair through its writer: the writer's word when a row was
    // added or widened; otherwise the writer's failure word, then "Key1 Relative
    // Not Found" or "Key2 Relative Not Found", kAlreadyStored for an ICW link
    // already stored, or no word for a pair of one relative.
    static PairOutcome Store(Triangulation& pair);
};
