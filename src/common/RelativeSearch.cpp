#include "common/RelativeSearch.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "app/App.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"

namespace Globals {

namespace {

// One place where terms are looked for: the rows of a table whose columns
// match, and the column that holds the relative's Id.
struct SearchPlace {
    const char* table;
    const char* idColumn;
    QStringList columns;  // a row matches when any of them matches
};

struct SearchKind {
    QString key;
    QVector<SearchPlace> places;  // searched in this order
};

const QString kRelativeNotes = QStringLiteral("RelativeNotes");
const QString kSurnameList = QStringLiteral("Surname_List");

const QStringList kRelativeColumns = {
    "UserDefined",   "Maternal_Haplogroup", "Paternal_Haplogroup", "Family_Locations",
    "Relative_Name", "Contact_Email",       "Surname_List",        "Ancestor_List",
    "Contact_Name",  "Short_Note",          "Research_Notes",      "FamilyGroup"};

std::optional<SearchKind> FindKind(const QString& key) {
    static const QVector<SearchKind> kinds = {
        {"AhnentafelGroups", {{"Ahnentafel", "RelativeId", {"GrpName"}}}},
        {"AhnentafelLocations", {{"Ahnentafel", "RelativeId", {"BirthPlace", "DeathPlace"}}}},
        {"Ahnentafel", {{"Ahnentafel", "RelativeId", {"Name"}}}},
        {"MatchKey", {{"MatchKeys", "RelativeId", {"MatchKey"}}}},
        {"Grp", {{"Matches", "RelativeId", {"Grp"}}}},
        {"Family_Tree_URL",
         {{"Relatives", "Id", {"Family_Tree_URL"}}, {"RelativeLinks", "RelativeId", {"The_URL"}}}},
        {kRelativeNotes, {{"RelativeNotes", "RelativeId", {"Research_Notes"}}}},
    };
    for (const SearchKind& kind : kinds) {
        if (kind.key.compare(key, Qt::CaseInsensitive) == 0) return kind;
    }
    for (const QString& column : kRelativeColumns) {
        if (column.compare(key, Qt::CaseInsensitive) == 0)
            return SearchKind{column, {{"Relatives", "Id", {column}}}};
    }
    return std::nullopt;
}

// An empty term (a list ending in ";" or holding ";;") is no term: it would find everybody.
// A NUL, which no stored text holds and SQL and Qt compare apart, is dropped.
QStringList SplitTerms(const QString& terms) {
    return QString(terms).remove(QChar(0)).replace("; ", ";").split(';', Qt::SkipEmptyParts);
}

// The columns of persons' names: they compare by their name keys, so that
// "O'Neil" finds "ONeil", as a filtering import stored it, and the reverse.
bool IsNameColumn(const QString& column) {
    return column == "Relative_Name" || column == "Contact_Name" || column == "Name";
}

// The text of a term or a value as the column compares it.
QString Folded(const QString& text, const QString& column) {
    return IsNameColumn(column) ? NameKey(text) : CaseFold(text);
}

// A LIKE pattern that finds the term as it stands: "%", "_" and the escape
// character match only themselves.
QString LiteralPattern(const QString& term, const QString& column) {
    return '%' + LikeLiteral(Folded(term, column)) + '%';
}

// A term with "%" is the user's own LIKE pattern, one without is looked for anywhere; either
// way "_" and the escape character match only themselves.
QString PatternOf(const QString& term, const QString& column) {
    if (!term.contains('%')) return LiteralPattern(term, column);
    QStringList pieces = Folded(term, column).split('%');
    for (QString& piece : pieces) piece = LikeLiteral(piece);
    return pieces.join('%');
}

QString LikeCondition(const QString& column) {
    return (IsNameColumn(column) ? "NameKey(" : "CaseFold(") + column + ") LIKE ? ESCAPE '\\'";
}

// Whether one entry of a surname list ("|" counting as ";"), trimmed, is the
// term, letter case ignored.
bool HasSurnameEntry(const QString& surnameList, const QString& term) {
    const QString wanted = CaseFold(term);
    for (const QString& entry : CaseFold(surnameList).replace('|', ';').split(';')) {
        if (entry.trimmed() == wanted) return true;
    }
    return false;
}

// The distinct relatives that one term finds in one place, in row order.
void FindInPlace(const SearchPlace& place, const QString& kindKey, const QString& term,
                 QVector<qint64>& found, QSet<qint64>& seen) {
    const bool wholeEntries = kindKey == kSurnameList;
    QStringList conditions;
    QVariantList patterns;
    for (const QString& column : place.columns) {
        conditions.append(LikeCondition(column));
        // Whole entries are compared below; the list as a whole need only hold the term.
        patterns.append(wholeEntries ? LiteralPattern(term, column) : PatternOf(term, column));
    }
    const QString selected = QString(place.idColumn) + (wholeEntries ? ", Surname_List" : "");
    std::optional<RowSet> rows =
        App::GetData(QString("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                         .arg(selected, place.table, conditions.join(" OR "), place.idColumn),
                     patterns);
    if (!rows) return;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 id = rows->Integer(place.idColumn);
        if (wholeEntries && !HasSurnameEntry(rows->Text(kSurnameList), term)) continue;
        if (!seen.contains(id)) {
            seen.insert(id);
            found.append(id);
        }
    }
}

QVector<qint64> FindRelatives(const SearchKind& kind, const QString& term) {
    QVector<qint64> found;
    QSet<qint64> seen;
    for (const SearchPlace& place : kind.places) FindInPlace(place, kind.key, term, found, seen);
    return found;
}

QSet<qint64> CurrentProfileRelatives() {
    const std::optional<qint64> profileId = CurrentProfileId();
    if (!profileId) return {};
    const QVector<qint64> relatives = GetProfileRelatives(*profileId, false);
    return QSet<qint64>(relatives.begin(), relatives.end());
}

void KeepOnly(QVector<qint64>& ids, const QSet<qint64>& allowed) {
    ids.removeIf([&allowed](qint64 id) { return !allowed.contains(id); });
}

QVector<qint64> Distinct(const QVector<qint64>& ids) {
    QVector<qint64> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    return distinct;
}

}  // namespace

QVector<qint64> MultiMatch(QVector<qint64>& ids, qint64 count) {
    std::sort(ids.begin(), ids.end());
    QVector<qint64> result;
    for (qsizetype run = 0; run < ids.size();) {
        qsizetype end = run;
        while (end < ids.size() && ids.at(end) == ids.at(run)) ++end;
        if (end - run == count) result.append(ids.at(run));
        run = end;
    }
    return result;
}

std::optional<QString> RelativesCondition(const QString& kind, const QString& terms,
                                          QVariantList& values) {
    const QStringList termList = SplitTerms(terms);
    const std::optional<SearchKind> place = FindKind(kind);
    if (termList.isEmpty() || !place || place->key == kSurnameList || place->places.size() != 1 ||
        QString(place->places.first().table) != "Relatives")
        return std::nullopt;
    const QString column = place->places.first().columns.first();
    QStringList conditions;
    for (const QString& term : termList) {
        conditions.append(LikeCondition(column));
        values.append(PatternOf(term, column));
    }
    if (App::Options.ProfileSpecificSearchResults) {
        const std::optional<qint64> profileId = CurrentProfileId();
        if (!profileId) return QString("0");
        conditions.append("Id IN (SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = ?)");
        values.append(*profileId);
    }
    return conditions.join(" AND ");
}

QVector<qint64> SearchResults(const QString& kind, const QString& terms, bool matchAll,
                              const std::optional<QVector<qint64>>& previous) {
    QVector<qint64> list = previous.value_or(QVector<qint64>());
    const QStringList termList = SplitTerms(terms);
    if (termList.isEmpty()) return list;
    const std::optional<SearchKind> place = FindKind(kind);
    if (!place) {
        ReportRefusedName("SearchResults", kind);
        return list;
    }
    const bool appendHits = !matchAll || place->key == kRelativeNotes;
    QSet<qint64> listed(list.begin(), list.end());
    QVector<qint64> hits;  // each relative once for every term that finds it
    for (const QString& term : termList) {
        for (const qint64 id : FindRelatives(*place, term)) {
            if (!appendHits) {
                hits.append(id);
            } else if (!listed.contains(id)) {
                listed.insert(id);
                list.append(id);
            }
        }
    }
    if (App::Options.ProfileSpecificSearchResults) {
        const QSet<qint64> allowed = CurrentProfileRelatives();
        KeepOnly(hits, allowed);
        KeepOnly(list, allowed);
    }
    if (appendHits) return list;
    const QVector<qint64> everyTerm = MultiMatch(hits, termList.size());
    if (!previous) return everyTerm;
    QVector<qint64> both = Distinct(list) + everyTerm;
    return MultiMatch(both, 2);
}

}  // namespace Globals
