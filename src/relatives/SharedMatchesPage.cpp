#include "relatives/SharedMatchesPage.h"

#include <QStringList>
#include <cstring>

#include "common/TextHelpers.h"

namespace {

using namespace Qt::Literals::StringLiterals;

// The pieces are the stretches between double quotes with every '>' left out;
// the walk keeps them as views of the page and tests them without copying.
using Piece = QStringView;

// The lists that the walk fills, in page order.
struct Columns {
    QStringList names, keys, cMs, segments, hints;
};

bool isSame(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool isSameLetter(QChar a, QChar b) {
    if (a.unicode() < 128 && b.unicode() < 128) return AsciiLower(a.unicode()) == AsciiLower(b.unicode());
    return a.toCaseFolded() == b.toCaseFolded();
}

// True when the piece, read without its '>', begins with the prefix, ignoring case.
template <typename Prefix>
bool BeginsWith(Piece piece, const Prefix& prefix) {
    qsizetype at = 0;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        while (at < piece.size() && piece[at] == u'>') ++at;
        if (at == piece.size() || !isSameLetter(piece[at], QChar(prefix[i]))) return false;
        ++at;
    }
    return true;
}

// The first letter that the piece shows, folded; 0 for none.
char16_t FirstLetter(Piece piece) {
    for (const QChar c : piece) {
        if (c == u'>') continue;
        return c.unicode() < 128 ? AsciiLower(c.unicode()) : c.toCaseFolded().unicode();
    }
    return 0;
}

// The next double quote at or after from; -1 for none. memchr finds the
// quote's byte in whichever half of a UTF-16 unit it lies; the same byte in
// another character is passed over.
qsizetype NextQuote(QStringView text, qsizetype from) {
    const char* const bytes = reinterpret_cast<const char*>(text.utf16());
    const char* const end = bytes + text.size() * sizeof(char16_t);
    for (const char* at = bytes + from * sizeof(char16_t); at < end;) {
        const char* hit = static_cast<const char*>(std::memchr(at, '"', end - at));
        if (!hit) return -1;
        const qsizetype index = (hit - bytes) / qsizetype(sizeof(char16_t));
        if (text[index] == u'"') return index;
        at = hit + 1;
    }
    return -1;
}

QString Text(Piece piece) {
    QString text = piece.toString();
    return text.remove(u'>');
}

QString OwnerName(const QString& piece) {
    QString name = Globals::RemoveFirst(piece, "Search for ");
    const int in = name.indexOf(" in ", 0, Qt::CaseInsensitive);
    if (in > 0) name.truncate(in);
    return name;
}

void ReadSharedDNA(const QString& piece, Columns& columns) {
    const QList<QStringView> words = QStringView(piece).split(u' ');
    if (words.size() < 6) return;
    columns.cMs.append(words.at(2).toString());
    columns.segments.append(words.at(5).toString());
}

void ReadName(Piece previous, Columns& columns) {
    if (!BeginsWith(previous, "Managed"_L1))
        columns.names.append(Text(previous).section('<', 0, 0));
}

// Each text that is read begins with its own letter, so the piece's first
// letter leaves at most two to compare: most of a page is markup that begins
// otherwise.
void ReadPiece(Piece piece, Piece previous, const QString& matchLink, char16_t linkLetter,
               Columns& columns, SharedMatchesPage& page) {
    const char16_t first = FirstLetter(piece);
    if (first == linkLetter && BeginsWith(piece, matchLink)) {
        const QString link = Text(piece);
        const QString key = link.mid(link.lastIndexOf('/') + 1);
        if (!isSame(key, "discoveryui-matches")) columns.keys.append(key);
        return;
    }
    switch (first) {
        case u'r':
            if (BeginsWith(piece, "relationshipCol"_L1)) ReadName(previous, columns);
            break;
        case u'u':
            if (BeginsWith(piece, "userCardSubTitle managedText"_L1)) ReadName(previous, columns);
            break;
        case u's':
            if (BeginsWith(piece, "Shared DNA:"_L1))
                ReadSharedDNA(Text(piece), columns);
            else if (BeginsWith(piece, "Search for"_L1))
                page.ownerName = OwnerName(Text(piece));
            break;
        case u'a':
            if (!BeginsWith(piece, "additionalInfoCol"_L1)) break;
            if (BeginsWith(previous, "Shared DNA:"_L1))
                columns.hints.append("No");
            else if (BeginsWith(previous, "Common ancestor"_L1) && !columns.hints.isEmpty())
                columns.hints.last() = "Yes";
            break;
        default:
            break;
    }
}

// A match linked several times in a row counts once.
void CollapseRepeatedKeys(QStringList& keys) {
    QStringList kept;
    kept.reserve(keys.size());
    for (const QString& key : keys)
        if (kept.isEmpty() || !isSame(key, kept.last())) kept.append(key);
    keys.swap(kept);
}

}  // namespace

std::optional<SharedMatchesPage> ReadSharedMatchesPage(const QString& html, const QString& domain) {
    const qsizetype firstQuote = html.indexOf(u'"');
    if (firstQuote < 0) return std::nullopt;
    SharedMatchesPage page;
    // Only the clipboard's own header names the page's address; markup before
    // the first quote is no address.
    const QStringList header = Text(QStringView(html).left(firstQuote)).split('/');
    if (html.startsWith("Version:") && header.size() >= 4)
        page.ownerKey = header.at(header.size() - 2).toUpper();
    const QString matchLink = domain + "/discoveryui-matches";
    const char16_t linkLetter = FirstLetter(matchLink);
    Columns columns;
    Piece previous = QStringView(html).left(firstQuote);
    for (qsizetype start = firstQuote + 1;;) {
        const qsizetype end = NextQuote(html, start);
        const Piece piece = QStringView(html).mid(start, (end < 0 ? html.size() : end) - start);
        ReadPiece(piece, previous, matchLink, linkLetter, columns, page);
        if (end < 0) break;
        previous = piece;
        start = end + 1;
    }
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
