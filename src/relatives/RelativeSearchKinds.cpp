/*
 * Resolves the text picked in a search selector to a search key and runs the search for it. One
 * table feeds both the selector's list and the lookups, so an entry added there appears in both. A
 * text that matches no entry ends in an empty result before any search runs.
 */
#include "relatives/RelativeSearchKinds.h"

#include "common/RelativeSearch.h"

namespace RelativeSearchKinds {

namespace {

struct SearchKind {
    const char* text;
    const char* key;
};
// KindOf takes the first match ignoring letter case, so a second entry whose text differs only in
// case would never be found.
constexpr SearchKind kSearchKinds[] = {
    {"Search Names", "Relative_Name"},
    {"Search Emails", "Contact_Email"},
    {"Search Surnames", "Surname_List"},
    {"Search Ancestor List", "Ancestor_List"},
    {"Search Match Keys", "MatchKey"},
    {"Search Contact", "Contact_Name"},
    {"Search MRCA Note", "Short_Note"},
    {"Search Research Notes", "Research_Notes"},
    {"Search Family Group", "FamilyGroup"},
    {"Search User Defined", "UserDefined"},
    {"Search Family Locations", "Family_Locations"},
    {"Search for Group Name", "Grp"},
    {"Maternal Haplogroup", "Maternal_Haplogroup"},
    {"Paternal Haplogroup", "Paternal_Haplogroup"},
    {"Family Tree", "Family_Tree_URL"},
    {"Search Ahnentafel Name", "Ahnentafel"},
    {"Search Ahnentafel Groups", "AhnentafelGroups"},
};

const SearchKind* KindOf(const QString& text) {
    for (const SearchKind& each : kSearchKinds) {
        if (text.compare(each.text, Qt::CaseInsensitive) == 0) return &each;
    }
    return nullptr;
}

// The research notes kind also finds the relatives of matching note pages.
bool AddsNotePages(const SearchKind& kind) { return QString(kind.key) == "Research_Notes"; }

}  // namespace

const QStringList& Texts() {
    static const QStringList texts = [] {
        QStringList all;
        for (const SearchKind& kind : kSearchKinds) all.append(kind.text);
        return all;
    }();
    return texts;
}

QVector<qint64> FindRelatives(const QString& kind, const QString& text) {
    const SearchKind* found = KindOf(kind);
    if (!found) return {};
    QVector<qint64> ids = Globals::SearchResults(found->key, text, true);
    // The ids found so far go into the second search, and its result replaces them.
    if (AddsNotePages(*found)) ids = Globals::SearchResults("RelativeNotes", text, true, ids);
    return ids;
}

std::optional<QString> FoundCondition(const QString& kind, const QString& text,
                                      QVariantList& values) {
    const SearchKind* found = KindOf(kind);
    // A condition on one column would miss relatives found only through their note pages. On this
    // return the values list is left as it was.
    if (!found || AddsNotePages(*found)) return std::nullopt;
    return Globals::RelativesCondition(found->key, text, values);
}

}  // namespace RelativeSearchKinds
