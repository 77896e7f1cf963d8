/*
 * Judges a word by asking the ignored words, the user's list and the dictionary in that order, and
 * remembers each verdict. Verdicts are stored under the word as typed, while the lookups use the
 * form with plain apostrophes. Whatever changes the set of right words must also empty the stored
 * verdicts: Accept does so before it signals, and UseWordList when the list's path changes.
 */
#include "spelling/SpellChecker.h"

#include <QDir>
#include <QLocale>

#include "app/App.h"
#include "spelling/SpellWords.h"

namespace {

// Enough for the distinct words of a long document; past it the answers are
// forgotten and asked again.
constexpr int kMostKnownWords = 200000;

}  // namespace

SpellChecker::SpellChecker(std::unique_ptr<SpellDictionary> dictionary,
                           const QString& wordListPath)
    : m_dictionary(std::move(dictionary)), m_personal(wordListPath) {}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::WordListPath() {
    return QDir(App::DataFolderPath()).filePath("TSKWords.txt");
}

SpellChecker& SpellChecker::Shared() {
    static SpellChecker shared(
        SpellDictionary::Find(SpellDictionary::SystemFolders(), QLocale::system().name()),
        WordListPath());
    // The data folder follows the user's home folder.
    shared.UseWordList(WordListPath());
    return shared;
}

void SpellChecker::UseWordList(const QString& path) {
    // Shared calls this on every use, so an unchanged path must return early: going on would read
    // the file again and forget the ignored words each time.
    if (path == m_personal.Path()) return;
    m_personal = PersonalWords(path);
    m_ignored.clear();
    m_known.clear();
}

bool SpellChecker::IsRight(const QString& word) const {
    if (!m_dictionary || word.size() > SpellWords::kLongestWord) return true;
    const auto known = m_known.constFind(word);
    if (known != m_known.cend()) return *known;
    const QString plain = SpellWords::ForDictionary(word);
    const bool right =
        m_ignored.contains(plain) || m_personal.Contains(plain) || m_dictionary->IsRight(plain);
    // Emptied whole before the insertion, so the hash never holds more than 200000 words.
    if (m_known.size() >= kMostKnownWords) m_known.clear();
    m_known.insert(word, right);
    return right;
}

QStringList SpellChecker::Suggestions(const QString& word) const {
    if (!m_dictionary || word.size() > SpellWords::kLongestWord) return {};
    return m_dictionary->Suggestions(SpellWords::ForDictionary(word), kMostSuggestions);
}

bool SpellChecker::AddToDictionary(const QString& word) {
    const QString plain = SpellWords::ForDictionary(word);
    if (!PersonalWords::IsKeepable(plain)) return false;
    const bool kept = m_personal.Add(plain);
    if (!kept) m_ignored.insert(plain);
    Accept(word);
    return kept;
}

void SpellChecker::IgnoreAll(const QString& word) {
    const QString plain = SpellWords::ForDictionary(word);
    if (!PersonalWords::IsKeepable(plain)) return;
    m_ignored.insert(plain);
    Accept(word);
}

void SpellChecker::Accept(const QString& word) {
    // Must come before the signal: the highlighters answer it by calling IsRight again and would
    // get the old verdict. All verdicts go, as a word kept in small letters also makes its
    // capitalised form right.
    m_known.clear();
    emit WordAccepted(word);
}
