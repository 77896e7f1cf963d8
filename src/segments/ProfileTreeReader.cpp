/*
 * Copies a profile's ProfileAhnentafel rows into a vector of plain structs, in the order the query
 * gives.
 */
#include "segments/ProfileTreeReader.h"

#include "app/App.h"

namespace ProfileTreeReader {

QVector<ProfileTreePerson> ReadProfileTree(qint64 profileId) {
    QVector<ProfileTreePerson> tree;
    std::optional<RowSet> rows = App::GetData(
        "SELECT Id, Seq, Name, Generation, Sex, isMaternal, isPaternal, GrpName FROM "
        "ProfileAhnentafel WHERE ProfileId = ? ORDER BY Name, Id",
        {profileId});
    // The optional is tested before each row is asked for, so a failed read skips the loop and
    // gives the empty vector.
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        tree.append({rows->Integer("Id"), rows->Integer("Seq"), rows->Text("Name"),
                     rows->Integer("Generation"), rows->Text("Sex"), rows->Boolean("isMaternal"),
                     rows->Boolean("isPaternal"), rows->Text("GrpName")});
    return tree;
}

}  // namespace ProfileTreeReader
