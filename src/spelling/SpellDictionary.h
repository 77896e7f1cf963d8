#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

class Hunspell;

// One Hunspell dictionary (a .aff and .dic pair) and the conversion of words
// to and from the dictionary's own encoding.
class SpellDictionary {
  public:
    ~SpellDictionary();

    // The dictionary of the language ("de_DE") from the first folder that holds
    // it, else one of the same language ("de_AT"), else en_US; none when no
    // folder has a readable pair.
    static std::unique_ptr<SpellDictionary> Find(const QStringList& folders,
                                                 const QString& language);
    // The pair at these paths; none when either cannot be read.
    static std::unique_ptr<SpellDictionary> Load(const QString& affPath, const QString& dicPath);

    // The system's dictionary folders, DICPATH's first.
    static QStringList SystemFolders();

    QString Language() const { return m_language; }
    // A word that the dictionary's encoding cannot hold counts as right: it
    // cannot be judged.
    bool IsRight(const QString& word) const;
    QStringList Suggestions(const QString& word, int most) const;

  private:
    SpellDictionary(std::unique_ptr<Hunspell> hunspell, const QString& language);
    std::optional<std::string> Encoded(const QString& word) const;
    QString Decoded(const std::string& word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    QByteArray m_encoding;
    bool m_utf8 = true;
};
