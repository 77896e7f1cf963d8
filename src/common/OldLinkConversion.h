#pragma once

#include <QVariant>
#include <QtGlobal>
#include <optional>

// Moves the addresses of the old address columns (Relatives.Family_Tree_URL
// and Other_Link_URL, RelativeToProfile.Compare_23andMe_URL and
// Compare_Ancestry_URL) into RelativeLinks, once per relative, as set
// statements in one transaction:
// - the tree address becomes a tree link of the source its site names
//   (MyHeritage, Ancestry as "Archived", FTDNA, else "Combined") unless the
//   relative has a tree link of that source;
// - the other address becomes a profile link of the current profile
//   ("MyHeritage" or "Combined"), so a relative holding one waits while no
//   profile is current;
// - the compare addresses become profile links of their pair's profile
//   ("23andMe", "Archived");
// a profile link replaces a stored one of its profile and source. The columns
// are emptied and ConvertedLinks set. A database error is reported under
// "ConvertURLs" and leaves everything as it was.
namespace OldLinkConversion {

// One relative, or with nullopt every relative not yet converted.
void Run(std::optional<qint64> relativeId);
// The same within the caller's transaction; a database error passes to it.
void Store(std::optional<qint64> relativeId);
// True for a relative's ConvertedLinks value, as read from its row, that marks
// it converted for good (a number other than 0): Store would pass over it.
bool MarkedConverted(const QVariant& storedFlag);

}  // namespace OldLinkConversion
