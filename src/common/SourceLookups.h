#pragma once

#include <QString>
#include <QVector>

#include "records/Providers.h"
#include "records/Sources.h"

// Source codes and names, translated through App::SourceList, and the readers
// of the Sources and Providers tables. The readers never change a table; the
// clean-up of rows that repeat a name is a step of its own.
namespace Globals {

// The Name (or, with isShort, the ShortName as stored) of the first source with
// that code; the empty text when none has it.
QString ToMatchSource(qint64 sourceCode, bool isShort);
// The code of the first source whose Name equals the name, letter case
// ignored; -1 when none does.
qint64 ToMatchSourceCode(const QString& name);
// True when the relative holds a match key at that source.
bool IsSource(qint64 relativeId, qint64 sourceCode);
// One record per source name, in the database's name order. A row that repeats
// the name listed before it (letter case ignored; the first name is compared
// with the empty text) is left out, and so is a row with a negative code.
QVector<Sources> GetSources();
// One record per provider name, in name order, repeats left out as above.
QVector<Providers> GetProviders();
// Deletes the Sources rows that GetSources leaves out as repeats, in one
// transaction. Rows of other tables that name a deleted row's code move to the
// code of the row it repeats, so no record loses its source; a repeat that no
// other row can take over for is kept while records use its code.
void RemoveDuplicateSources();
// Deletes the Providers rows that GetProviders leaves out as repeats.
void RemoveDuplicateProviders();

}  // namespace Globals
