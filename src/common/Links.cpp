#include "common/Links.h"

#include "app/App.h"
#include "common/FieldAccess.h"
#include "common/RecordAccess.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

const QString kTree = QStringLiteral("Tree");
const QString kProfile = QStringLiteral("Profile");

// A tree address given under 23andMe belongs to the site it names.
qint64 TreeLinkSource(qint64 sourceCode, const QString& url) {
    if (ToMatchSource(sourceCode, false).compare("23andMe", Qt::CaseInsensitive) != 0)
        return sourceCode;
    if (Contains(url, "ancestry")) return 5;
    if (Contains(url, "MyHeritage")) return 6;
    if (Contains(url, "http")) return 0;
    return sourceCode;
}

RowSet FirstLink(const QString& sql, const QVariantList& values) {
    return App::db->Query(sql + " ORDER BY Id LIMIT 1", values);
}

void InsertLink(qint64 profileId, qint64 relativeId, qint64 sourceCode, const QString& url,
                const QString& type) {
    App::db->InsertRow("RelativeLinks",
                       {"ProfileId", "RelativeId", "Data_Source", "The_URL", "Type_URL"},
                       {profileId, relativeId, sourceCode, url, type});
}

void DeleteLink(const RowSet& link) {
    App::db->Execute("DELETE FROM RelativeLinks WHERE Id = ?", {link.Integer("Id")});
}

}  // namespace

void StoreTreeLink(qint64 relativeId, qint64 sourceCode, const QString& url, bool replace) {
    if (relativeId < 0) return;
    const bool isAddress = !url.trimmed().isEmpty();
    if (!url.isEmpty() && !isAddress) return;
    const qint64 source = TreeLinkSource(sourceCode, url);
    RowSet link = FirstLink(
        "SELECT * FROM RelativeLinks WHERE RelativeId = ? AND Data_Source = ? AND Type_URL = ?",
        {relativeId, source, kTree});
    if (link.AfterLastRow()) {
        if (isAddress) InsertLink(-1, relativeId, source, url, kTree);
    } else if (replace && !isAddress) {
        DeleteLink(link);
    } else if (replace) {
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
        link.SetValue("The_URL", url);
        link.SaveRow("RelativeLinks");
    }
}

namespace {

QString TreeSiteSource(const QString& url) {
    const QString address = url.toLower();
    if (address.contains("myheritage")) return "MyHeritage";
    if (address.contains("ancestry")) return "Archived";
    if (address.contains("familytreedna")) return "FTDNA";
    return "Combined";
}

void ConvertPairLinks(qint64 relativeId) {
    RowSet pairs = App::db->Query(
        "SELECT ProfileId, Compare_23andMe_URL, Compare_Ancestry_URL FROM RelativeToProfile "
        "WHERE RelativeId = ? ORDER BY Id",
        {relativeId});
    for (; !pairs.AfterLastRow(); pairs.MoveToNextRow()) {
        const qint64 profileId = pairs.Integer("ProfileId");
        const QString compare23andMe = pairs.Text("Compare_23andMe_URL");
        const QString compareAncestry = pairs.Text("Compare_Ancestry_URL");
        if (!compare23andMe.isEmpty())
            StoreProfileLink(relativeId, profileId, ToMatchSourceCode("23andMe"), compare23andMe,
                             false);
        if (!compareAncestry.isEmpty())
            StoreProfileLink(relativeId, profileId, ToMatchSourceCode("Archived"), compareAncestry,
                             false);
    }
    App::db->Execute(
        "UPDATE RelativeToProfile SET Compare_23andMe_URL = '', Compare_Ancestry_URL = '' "
        "WHERE RelativeId = ?",
        {relativeId});
}

}  // namespace

std::optional<RowSet> ToRelativeLinks(qint64 relativeId, qint64 profileId, qint64 sourceCode) {
    QString sql = "SELECT * FROM RelativeLinks WHERE RelativeId = ? AND Type_URL = ?";
    QVariantList values{relativeId};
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
        StoreTreeLink(relativeId, sourceCode, url, replace);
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

void StoreConvertedURLs(qint64 relativeId) {
    const RowSet relative = App::db->Query(
        "SELECT Family_Tree_URL, Other_Link_URL, ConvertedLinks FROM Relatives WHERE Id = ?",
        {relativeId});
    if (relative.AfterLastRow() || relative.Boolean("ConvertedLinks")) return;
    const QString treeUrl = relative.Text("Family_Tree_URL");
    const QString otherUrl = relative.Text("Other_Link_URL");
    const std::optional<qint64> profileId = CurrentProfileId();
    // The other address becomes a link of the current profile, so it waits for one.
    if (!otherUrl.isEmpty() && !profileId) return;
    if (!treeUrl.isEmpty())
        StoreTreeLink(relativeId, ToMatchSourceCode(TreeSiteSource(treeUrl)), treeUrl, false);
    if (!otherUrl.isEmpty()) {
        const QString source = Contains(otherUrl, "myheritage") ? "MyHeritage" : "Combined";
        StoreProfileLink(relativeId, *profileId, ToMatchSourceCode(source), otherUrl, false);
    }
    App::db->Execute(
        "UPDATE Relatives SET Family_Tree_URL = '', Other_Link_URL = '', ConvertedLinks = 1 "
        "WHERE Id = ?",
        {relativeId});
    ConvertPairLinks(relativeId);
}

void ConvertURLs(qint64 relativeId) {
    if (!DatabaseReady()) return;
    try {
        Transaction transaction(*App::db);
        StoreConvertedURLs(relativeId);
        transaction.Commit();
    } catch (const DatabaseError& error) {
        myDatabaseException("ConvertURLs", error, false);
    }
}

}  // namespace Globals
