#include "relatives/SharedMatchesPage.h"

#include <QStringList>

#include "common/TextHelpers.h"

namespace {

using Globals::StartsWith;

// The lists that the walk fills, in page order.
struct Columns {
    QStringList names, keys, cMs, segments, hints;
};

bool isSame(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString OwnerName(const QString& piece) {
    QString name = Globals::RemoveFirst(piece, "Search for ");
    const int in = name.indexOf(" in ", 0, Qt::CaseInsensitive);
    if (in > 0) name.truncate(in);
    return name;
}

void ReadPiece(const QString& piece, const QString& previous, const QString& matchLink,
               Columns& columns, SharedMatchesPage& page) {
    if (StartsWith(piece, matchLink)) {
        const QString key = piece.mid(piece.lastIndexOf('/') + 1);
        if (!isSame(key, "discoveryui-matches")) columns.keys.append(key);
    } else if (StartsWith(piece, "relationshipCol") ||
               StartsWith(piece, "userCardSubTitle managedText")) {
        if (!StartsWith(previous, "Managed")) columns.names.append(previous.section('<', 0, 0));
    } else if (StartsWith(piece, "Shared DNA:")) {
        const QStringList words = piece.split(' ');
        if (words.size() < 6) return;
        columns.cMs.append(words.at(2));
        columns.segments.append(words.at(5));
    } else if (StartsWith(piece, "Search for")) {
        page.ownerName = OwnerName(piece);
    } else if (StartsWith(piece, "additionalInfoCol")) {
        if (StartsWith(previous, "Shared DNA:"))
            columns.hints.append("No");
        else if (StartsWith(previous, "Common ancestor") && !columns.hints.isEmpty())
            columns.hints.last() = "Yes";
    }
}

// A match linked several times in a row counts once.
void CollapseRepeatedKeys(QStringList& keys) {
    for (qsizetype i = keys.size() - 1; i >= 1; --i)
        if (isSame(keys.at(i), keys.at(i - 1))) keys.removeAt(i);
}

}  // namespace

std::optional<SharedMatchesPage> ReadSharedMatchesPage(const QString& html, const QString& domain) {
    const QStringList pieces = QString(html).remove('>').split('"');
    if (pieces.size() < 2) return std::nullopt;
    SharedMatchesPage page;
    // Only the clipboard's own header names the page's address; markup before
    // the first quote is no address.
    const QStringList header = pieces.first().split('/');
    if (html.startsWith("Version:") && header.size() >= 4)
        page.ownerKey = header.at(header.size() - 2).toUpper();
    const QString matchLink = domain + "/discoveryui-matches";
    Columns columns;
    for (qsizetype j = 1; j < pieces.size(); ++j)
        ReadPiece(pieces.at(j), pieces.at(j - 1), matchLink, columns, page);
    CollapseRepeatedKeys(columns.keys);
    const qsizetype count = columns.keys.size();
    page.fits = columns.names.size() == count && columns.cMs.size() == count &&
                columns.segments.size() == count && columns.hints.size() == count;
    if (!page.fits) return page;
    for (qsizetype i = 0; i < count; ++i)
        page.matches.append({columns.names.at(i), columns.keys.at(i), columns.cMs.at(i),
                             columns.segments.at(i), columns.hints.at(i)});
    return page;
}
