#include "spelling/PersonalWords.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

#include "common/Files.h"
#include "spelling/SpellWords.h"

namespace {

// The file's bytes: empty for a missing file, none for one that cannot be read.
std::optional<QByteArray> ReadAll(const QString& path) {
    QFile file(path);
    if (!file.exists()) return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

PersonalWords::PersonalWords(const QString& path) : m_path(path) {
    // A save killed before its rename leaves a copy of the list beside it.
    Globals::RemoveStaleTemporaries(path);
    const QByteArray contents = ReadAll(path).value_or(QByteArray());
    for (QByteArray line : contents.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.contains('\0')) continue;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString word = decoder.decode(line);
        if (!decoder.hasError() && IsKeepable(word)) m_words.insert(word);
    }
}

bool PersonalWords::IsKeepable(const QString& word) {
    return !word.isEmpty() && word.size() <= SpellWords::kLongestWord &&
           !word.contains(QChar(0)) && word.trimmed() == word && !word.contains('\n') &&
           !word.contains('\r');
}

bool PersonalWords::Contains(const QString& word) const {
    if (m_words.contains(word)) return true;
    // A word kept in small letters is also right with a capital first letter.
    const QString lowered = word.left(1).toLower() + word.mid(1);
    return lowered != word && m_words.contains(lowered);
}

bool PersonalWords::Add(const QString& word) {
    if (!IsKeepable(word)) return false;
    m_words.insert(word);
    if (m_path.isEmpty()) return false;
    // A list that exists but cannot be read is never written over.
    std::optional<QByteArray> read = ReadAll(m_path);
    if (!read) return false;
    QByteArray contents = *read;
    if (!contents.isEmpty() && !contents.endsWith('\n')) contents += '\n';
    contents += word.toUtf8() + '\n';
    return Globals::WriteFileAtomically(m_path, contents);
}
