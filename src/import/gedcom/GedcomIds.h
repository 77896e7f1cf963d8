#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <optional>

// The cross-reference ids of one kind (persons or families) of one GEDCOM
// file and the numbers they are staged under. An id is any text between the
// "@" signs, letter case and blanks ignored. Each id keeps the number it
// holds ("@I12@" 12, "@PERSON7@" 7) when no other id of the file holds the
// same number; every other id ("@FATHER@", "@I1@" beside "@I01@") takes the
// next number above all the kept ones, in the order the ids were met.
class GedcomIds {
  public:
    // The place of the id in the table, added when new.
    int Add(QStringView id);
    // A place for a record without an id.
    int AddUnnamed();

    int Count() const { return int(m_ids.size()); }
    // The id as the file wrote it, with its "@" signs.
    QString Text(int place) const { return "@" + m_ids[place] + "@"; }
    // The number the id holds: letters, then at most 15 digits to its end.
    static std::optional<qint64> HeldNumber(QStringView id);
    // The number the id at the place holds, if any.
    std::optional<qint64> HeldNumberAt(int place) const;
    // The staged number of every place.
    QVector<qint64> Numbers() const;

  private:
    QHash<QString, int> m_places;
    QStringList m_ids;
};
