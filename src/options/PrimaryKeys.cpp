/*
 * Marks keys without a blank as primary; a NULL key counts as empty, hence primary, and IS NOT
 * also catches NULL marks.
 */
#include "options/PrimaryKeys.h"

#include "app/App.h"

namespace PrimaryKeys {

bool MarkAll() {
    return App::dbExecute(
        "UPDATE MatchKeys SET isPrimaryKey = (instr(ifnull(MatchKey, ''), ' ') = 0) "
        "WHERE isPrimaryKey IS NOT (instr(ifnull(MatchKey, ''), ' ') = 0)");
}

}  // namespace PrimaryKeys
