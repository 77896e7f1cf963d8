#pragma once

#include <QString>
#include <QStringList>

#include "import/Utf8Lines.h"

// The rewriting of a segment import's lines that two data sources need before
// the line parser reads them; the template's data source and provider choose
// the rule.
namespace ProviderRewriting {

// 23andMe files of the providers 23andMe and DNAGedcom: the first " / " and
// " vs " become field separators and the first link prefix of each kind is
// taken out, leaving the bare ids. GedMatch, whatever the provider: from a
// "Comparing Kit" line on, every line starts with the two kits and their names,
// while exactly two kits have been named. Other sources keep their lines.
void RewriteLines(Utf8Lines& lines, const QString& dataSource, const QString& provider);

}  // namespace ProviderRewriting
