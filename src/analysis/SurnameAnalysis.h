#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The standard surnames in the trees of a set of relatives and the ancestors
// who bear one. Surnames compare trimmed and case-blind through
// Globals::CaseFold (Key), the same rule for counting and for choosing.
class SurnameAnalysis {
  public:
    // One standard surname per tree row, with the relative whose tree holds it.
    struct Collected {
        QStringList surnames;
        QVector<qint64> relativeIds;
    };
    // One ancestor bearing a surname.
    struct Ancestor {
        qint64 id = -1;
        qint64 relativeId = -1;
        QString name;
        qint64 birthYear = 0;
        QString birthPlace;
        qint64 deathYear = 0;
        QString deathPlace;
        QString group;
    };

    // The form in which two surnames compare.
    static QString Key(const QString& surname);

    // The standard surnames of the relatives' trees, read in one query: one
    // entry per row, in the order of the Ids and then of the stored rows (an
    // Id given twice is collected twice), then sorted by surname. A row with
    // an empty name is passed over and kept. A named row without a standard
    // surname first gets that of its Surname (Globals::ToStdSurname), all of
    // them written in one transaction; a row whose Surname gives none stays
    // out. After a database error, which is reported, nothing is collected
    // and every row is as it was.
    static std::optional<Collected> Collect(const QVector<qint64>& relativeIds);

    // The functions below take the entries sorted as Collect sorts them.

    // The distinct surnames, trimmed and sorted ignoring case, each once
    // (Globals::ToSortedList).
    static QStringList AllSurnames(const QStringList& surnames);
    // The distinct surnames that two different relatives carry.
    static QStringList CommonSurnames(const QStringList& surnames,
                                      const QVector<qint64>& relativeIds);
    // The distinct surnames of the profile's own surnames (ProfileSurnames),
    // each looked up in title case as stored; read in one query.
    static QStringList ProfileSurnames(const QStringList& surnames, qint64 profileId);

    // The ancestors bearing the surname in the trees of the relatives whose
    // entries carry it, by row Id; read in one query. None after a database
    // error, which is reported.
    static std::optional<QVector<Ancestor>> AncestorsOf(const QString& surname,
                                                        const QStringList& surnames,
                                                        const QVector<qint64>& relativeIds);
};
