#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>

// The keys that one import file holds for two different people: a name used
// as the key (as some match lists do) can stand for two matches, whose lines
// then go to one relative. Each such key is logged once, with the word
// kWord, so that the log names it and the summary counts it.
class RepeatedKeys {
  public:
    static const QString kWord;

    // A record of key with its values, read from the line of that number: the
    // key is logged the first time that it comes again with other values.
    // Only the number of each key's first line is kept, not its text, which
    // valuesOf gives again by the number when the key comes again.
    void Note(const QString& key, const QString& values, qsizetype line,
              const std::function<QString(qsizetype)>& valuesOf);
    // Room for the first lines of that many keys, made once instead of as they come.
    void Reserve(qsizetype keys) { m_firstLines.reserve(keys); }
    // A segment's values: the same values are the same texts of them.
    struct SegmentValues {
        double start = 0;
        double end = 0;
        double cMs = 0;
        qint64 snps = 0;
        bool operator==(const SegmentValues&) const = default;
        // "start end cMs SNPs", each number as QString::arg writes it.
        QString Text() const;
    };
    // A segment of key on chromosome chr, the segments of each key coming in
    // the order of their starts: the key is logged the first time that a
    // segment overlaps an earlier one with other values, which one person's
    // segments in one file never do.
    void NoteSegment(const QString& key, qint64 chr, const SegmentValues& values);

  private:
    void Report(const QString& key);
    // The key's chromosome as one number: the key's number beside the chromosome.
    qint64 ReachOf(const QString& key, qint64 chr);

    // The last segment's numbers, not its text: a file's every key and
    // chromosome has one.
    struct Reach {
        double end = 0;
        SegmentValues last;
    };
    QHash<QString, qsizetype> m_firstLines;
    QHash<QString, qint64> m_keyNumbers;
    QHash<qint64, Reach> m_reaches;  // by ReachOf, but for the current one
    // The lines of a key follow each other: its number and the reach of its
    // last chromosome are kept here, so that its next line looks nothing up.
    QString m_lastKey;
    qint64 m_lastNumber = -1;
    qint64 m_currentPlace = -1;
    Reach m_current;
    QSet<QString> m_reported;
};
