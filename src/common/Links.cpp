/*
 * Stores, finds and removes a relative's web addresses as rows of RelativeLinks. StoreTreeLink and
 * StoreProfileLink look up the first row for their key, then add, change or delete it, and let a
 * database error pass; SaveFTLink and UpdateProfileLink wrap them for callers that want the error
 * reported instead. ToRelativeLinks only reads, and the conversion of old address columns is
 * handed to OldLinkConversion.
 */
#include "common/Links.h"

#include "app/App.h"
#include "common/FieldAccess.h"
#include "common/OldLinkConversion.h"
#include "common/RecordAccess.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "records/WriterSession.h"

namespace Globals {

namespace {

// These texts are both written to Type_URL and searched for, so after a change of spelling the
// rows already stored would no longer be found.
const QString kTree = QStringLiteral("Tree");
const QString kProfile = QStringLiteral("Profile");

// A tree address given under 23andMe belongs to the site it names.
qint64 TreeLinkSource(qint64 sourceCode, const QString& url) {
    if (ToMatchSource(sourceCode, false).compare("23andMe", Qt::CaseInsensitive) != 0)
        return sourceCode;
    // The order counts: a full address with "ancestry" in it also holds "http" and would get 0 if
    // that were tested first.
    if (Contains(url, "ancestry")) return 5;
    if (Contains(url, "MyHeritage")) return 6;
    if (Contains(url, "http")) return 0;
    return sourceCode;
}

// Through the writers, so that a writer session (an import, an ICW save)
// prepares each statement once.
RowSet FirstLink(const QString& sql, const QVariantList& values) {
    // The statement passed in must end with its WHERE clause. Of several matching rows the lowest
    // Id is taken.
    return Writer::Query(sql + " ORDER BY Id LIMIT 1", values);
}

void InsertLink(qint64 profileId, qint64 relativeId, qint64 sourceCode, const QString& url,
                const QString& type) {
    // Built once, on the first call; the values of the row below must keep the order of these
    // columns.
    static const Writer::InsertInto insert(
        "RelativeLinks", {"ProfileId", "RelativeId", "Data_Source", "The_URL", "Type_URL"});
    Writer::InsertRow(insert, profileId, relativeId, sourceCode, url, type);
}

void DeleteLink(const RowSet& link) {
    Writer::Execute("DELETE FROM RelativeLinks WHERE Id = ?", {link.Integer("Id")});
}

}  // namespace

void StoreTreeLink(qint64 relativeId, qint64 sourceCode, const QString& url, TreeLinkMode mode) {
    if (relativeId < 0) return;
    // Three blanks are neither an address nor a removal: trimmed they are empty, untrimmed they
    // are not. An empty text goes on only with ByReplaceOption.
    const bool isAddress = !url.trimmed().isEmpty();
    const bool removes = mode == TreeLinkMode::ByReplaceOption && url.isEmpty();
    if (!isAddress && !removes) return;
    const qint64 source = TreeLinkSource(sourceCode, url);
    RowSet link = FirstLink(
        "SELECT * FROM RelativeLinks WHERE RelativeId = ? AND Data_Source = ? AND Type_URL = ?",
        {relativeId, source, kTree});
    // Without a stored row a removal has nothing to do. With one, AddOnly matches none of the
    // later branches and leaves it as it is.
    if (link.AfterLastRow()) {
        if (isAddress)
            InsertLink(-1, relativeId, source,
                       mode == TreeLinkMode::UserEdit ? NoDoubleQuote(url) : url, kTree);
    } else if (removes) {
        DeleteLink(link);
    } else if (mode == TreeLinkMode::UserEdit) {
        link.SetValue("The_URL", NoDoubleQuote(url));
        link.SaveRow("RelativeLinks");
    } else if (mode == TreeLinkMode::ByReplaceOption) {
        link.SetValue("The_URL", UpdateValueIfEmpty(link.Text("The_URL"), url, true));
        link.SaveRow("RelativeLinks");
    }
}

void StoreProfileLink(qint64 relativeId, qint64 profileId, qint64 sourceCode, const QString& url,
                      bool remove) {
    if (relativeId < 0) return;
    RowSet link = FirstLink(
        "SELECT * FROM RelativeLinks WHERE ProfileId = ? AND RelativeId = ? AND Data_Source = ? "
        "AND Type_URL = ?",
        {profileId, relativeId, sourceCode, kProfile});
    if (link.AfterLastRow()) {
        if (!remove && !url.isEmpty()) InsertLink(profileId, relativeId, sourceCode, url, kProfile);
    } else if (remove) {
        DeleteLink(link);
    } else {
        // An empty text is stored as well: the row stays, and a later call changes it rather than
        // adding another.
        link.SetValue("The_URL", url);
        link.SaveRow("RelativeLinks");
    }
}

void AddProfileLink(qint64 relativeId, qint64 profileId, qint64 sourceCode, const QString& url) {
    // Nothing is looked up here: for a key already stored this would add a second row, while
    // FirstLink takes only the lowest Id.
    if (relativeId >= 0 && !url.isEmpty())
        InsertLink(profileId, relativeId, sourceCode, url, kProfile);
}

std::optional<RowSet> ToRelativeLinks(qint64 relativeId, qint64 profileId, qint64 sourceCode) {
    QString sql = "SELECT * FROM RelativeLinks WHERE RelativeId = ? AND Type_URL = ?";
    QVariantList values{relativeId};
    // The values must follow the question marks: profile 7 with source 5 gives the relative,
    // "Profile", 7 and 5, while -1 gives the relative and "Tree", then the source if one is asked
    // for.
    if (profileId == -1) {
        values.append(kTree);
    } else {
        sql += " AND ProfileId = ?";
        values += QVariantList{kProfile, profileId};
    }
    if (sourceCode >= 0) {
        sql += " AND Data_Source = ?";
        values.append(sourceCode);
    }
    return App::GetData(sql, values);
}

void SaveFTLink(qint64 relativeId, qint64 sourceCode, const QString& url, bool replace) {
    if (!DatabaseReady()) return;
    try {
        StoreTreeLink(relativeId, sourceCode, url,
                      replace ? TreeLinkMode::ByReplaceOption : TreeLinkMode::AddOnly);
    } catch (const DatabaseError& error) {
        myDatabaseException("SaveFTLink", error, false);
    }
}

void UpdateProfileLink(qint64 relativeId, qint64 profileId, qint64 sourceCode, const QString& url,
                       bool remove) {
    if (!DatabaseReady()) return;
    try {
        StoreProfileLink(relativeId, profileId, sourceCode, url, remove);
    } catch (const DatabaseError& error) {
        myDatabaseException("UpdateProfileLink", error, false);
    }
}

void ConvertURLs(qint64 relativeId) { OldLinkConversion::Run(relativeId); }

void ConvertAllURLs() { OldLinkConversion::Run(std::nullopt); }

void StoreConvertedURLs(qint64 relativeId) { OldLinkConversion::Store(relativeId); }

}  // namespace Globals
