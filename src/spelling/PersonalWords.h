#pragma once

#include <QSet>
#include <QString>

// The user's own word list: a UTF-8 file, one word a line, readable by the
// owner only. Lines that are not words (invalid UTF-8, NUL bytes, over-long)
// are left as they are in the file but not used.
class PersonalWords {
  public:
    PersonalWords() = default;
    explicit PersonalWords(const QString& path);

    QString Path() const { return m_path; }
    bool Contains(const QString& word) const;
    // Appends the word to the file as it is on disk now; false when the file
    // cannot be written (the word is then kept for this session only).
    bool Add(const QString& word);

    // Whether a word can be kept in the list at all.
    static bool IsKeepable(const QString& word);

  private:
    QString m_path;
    QSet<QString> m_words;
};
