#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

class QTextDocument;

// Where a styled document is kept: a report in Narratives under its couple's
// group name (case ignored), a working document in WorkingDocuments under a
// profile and an ancestor's number. Each operation takes the first row of its
// key, the one with the lowest Id, and leaves any others alone.
class NarrativeStore {
  public:
    enum class Saved { Stored, Refused, Failed };

    static NarrativeStore WorkingDocument(qint64 profileId, qint64 seq);
    static NarrativeStore Report(const QString& groupName);

    // Replaces the document by the stored one, its alignment record applied;
    // false when nothing is stored or the read failed (reported), the document
    // then empty. An older report stored as plain text is rebuilt line by line.
    bool Load(QTextDocument& document) const;
    // Stores the document as RTF with its alignment record, updating the first
    // row or inserting one; the ancestor's name is written only by an insert.
    // A report without paragraphs is refused; a failure is reported and
    // changes nothing.
    Saved Save(QTextDocument& document, const QString& ancestorName = {}) const;
    // Deletes the first row; false after a failure, which is reported.
    bool Delete() const;
    // True while a row of the key is stored; false too after a failed read.
    bool Exists() const;

  private:
    NarrativeStore() = default;
    QString Context(const char* operation) const;
    QString FirstRowQuery(const QString& columns) const;
    QVariantList Key() const;
    // The first row's Id; throws on a failure.
    std::optional<qint64> FirstId() const;

    bool m_isReport = false;
    QString m_groupName;
    qint64 m_profileId = -1;
    qint64 m_seq = -1;
};
