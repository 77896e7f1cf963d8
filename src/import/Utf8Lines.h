#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Import lines held as UTF-8 in blocks of a few pages, about a third of
// their size as separate UTF-16 texts; a line becomes a QString again when it
// is read.
class Utf8Lines {
  public:
    // Takes the lines, letting each go once it is copied when the list is
    // not shared.
    explicit Utf8Lines(QStringList lines);

    qsizetype size() const { return qsizetype(m_places.size()); }
    QString at(qsizetype index) const;
    // Puts the lines in that order: the line at order[i] goes to i.
    void Reorder(const std::vector<qint32>& order);

  private:
    struct Place {
        qint32 block = 0;
        qint32 offset = 0;
        qint32 size = 0;
    };
    void Append(const QByteArray& line);

    std::vector<QByteArray> m_blocks;
    std::vector<Place> m_places;
};
