#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

class Database;
class Statement;

// The stored persons behind the pedigree chart's boxes: one query per rooting
// reads the rows of the chart's numbers, and the details panel writes one
// person of a relative's tree. Database errors are thrown.
class PedigreePersons {
  public:
    static constexpr int kBoxes = 31;
    using Numbers = std::array<qint64, kBoxes>;

    // One person as stored; the years of a relative's tree as texts, empty
    // below 1, the dates of a profile's tree as stored.
    struct Person {
        qint64 Id = -1;
        qint64 Sequence = 0;
        QString Name;
        QString Surname;  // relative's tree only
        QString Born;
        QString BirthPlace;
        QString Died;
        QString DeathPlace;
    };

    // The details a Save writes; the years as typed.
    struct Details {
        QString GivenName;
        QString Surname;
        QString Birth;
        QString BirthPlace;
        QString Death;
        QString DeathPlace;

        bool operator==(const Details&) const = default;
    };

    // relativeTree: the Ahnentafel rows of a relative; else the
    // ProfileAhnentafel rows of a profile.
    PedigreePersons(Database& db, bool relativeTree);
    ~PedigreePersons();

    // The query of one rooting, its owner and numbers bound in that order.
    static QString Query(bool relativeTree);
    // Reads the stored persons of the numbers of the owner's tree.
    void Read(qint64 ownerId, const Numbers& numbers);
    const Person* ById(qint64 id) const;
    // The first stored person of the number, by Id.
    const Person* BySequence(qint64 seq) const;

    // The first stored row of the relative's person of that number.
    static std::optional<Person> FirstStored(Database& db, qint64 relativeId, qint64 seq);
    // The name the panel's fields give: the trimmed given names, one blank,
    // the trimmed surname.
    static QString FullName(const Details& details);
    // Changes the stored row: its name only when given, the rest as typed.
    static void Update(Database& db, qint64 id, const std::optional<QString>& name,
                       const Details& details);
    // Adds the person to the relative's tree, with its standard surname.
    static qint64 Add(Database& db, qint64 relativeId, qint64 seq, const Details& details);

  private:
    Database& m_db;
    const bool m_relativeTree;
    std::unique_ptr<Statement> m_query;
    QVector<Person> m_persons;
};
