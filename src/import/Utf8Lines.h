#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <iterator>
#include <vector>

// Import lines held as UTF-8 in blocks of a few pages, about a third of
// their size as separate UTF-16 texts; a line becomes a QString again when it
// is read. The lines lie in the blocks in their order.
class Utf8Lines {
  public:
    Utf8Lines() = default;
    // The lines of a list (a pasted page, a test's lines); not explicit, so
    // that a list stands where lines are taken.
    Utf8Lines(const QStringList& lines);

    void Append(QStringView line);
    // A line given as its UTF-8, which must be valid.
    void AppendUtf8(QByteArrayView line) { Append(line.data(), line.size()); }

    qsizetype size() const { return qsizetype(m_places.size()); }
    bool isEmpty() const { return m_places.empty(); }
    QString at(qsizetype index) const;
    // The same text as at(index), written over text: a reader that takes the
    // lines one by one into one text makes no new text for each.
    void ReadInto(qsizetype index, QString& text) const;
    // The UTF-8 of a line, valid until the lines change.
    QByteArrayView BytesAt(qsizetype index) const;
    // UTF-8 bytes decoded as a line is read, written over text.
    static void DecodeInto(QByteArrayView bytes, QString& text);
    // Takes the first line out; the list must not be empty.
    QString TakeFirst();
    void clear() { *this = {}; }
    // Puts the lines in that order: the line at order[i] goes to i.
    void Reorder(const std::vector<qint32>& order);
    // Lets the blocks go that hold only lines before index, for a reader that
    // reads each line once in order: those lines cannot be read again.
    void LetGoBefore(qsizetype index);

    // Reads the lines in their order, each as a new QString.
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QString;

        const_iterator(const Utf8Lines& lines, qsizetype index) : m_lines(&lines), m_index(index) {}
        QString operator*() const { return m_lines->at(m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

      private:
        const Utf8Lines* m_lines;
        qsizetype m_index;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

  private:
    struct Place {
        qint32 block = 0;
        qint32 offset = 0;
        qint32 size = 0;
    };

    void Append(const char* bytes, qsizetype size);
    // Room for most bytes at the end of the last block, and the line that
    // took size of them.
    char* Room(qsizetype most);
    void Filled(const char* start, qsizetype size);

    std::vector<QByteArray> m_blocks;
    std::vector<Place> m_places;
    qsizetype m_blocksLetGo = 0;
};
