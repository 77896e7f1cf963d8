#pragma once

#include <QString>

// One person of a relative's own family tree with its ahnentafel number: the
// relative is 1, the father of n is 2n and the mother 2n+1.
class Ahnentafel {
  public:
    Ahnentafel() = default;
    // Stores the person in the relative's tree: the row of the relative and
    // number is overwritten, or a row is inserted. On the way Surname is
    // cleaned and Name formed from the given names ("Private" for none). Gives
    // the row's Id; 0 for a number below 1 (nothing stored); -1 after a
    // database error, whose word ("Database Error: " and the message) is left
    // in ErrMsg and shown while no import runs.
    qint64 AddtoDatabase(qint64 relativeId);
    // The same for a number that the relative's tree does not hold: a row is
    // inserted without looking for one to overwrite.
    qint64 InsertIntoDatabase(qint64 relativeId);
    // The values of a row as the writer stores them.
    struct StoredRow {
        QString Name;
        QString Surname;
        qint64 BirthYear = 0;
        QString BirthPlace;
        qint64 DeathYear = 0;
        QString DeathPlace;
    };
    // Cleans Surname and forms Name as the writer does, and gives the values it stores.
    StoredRow StoredValues();
    // "Surname, rest of the name b. born d. died", as the relative's ancestor list holds it.
    QString toAncestorString() const;

    qint64 Seq = -1;
    QString Surname;
    qint64 Died = 0;  // 0: no year
    QString BirthPlace;
    QString DeathPlace;
    qint64 Born = 0;         // 0: no year
    qint64 RelativeId = -1;  // the writer takes the relative from its argument
    QString ErrMsg;          // the import line's outcome word, kept for the import loop
    QString GivenName;       // forms Name when Name is empty
    QString Name;

  private:
    qint64 Store(qint64 relativeId, bool overwrite);
};
