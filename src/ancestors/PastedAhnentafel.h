#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "ancestors/ProfileTree.h"

// Ahnentafel text pasted or typed by the user: one person per line,
// "3. Mary Ann Jones born: 1852 Boston died: 1920 Boston", numbered from the
// pasted person 1. It is read into persons first and only then replaces a
// relative's tree or the profile's tree, or one person's ancestry in either.
namespace PastedAhnentafel {

// The highest number a pasted line may carry: fifteen generations.
constexpr qint64 kLargestPastedNumber = 32767;
// The highest number that a relative's tree stores.
constexpr qint64 kLargestRelativeNumber = 99999;

struct Person {
    qint64 number = 0;  // in the pasted tree
    QString name;       // title-cased
    QString surname;
    qint64 born = -1;  // -1: no year
    QString birthPlace;
    qint64 died = -1;
    QString deathPlace;
};

// The text as the lines are read from it: no carriage returns, quotes, "*",
// "/" or "?", single blanks, "USA" for the United States and "born:" and
// "died:" for the other markers.
QString Normalise(const QString& text);
// The person of one normalised line; none for a line without a number from 1
// to kLargestPastedNumber in its first word.
std::optional<Person> ReadLine(const QString& line);
// The persons of the normalised text, in line order.
QVector<Person> ReadPersons(const QString& normalisedText);
// The first person line of the normalised text whose name holds a digit: a
// date or place written without "born:" or "died:" before it, which the
// reader would take for the name and surname. None when every line fits.
std::optional<QString> FirstUnfitLine(const QString& normalisedText);
// An example line of the form that the reader takes.
inline const QString kExampleLine =
    QStringLiteral("3. Mary Ann Jones born: 1852 Boston died: 1920 Boston");

// The number that pasted number p (1 or more) takes when pasted person 1
// becomes startingSeq: startingSeq·2^g + p − 2^g with 2^g ≤ p < 2^(g+1);
// -1 when that does not fit in 64 bits.
qint64 RecalcSeq(qint64 p, qint64 startingSeq);

// The profile list row of a person at its target number.
TreeListRow ProfileRow(const Person& person, qint64 target);

// Replaces the relative's tree (startingSeq 1) or person startingSeq and all
// of that person's stored ancestors by the persons, in one transaction; of two
// persons with one number the later is kept. Gives the number of persons left
// out because their number would exceed kLargestRelativeNumber. A database
// error is thrown and changes nothing.
int StoreRelativeTree(qint64 relativeId, qint64 startingSeq, const QVector<Person>& persons);

// Replaces the profile's tree (startingSeq 1) or person startingSeq and all of
// that person's ancestors by the persons, in one transaction: in number order,
// a person is stored only when the person's child is, and every row's event
// summary is rewritten. "Is profile person Male?" is asked before it when
// number 1 is among them. False when no person could be stored (the user is
// told) or after a database error (reported); nothing changed then.
bool StoreProfileTree(qint64 profileId, qint64 startingSeq, const QVector<Person>& persons);

// The stored name of the profile's person with that number; none without one.
std::optional<QString> ProfilePersonName(qint64 profileId, qint64 seq);

// The lines of a family-tree page copied in a web browser (its list items,
// eight per person), in page order; none when the page cannot be read so.
std::optional<QStringList> TreePageLines(const QString& html);

}  // namespace PastedAhnentafel
