#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

#include "spelling/PersonalWords.h"
#include "spelling/SpellDictionary.h"

// Answers whether a word is right and what it might be, from a dictionary
// and the user's own word list. Without a dictionary spell checking is off and
// every word is right.
class SpellChecker : public QObject {
    Q_OBJECT

  public:
    SpellChecker(std::unique_ptr<SpellDictionary> dictionary, const QString& wordListPath);
    ~SpellChecker() override;

    // The one checker of the program: the dictionary of the user's locale
    // from the system's folders, the word list in the data folder.
    static SpellChecker& Shared();
    static QString WordListPath();

    bool IsOn() const { return m_dictionary != nullptr; }
    QString WordListFile() const { return m_personal.Path(); }
    bool IsRight(const QString& word) const;
    QStringList Suggestions(const QString& word) const;
    // Keeps the word in the user's list; false when the list cannot be
    // written (the word is still right for this session).
    bool AddToDictionary(const QString& word);
    // The word is right until the program ends.
    void IgnoreAll(const QString& word);

    static constexpr int kMostSuggestions = 5;

  signals:
    // The word is now right wherever it occurs.
    void WordAccepted(const QString& word);

  private:
    void UseWordList(const QString& path);
    void Accept(const QString& word);

    std::unique_ptr<SpellDictionary> m_dictionary;
    PersonalWords m_personal;
    QSet<QString> m_ignored;
    mutable QHash<QString, bool> m_known;
};
