#include "db/CipherPages.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <mutex>
#include <optional>

namespace CipherPages {

namespace {

std::mutex sizesLock;
QHash<QString, int>& KnownSizes() {
    static QHash<QString, int> sizes;
    return sizes;
}

QString FileKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

std::optional<int> KnownSize(const QString& path) {
    std::lock_guard lock(sizesLock);
    const auto found = KnownSizes().constFind(FileKey(path));
    if (found == KnownSizes().constEnd()) return {};
    return *found;
}

// The page size in the header of a rollback journal left beside the file by
// a write that did not finish. The engine replays such a journal at the first
// read, and this engine version crashes when it replays it with larger pages
// than the journal's.
std::optional<int> JournalPageSize(const QString& path) {
    QFile journal(path + "-journal");
    if (!journal.open(QIODevice::ReadOnly)) return {};
    static const QByteArray kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const QByteArray header = journal.read(28);
    if (header.size() < 28 || !header.startsWith(kMagic)) return {};
    const quint32 size = qFromBigEndian<quint32>(header.constData() + 24);
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return {};
    return int(size);
}

}  // namespace

std::vector<int> SizesToTry(const QString& path) {
    if (const std::optional<int> journal = JournalPageSize(path)) return {*journal};
    std::vector<int> sizes;
    if (const std::optional<int> known = KnownSize(path)) sizes.push_back(*known);
    for (const int size : {kNewFiles, kOldFiles}) {
        if (sizes.empty() || sizes.front() != size) sizes.push_back(size);
    }
    return sizes;
}

void Note(const QString& path, int pageSize) {
    std::lock_guard lock(sizesLock);
    KnownSizes().insert(FileKey(path), pageSize);
}

void Carry(const QString& from, const QString& to) {
    if (const std::optional<int> known = KnownSize(from)) Note(to, *known);
}

}  // namespace CipherPages
