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

// What the file holds of the relatives to convert, which stand in the id list.
struct Selection {
    // The old address columns the file has: an older file lacks some.
    QStringList relativeColumns;
    QStringList pairColumns;
    bool oneRelative = false;

    bool Has(const char* column) const {
        return relativeColumns.contains(column) || pairColumns.contains(column);
    }

    // The condition on their pairs (RelativeToProfile p) that reads them in
    // table order: one relative's found by its index, all by a scan.
    QString Pairs() const {
        if (!oneRelative) return ListedIds::InList("+p.RelativeId");
        return "p.Id IN (SELECT r.Id FROM RelativeToProfile r WHERE " +
               ListedIds::InList("r.RelativeId") + ")";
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

// Lists the relatives to convert: not converted yet, and not waiting for a
// current profile while they hold an other address. A flag stored as text is
// read as every flag is (FlagValue).
Selection Unconverted(std::optional<qint64> relativeId, bool hasProfile, ListedIds& listed) {
    const Selection selection{
        ColumnsOf("Relatives", {"Family_Tree_URL", "Other_Link_URL"}),
        ColumnsOf("RelativeToProfile", {"Compare_23andMe_URL", "Compare_Ancestry_URL"}),
        relativeId.has_value()};
    QString condition;
    QVariantList values;
    if (selection.Has("Other_Link_URL")) {
        condition += " AND (? OR coalesce(Other_Link_URL, '') = '')";
        values.append(hasProfile);
    }
    if (relativeId) {
        condition += " AND Id = ?";
        values.append(*relativeId);
    }
    Statement textFlags(*App::db,
                        "SELECT Id, ConvertedLinks FROM Relatives WHERE typeof(ConvertedLinks) IN "
                        "('text', 'blob')" +
                            condition);
    textFlags.Bind(values);
    while (textFlags.Step()) {
        if (!Globals::FlagValue(textFlags.Value(1))) listed.Add(textFlags.Integer(0));
    }
    listed.AddFound(
        "SELECT Id FROM Relatives WHERE (ConvertedLinks IS NULL OR (typeof(ConvertedLinks) IN "
        "('integer', 'real') AND ConvertedLinks = 0))" +
            condition,
        values);
    return selection;
}

bool AnyListed() {
    return !App::db->Query("SELECT 1 FROM Relatives WHERE " + ListedIds::InList("Id") + " LIMIT 1")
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
void StoreTreeAddresses(bool hasLinks) {
    App::db->Execute(
        kInsertLinks +
            "SELECT * FROM (SELECT -1 AS ProfileId, RelativeId, CASE WHEN instr(Folded, "
            "'myheritage') THEN ? WHEN instr(Folded, 'ancestry') THEN ? WHEN instr(Folded, "
            "'familytreedna') THEN ? ELSE ? END AS Data_Source, The_URL, 'Tree' AS Type_URL FROM "
            "(SELECT Id AS RelativeId, Family_Tree_URL AS The_URL, CaseFold(Family_Tree_URL) AS "
            "Folded FROM Relatives WHERE " +
            ListedIds::InList("Id") + " AND trim(Family_Tree_URL, ?) <> '' LIMIT -1)) a" +
            WithoutLink(hasLinks),
        {Code("MyHeritage"), Code("Archived"), Code("FTDNA"), Code("Combined"), WhiteSpace()});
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

void StoreOtherAddresses(qint64 profileId, bool hasLinks) {
    StoreProfileAddresses(
        "SELECT ? AS ProfileId, Id AS RelativeId, CASE WHEN instr(CaseFold(Other_Link_URL), "
        "'myheritage') THEN ? ELSE ? END AS Data_Source, Other_Link_URL AS The_URL, 'Profile' AS "
        "Type_URL FROM Relatives WHERE " +
            ListedIds::InList("Id") + " AND coalesce(Other_Link_URL, '') <> ''",
        {profileId, Code("MyHeritage"), Code("Combined")}, hasLinks);
}

// Whether any of the relatives has several pairs with one profile.
bool RepeatedPairs(const Selection& relatives) {
    const QString some = relatives.oneRelative ? " WHERE " + ListedIds::InList("RelativeId") : "";
    return !App::db
                ->Query("SELECT 1 FROM RelativeToProfile" + some +
                        " GROUP BY RelativeId, ProfileId HAVING count(*) > 1 LIMIT 1")
                .AfterLastRow();
}

// The compare addresses of the relatives' pairs; of several pairs of one
// relative and profile the last one's address counts.
QString CompareAddresses(const Selection& relatives, const QString& column, bool repeatedPairs) {
    QString sql =
        "SELECT p.ProfileId AS ProfileId, p.RelativeId AS RelativeId, ? AS Data_Source, p." +
        column + " AS The_URL, 'Profile' AS Type_URL FROM RelativeToProfile p WHERE " +
        relatives.Pairs() + " AND coalesce(p." + column + ", '') <> ''";
    if (repeatedPairs)
        sql +=
            " AND NOT EXISTS (SELECT 1 FROM RelativeToProfile q WHERE q.RelativeId = "
            "p.RelativeId AND q.ProfileId = p.ProfileId AND q.Id > p.Id AND coalesce(q." +
            column + ", '') <> '')";
    return sql;
}

void StoreCompareAddresses(const Selection& relatives, bool hasLinks) {
    const struct {
        const char* column;
        const char* source;
    } kinds[] = {{"Compare_23andMe_URL", "23andMe"}, {"Compare_Ancestry_URL", "Archived"}};
    const bool repeatedPairs = RepeatedPairs(relatives);
    QStringList addresses;
    QVariantList values;
    for (const auto& kind : kinds) {
        if (!relatives.Has(kind.column)) continue;
        addresses.append(CompareAddresses(relatives, kind.column, repeatedPairs));
        values.append(Code(kind.source));
    }
    if (!addresses.isEmpty())
        StoreProfileAddresses(addresses.join(" UNION ALL "), values, hasLinks);
}

// Whether any of the relatives has a link that an address could meet.
bool HasLinks() {
    return !App::db
                ->Query("SELECT 1 FROM RelativeLinks WHERE " + ListedIds::InList("RelativeId") +
                        " LIMIT 1")
                .AfterLastRow();
}

QStringList Emptied(const QStringList& columns) {
    QStringList assignments;
    for (const QString& column : columns) assignments.append(column + " = ''");
    return assignments;
}

void EmptyOldColumns(const Selection& relatives) {
    if (!relatives.pairColumns.isEmpty())
        App::db->Execute("UPDATE RelativeToProfile SET " +
                         Emptied(relatives.pairColumns).join(", ") + " WHERE " +
                         ListedIds::InList("RelativeId"));
    App::db->Execute("UPDATE Relatives SET " +
                     (Emptied(relatives.relativeColumns) << "ConvertedLinks = 1").join(", ") +
                     " WHERE " + ListedIds::InList("Id"));
}

// A flag stored as a number other than 0 is never selected again (as
// MarkedConverted of the row's value).
bool MarkedConverted(qint64 relativeId) {
    Statement marked(*App::db,
                     "SELECT 1 FROM Relatives WHERE Id = ? AND typeof(ConvertedLinks) IN "
                     "('integer', 'real') AND ConvertedLinks <> 0");
    return marked.FirstInteger(relativeId).has_value();
}

}  // namespace

bool MarkedConverted(const QVariant& storedFlag) {
    const int type = storedFlag.typeId();
    return (type == QMetaType::LongLong || type == QMetaType::Double) && storedFlag.toDouble() != 0;
}

void Store(std::optional<qint64> relativeId) {
    if (relativeId && MarkedConverted(*relativeId)) return;
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    Transaction transaction(*App::db);
    ListedIds listed(*App::db);
    const Selection relatives = Unconverted(relativeId, profileId.has_value(), listed);
    if (AnyListed()) {
        const bool hasLinks = HasLinks();
        if (relatives.Has("Family_Tree_URL")) StoreTreeAddresses(hasLinks);
        if (profileId && relatives.Has("Other_Link_URL")) StoreOtherAddresses(*profileId, hasLinks);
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
