#include "common/OldLinkConversion.h"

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

// The relatives to convert, as a condition on Relatives and its values: not
// converted yet, and not waiting for a current profile while they hold an
// other address. A flag stored as text is read as every flag is (FlagValue);
// the unconverted ones of those stand in the id list.
struct Selection {
    QString condition;
    QVariantList values;
    // The old address columns the file has: an older file lacks some.
    QStringList relativeColumns;
    QStringList pairColumns;
    bool oneRelative = false;

    bool Has(const char* column) const {
        return relativeColumns.contains(column) || pairColumns.contains(column);
    }

    // The relatives' ids, for a column that holds them.
    QString Ids() const { return "(SELECT Id FROM Relatives WHERE " + condition + ")"; }
    // The condition on their pairs (RelativeToProfile p) that reads them in
    // table order: one relative's found by its index, all by a scan.
    QString Pairs() const {
        if (!oneRelative) return "+p.RelativeId IN " + Ids();
        return "p.Id IN (SELECT r.Id FROM RelativeToProfile r WHERE r.RelativeId IN " + Ids() + ")";
    }
};

QStringList ColumnsOf(const QString& table, const QStringList& columns) {
    const QStringList present = App::db->ColumnNames(table);
    QStringList found;
    for (const QString& column : columns) {
        if (present.contains(column, Qt::CaseInsensitive)) found.append(column);
    }
    return found;
}

Selection Unconverted(std::optional<qint64> relativeId, bool hasProfile, ListedIds& textFlags) {
    Selection selection{
        "(ConvertedLinks IS NULL OR (typeof(ConvertedLinks) IN ('integer', "
        "'real') AND ConvertedLinks = 0) OR " +
            ListedIds::InList("Id") + ")",
        {},
        ColumnsOf("Relatives", {"Family_Tree_URL", "Other_Link_URL"}),
        ColumnsOf("RelativeToProfile", {"Compare_23andMe_URL", "Compare_Ancestry_URL"}),
        relativeId.has_value()};
    if (selection.Has("Other_Link_URL")) {
        selection.condition += " AND (? OR coalesce(Other_Link_URL, '') = '')";
        selection.values.append(hasProfile);
    }
    QString sql =
        "SELECT Id, ConvertedLinks FROM Relatives WHERE typeof(ConvertedLinks) IN "
        "('text', 'blob')";
    if (relativeId) {
        selection.condition += " AND Id = ?";
        selection.values.append(*relativeId);
        sql += " AND Id = ?";
    }
    Statement rows(*App::db, sql);
    if (relativeId) rows.Bind({*relativeId});
    while (rows.Step()) {
        if (!Globals::FlagValue(rows.Value(1))) textFlags.Add(rows.Integer(0));
    }
    return selection;
}

bool AnyOf(const Selection& relatives) {
    return !App::db
                ->Query("SELECT 1 FROM Relatives WHERE " + relatives.condition + " LIMIT 1",
                        relatives.values)
                .AfterLastRow();
}

const QString kInsertLinks =
    "INSERT INTO RelativeLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) ";
// Added only where the relative has no link of that kind and source (and, for
// a profile link, profile); a tree link counts whatever profile its row names.
// Relatives without any link need no such test.
QString WithoutLink(bool hasLinks) {
    if (!hasLinks) return {};
    return " WHERE NOT EXISTS (SELECT 1 FROM RelativeLinks k WHERE k.RelativeId = a.RelativeId "
           "AND k.Data_Source = a.Data_Source AND k.Type_URL = a.Type_URL AND (a.Type_URL = "
           "'Tree' OR k.ProfileId = a.ProfileId))";
}

// The address is folded once: LIMIT keeps the innermost query from being merged
// into the ones that read its folded text.
void StoreTreeAddresses(const Selection& relatives, bool hasLinks) {
    App::db->Execute(
        kInsertLinks +
            "SELECT * FROM (SELECT -1 AS ProfileId, RelativeId, CASE WHEN instr(Folded, "
            "'myheritage') THEN ? WHEN instr(Folded, 'ancestry') THEN ? WHEN instr(Folded, "
            "'familytreedna') THEN ? ELSE ? END AS Data_Source, The_URL, 'Tree' AS Type_URL FROM "
            "(SELECT Id AS RelativeId, Family_Tree_URL AS The_URL, CaseFold(Family_Tree_URL) AS "
            "Folded FROM Relatives WHERE " +
            relatives.condition + " AND trim(Family_Tree_URL, ?) <> '' LIMIT -1)) a" +
            WithoutLink(hasLinks),
        QVariantList{Code("MyHeritage"), Code("Archived"), Code("FTDNA"), Code("Combined")} +
            relatives.values + QVariantList{WhiteSpace()});
}

// The addresses (a query of the links' five columns, one row per relative,
// profile and source) replace the first stored profile link of their relative,
// profile and source, or are added.
void StoreProfileAddresses(const QString& addresses, const QVariantList& values, bool hasLinks) {
    const QString given = "(" + addresses + ") a";
    if (hasLinks)
        App::db->Execute(
            "UPDATE RelativeLinks SET The_URL = (SELECT a.The_URL FROM " + given +
                " WHERE a.RelativeId = RelativeLinks.RelativeId AND a.ProfileId = "
                "RelativeLinks.ProfileId AND a.Data_Source = RelativeLinks.Data_Source) WHERE Id "
                "IN "
                "(SELECT min(k.Id) FROM RelativeLinks k JOIN " +
                given +
                " ON k.RelativeId = a.RelativeId AND k.ProfileId = a.ProfileId AND k.Data_Source = "
                "a.Data_Source WHERE k.Type_URL = 'Profile' GROUP BY k.RelativeId, k.ProfileId, "
                "k.Data_Source)",
            values + values);
    App::db->Execute(kInsertLinks + "SELECT * FROM " + given + WithoutLink(hasLinks), values);
}

void StoreOtherAddresses(const Selection& relatives, qint64 profileId, bool hasLinks) {
    StoreProfileAddresses(
        "SELECT ? AS ProfileId, Id AS RelativeId, CASE WHEN instr(CaseFold(Other_Link_URL), "
        "'myheritage') THEN ? ELSE ? END AS Data_Source, Other_Link_URL AS The_URL, 'Profile' AS "
        "Type_URL FROM Relatives WHERE " +
            relatives.condition + " AND coalesce(Other_Link_URL, '') <> ''",
        QVariantList{profileId, Code("MyHeritage"), Code("Combined")} + relatives.values, hasLinks);
}

// The compare addresses of the relatives' pairs; of several pairs of one
// relative and profile the last one's address counts.
QString CompareAddresses(const Selection& relatives, const QString& column) {
    return "SELECT p.ProfileId AS ProfileId, p.RelativeId AS RelativeId, ? AS Data_Source, p." +
           column + " AS The_URL, 'Profile' AS Type_URL FROM RelativeToProfile p WHERE " +
           relatives.Pairs() + " AND coalesce(p." + column +
           ", '') <> '' AND NOT EXISTS (SELECT 1 FROM RelativeToProfile q WHERE q.RelativeId = "
           "p.RelativeId AND q.ProfileId = p.ProfileId AND q.Id > p.Id AND coalesce(q." +
           column + ", '') <> '')";
}

void StoreCompareAddresses(const Selection& relatives, bool hasLinks) {
    const struct {
        const char* column;
        const char* source;
    } kinds[] = {{"Compare_23andMe_URL", "23andMe"}, {"Compare_Ancestry_URL", "Archived"}};
    QStringList addresses;
    QVariantList values;
    for (const auto& kind : kinds) {
        if (!relatives.Has(kind.column)) continue;
        addresses.append(CompareAddresses(relatives, kind.column));
        values += QVariantList{Code(kind.source)} + relatives.values;
    }
    if (!addresses.isEmpty())
        StoreProfileAddresses(addresses.join(" UNION ALL "), values, hasLinks);
}

// Whether any of the relatives has a link that an address could meet.
bool HasLinks(const Selection& relatives) {
    return !App::db
                ->Query("SELECT 1 FROM RelativeLinks WHERE RelativeId IN " + relatives.Ids() +
                            " LIMIT 1",
                        relatives.values)
                .AfterLastRow();
}

QStringList Emptied(const QStringList& columns) {
    QStringList assignments;
    for (const QString& column : columns) assignments.append(column + " = ''");
    return assignments;
}

// Last: the relatives are no longer selected once they are marked.
void EmptyOldColumns(const Selection& relatives) {
    if (!relatives.pairColumns.isEmpty())
        App::db->Execute("UPDATE RelativeToProfile SET " +
                             Emptied(relatives.pairColumns).join(", ") + " WHERE RelativeId IN " +
                             relatives.Ids(),
                         relatives.values);
    App::db->Execute("UPDATE Relatives SET " +
                         (Emptied(relatives.relativeColumns) << "ConvertedLinks = 1").join(", ") +
                         " WHERE " + relatives.condition,
                     relatives.values);
}

// A flag stored as a number other than 0 is never selected again.
bool MarkedConverted(qint64 relativeId) {
    Statement marked(*App::db,
                     "SELECT 1 FROM Relatives WHERE Id = ? AND typeof(ConvertedLinks) IN "
                     "('integer', 'real') AND ConvertedLinks <> 0");
    return marked.FirstInteger(relativeId).has_value();
}

}  // namespace

void Store(std::optional<qint64> relativeId) {
    if (relativeId && MarkedConverted(*relativeId)) return;
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    Transaction transaction(*App::db);
    ListedIds textFlags(*App::db);
    const Selection relatives = Unconverted(relativeId, profileId.has_value(), textFlags);
    if (AnyOf(relatives)) {
        const bool hasLinks = HasLinks(relatives);
        if (relatives.Has("Family_Tree_URL")) StoreTreeAddresses(relatives, hasLinks);
        if (profileId && relatives.Has("Other_Link_URL"))
            StoreOtherAddresses(relatives, *profileId, hasLinks);
        StoreCompareAddresses(relatives, hasLinks);
        EmptyOldColumns(relatives);
    }
    transaction.Commit();
}

void Run(std::optional<qint64> relativeId) {
    if (!Globals::DatabaseReady()) return;
    try {
        Store(relativeId);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("ConvertURLs", error, false);
    }
}

}  // namespace OldLinkConversion
