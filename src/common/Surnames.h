#pragma once

#include <QString>
#include <QStringList>

// Surnames and the user's surname dictionary (App::MySurnames, kept in the
// Surnames table): every spelling of a surname maps to one standard surname.
namespace Globals {
// The surname cleaned before any lookup: stray characters and the words "lnu",
// "unknown" and "private" removed, blanks collapsed, title-cased.
QString FixSurname(const QString& surname);
// The cleaned surname, replaced by its standard surname when the dictionary knows it.
QString ToStdSurname(const QString& surname);
// Adds a new name with its standard surname and saves the dictionary; a name
// already known keeps its standard surname.
void SaveMySurname(const QString& name, const QString& standardSurname);
// The same without saving, for a pass that saves the dictionary once at its
// end (App::SaveMySurnames); true when the pair was added.
bool LearnMySurname(const QString& name, const QString& standardSurname);
// The stored spellings of the surname's standard surname, sorted, each once.
QStringList ToAltSurnames(const QString& surname);
}  // namespace Globals
