#include "common/OldLinkConversion.h"

#include <QVector>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/RecordAccess.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace OldLinkConversion {

namespace {

// What QString::trimmed takes away, so that an address of blanks stays out.
QString WhiteSpace() {
    QString blanks = QStringLiteral("\t\n\v\f\r \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000");
    for (char16_t c = 0x2000; c <= 0x200A; ++c) blanks.append(QChar(c));
    return blanks;
}

qint64 Code(const char* sourceName) { return Globals::ToMatchSourceCode(sourceName); }

// The relatives to convert: not converted yet, and waiting for a current
// profile while they hold an other address.
QVector<qint64> Unconverted(std::optional<qint64> relativeId, bool hasProfile) {
    QString sql =
        "SELECT Id, ConvertedLinks, coalesce(Other_Link_URL, '') <> '' FROM Relatives WHERE NOT "
        "(typeof(ConvertedLinks) IN ('integer', 'real') AND ConvertedLinks <> 0)";
    QVariantList values;
    if (relativeId) {
        sql += " AND Id = ?";
        values.append(*relativeId);
    }
    QVector<qint64> ids;
    Statement rows(*App::db, sql);
    rows.Bind(values);
    while (rows.Step()) {
        if (Globals::FlagValue(rows.Value(1))) continue;
        if (rows.Integer(2) != 0 && !hasProfile) continue;
        ids.append(rows.Integer(0));
    }
    return ids;
}

void CollectOldLinks(std::optional<qint64> profileId) {
    Database& db = *App::db;
    db.Execute(
        "CREATE TEMP TABLE IF NOT EXISTS OldLinks (Seq INTEGER PRIMARY KEY, ProfileId, "
        "RelativeId, Data_Source, The_URL, Type_URL)");
    db.Execute(
        "CREATE INDEX IF NOT EXISTS temp.OldLinksKey ON OldLinks (RelativeId, ProfileId, "
        "Data_Source)");
    db.Execute("DELETE FROM temp.OldLinks");
    const QString insert =
        "INSERT INTO temp.OldLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) ";
    db.Execute(insert +
                   "SELECT -1, Id, CASE WHEN instr(CaseFold(Family_Tree_URL), 'myheritage') "
                   "THEN ? WHEN instr(CaseFold(Family_Tree_URL), 'ancestry') THEN ? "
                   "WHEN instr(CaseFold(Family_Tree_URL), 'familytreedna') THEN ? ELSE ? END, "
                   "Family_Tree_URL, 'Tree' FROM Relatives WHERE " +
                   ListedIds::InList("Id") + " AND trim(Family_Tree_URL, ?) <> '' ORDER BY Id",
               {Code("MyHeritage"), Code("Archived"), Code("FTDNA"), Code("Combined"),
                WhiteSpace()});
    if (profileId)
        db.Execute(insert +
                       "SELECT ?, Id, CASE WHEN instr(CaseFold(Other_Link_URL), 'myheritage') "
                       "THEN ? ELSE ? END, Other_Link_URL, 'Profile' FROM Relatives WHERE " +
                       ListedIds::InList("Id") + " AND coalesce(Other_Link_URL, '') <> '' "
                       "ORDER BY Id",
                   {*profileId, Code("MyHeritage"), Code("Combined")});
    for (const auto& [column, source] : {std::pair{"Compare_23andMe_URL", "23andMe"},
                                         std::pair{"Compare_Ancestry_URL", "Archived"}})
        db.Execute(insert + "SELECT ProfileId, RelativeId, ?, " + column +
                       ", 'Profile' FROM RelativeToProfile WHERE " +
                       ListedIds::InList("RelativeId") + " AND coalesce(" + column +
                       ", '') <> '' ORDER BY Id",
                   {Code(source)});
    // A later address of one profile and source replaces an earlier one.
    db.Execute(
        "DELETE FROM temp.OldLinks WHERE Type_URL = 'Profile' AND Seq NOT IN (SELECT max(Seq) "
        "FROM temp.OldLinks WHERE Type_URL = 'Profile' GROUP BY RelativeId, ProfileId, "
        "Data_Source)");
}

void StoreOldLinks() {
    Database& db = *App::db;
    // A stored profile link takes the address; its first row, as one at a time would.
    db.Execute(
        "UPDATE RelativeLinks SET The_URL = (SELECT o.The_URL FROM temp.OldLinks o WHERE "
        "o.RelativeId = RelativeLinks.RelativeId AND o.ProfileId = RelativeLinks.ProfileId AND "
        "o.Data_Source = RelativeLinks.Data_Source AND o.Type_URL = 'Profile') WHERE Id IN "
        "(SELECT min(k.Id) FROM RelativeLinks k JOIN temp.OldLinks o ON k.RelativeId = "
        "o.RelativeId AND k.ProfileId = o.ProfileId AND k.Data_Source = o.Data_Source AND "
        "k.Type_URL = o.Type_URL WHERE o.Type_URL = 'Profile' GROUP BY k.RelativeId, "
        "k.ProfileId, k.Data_Source)");
    // A tree link is kept whatever profile its row names.
    db.Execute(
        "INSERT INTO RelativeLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) "
        "SELECT o.ProfileId, o.RelativeId, o.Data_Source, o.The_URL, o.Type_URL FROM "
        "temp.OldLinks o WHERE NOT EXISTS (SELECT 1 FROM RelativeLinks k WHERE k.RelativeId = "
        "o.RelativeId AND k.Data_Source = o.Data_Source AND k.Type_URL = o.Type_URL AND "
        "(o.Type_URL = 'Tree' OR k.ProfileId = o.ProfileId)) ORDER BY o.Seq");
    db.Execute("DELETE FROM temp.OldLinks");
    db.Execute("UPDATE RelativeToProfile SET Compare_23andMe_URL = '', Compare_Ancestry_URL = '' "
               "WHERE " +
               ListedIds::InList("RelativeId"));
    db.Execute(
        "UPDATE Relatives SET Family_Tree_URL = '', Other_Link_URL = '', ConvertedLinks = 1 "
        "WHERE " +
        ListedIds::InList("Id"));
}

}  // namespace

void Run(std::optional<qint64> relativeId) {
    if (!Globals::DatabaseReady()) return;
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    try {
        Transaction transaction(*App::db);
        const QVector<qint64> ids = Unconverted(relativeId, profileId.has_value());
        if (ids.isEmpty()) return;
        const ListedIds listed(*App::db, ids);
        CollectOldLinks(profileId);
        StoreOldLinks();
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("ConvertURLs", error, false);
    }
}

}  // namespace OldLinkConversion
