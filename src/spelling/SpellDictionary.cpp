/*
 * Finds a Hunspell dictionary on disk, opens it and carries words between Qt's strings and the
 * dictionary's encoding. Find lists names by preference and offers each to Load, which gives
 * nothing for an unreadable pair, so the search moves on. After that a word passes through Encoded
 * before Hunspell sees it, and suggestions return through Decoded. A UTF-8 dictionary needs no
 * iconv; for others a converter is opened and closed for each conversion.
 */
#include "spelling/SpellDictionary.h"

#include <hunspell.hxx>
#include <iconv.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Reads a byte as well as opening the file, so an empty file counts as unreadable.
bool Readable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !file.read(1).isEmpty();
}

// Hunspell's names that iconv spells differently.
QByteArray IconvName(const QByteArray& encoding) {
    if (encoding.compare("microsoft-cp1251", Qt::CaseInsensitive) == 0) return "CP1251";
    if (encoding.compare("ISCII-DEVANAGARI", Qt::CaseInsensitive) == 0) return "ISCII";
    return encoding;
}

// Converts the whole of bytes, or gives nothing when a character has no form
// in the target or the conversion is unknown.
std::optional<std::string> Convert(const QByteArray& from, const QByteArray& to,
                                   const QByteArray& bytes) {
    const iconv_t converter = iconv_open(to.constData(), from.constData());
    if (converter == iconv_t(-1)) return std::nullopt;
    // iconv is called once, so the room must suffice from the start; output that does not fit
    // makes it fail and the function gives nothing. Five bytes in get 24 bytes of room; if six are
    // used, outLeft is 18 and the final resize cuts the string to 6.
    std::string out(size_t(bytes.size()) * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* outAt = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    if (result == size_t(-1) || inLeft != 0) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

SpellDictionary::SpellDictionary(std::unique_ptr<Hunspell> hunspell, const QString& language)
    : m_hunspell(std::move(hunspell)), m_language(language) {
    // An empty encoding is treated as UTF-8, and the name is compared without regard to case.
    m_encoding = QByteArray::fromStdString(m_hunspell->get_dict_encoding()).trimmed();
    m_utf8 = m_encoding.isEmpty() || m_encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
}

// Defined here because the header only declares Hunspell, and unique_ptr cannot delete an
// incomplete type.
SpellDictionary::~SpellDictionary() = default;

std::unique_ptr<SpellDictionary> SpellDictionary::Load(const QString& affPath,
                                                       const QString& dicPath) {
    // Hunspell's constructor returns no error for a file it cannot open, so both files are tried
    // first.
    if (!Readable(affPath) || !Readable(dicPath)) return nullptr;
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                               QFile::encodeName(dicPath).constData());
    return std::unique_ptr<SpellDictionary>(
        new SpellDictionary(std::move(hunspell), QFileInfo(affPath).completeBaseName()));
}

std::unique_ptr<SpellDictionary> SpellDictionary::Find(const QStringList& folders,
                                                       const QString& language) {
    // "de_DE" gives "de_", so de_AT.aff is found as a stand-by, while a file named plain de.aff is
    // not.
    const QString prefix = language.section('_', 0, 0) + '_';
    QStringList wanted = {language};
    for (const QString& folder : folders) {
        const QStringList affs = QDir(folder).entryList({prefix + "*.aff"}, QDir::Files, QDir::Name);
        for (const QString& aff : affs) wanted.append(QFileInfo(aff).completeBaseName());
    }
    wanted.append("en_US");
    wanted.removeDuplicates();
    for (const QString& name : wanted) {
        // Names are the outer loop, so a better name in a later folder beats a lesser one in an
        // earlier folder: with de_AT in the first and de_DE in the second, "de_DE" takes the
        // second.
        for (const QString& folder : folders) {
            const QDir dir(folder);
            if (auto dictionary = Load(dir.filePath(name + ".aff"), dir.filePath(name + ".dic")))
                return dictionary;
        }
    }
    return nullptr;
}

QStringList SpellDictionary::SystemFolders() {
    QStringList folders = QString::fromLocal8Bit(qgetenv("DICPATH")).split(':', Qt::SkipEmptyParts);
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "hunspell",
                                         QStandardPaths::LocateDirectory);
    folders += {"/usr/share/hunspell", "/usr/local/share/hunspell", "/usr/share/myspell",
                "/usr/share/myspell/dicts"};
    // The standard data folders often include /usr/share/hunspell, which is also named above; the
    // first mention keeps its place.
    folders.removeDuplicates();
    return folders;
}

std::optional<std::string> SpellDictionary::Encoded(const QString& word) const {
    if (m_utf8) return word.toStdString();
    return Convert("UTF-8", IconvName(m_encoding), word.toUtf8());
}

QString SpellDictionary::Decoded(const std::string& word) const {
    if (m_utf8) return QString::fromStdString(word);
    const auto utf8 = Convert(IconvName(m_encoding), "UTF-8", QByteArray::fromStdString(word));
    return utf8 ? QString::fromStdString(*utf8) : QString();
}

bool SpellDictionary::IsRight(const QString& word) const {
    const auto encoded = Encoded(word);
    return !encoded || m_hunspell->spell(*encoded);
}

QStringList SpellDictionary::Suggestions(const QString& word, int most) const {
    const auto encoded = Encoded(word);
    if (!encoded) return {};
    QStringList suggestions;
    for (const std::string& suggestion : m_hunspell->suggest(*encoded)) {
        const QString decoded = Decoded(suggestion);
        // A suggestion that cannot be decoded comes back empty and is skipped, as is a repeat, so
        // neither uses up one of the places.
        if (!decoded.isEmpty() && !suggestions.contains(decoded)) suggestions.append(decoded);
        if (suggestions.size() == most) break;
    }
    return suggestions;
}
