#include "common/GroupNames.h"

#include "app/App.h"
#include "common/Colors.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

namespace Globals {

namespace {
QString BeforeParenthesis(const QString& name) {
    const int at = name.indexOf('(');
    return (at < 0 ? name : name.left(at)).trimmed();
}
}  // namespace

void UpdateGroup(const QString& groupName, const QColor& color, const QString& surnameList,
                 const QString& paternalMRCA, const QString& maternalMRCA) {
    if (!App::db) return;
    const QString paternal = BeforeParenthesis(paternalMRCA);
    const QString maternal = BeforeParenthesis(maternalMRCA);
    try {
        RowSet rows = App::db->Query("SELECT Id FROM GroupNames WHERE GroupName = ?", {groupName});
        if (!rows.AfterLastRow()) {
            QString sql = "UPDATE GroupNames SET ColorMe = ?, Paternal_MRCA = ?, Maternal_MRCA = ?";
            QVariantList values{ColorToText(color), paternal, maternal};
            if (!surnameList.isEmpty()) {
                sql += ", SurnameList = ?";
                values.append(surnameList);
            }
            values.append(rows.Integer("Id"));
            App::db->Execute(sql + " WHERE Id = ?", values);
        } else {
            App::db->InsertRow(
                "GroupNames",
                {"GroupName", "ColorMe", "SurnameList", "Maternal_MRCA", "Paternal_MRCA"},
                {groupName, ColorToText(color), surnameList, maternal, paternal});
        }
    } catch (const DatabaseError& error) {
        myDatabaseException("UpdateGrpRecord", error, false);
    }
}

}  // namespace Globals
