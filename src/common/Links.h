#pragma once

#include <QString>
#include <optional>

#include "db/RowSet.h"

// A relative's web addresses in RelativeLinks: one family-tree link per source
// (Type_URL "Tree", ProfileId -1) and one DNA-profile link per profile and
// source (Type_URL "Profile"). Addresses are kept as text; nothing here opens
// them. Database errors are reported under each function's name.
namespace Globals {

// Tree links for the profile Id -1, else that profile's links; a source code of
// 0 or more keeps that source only.
std::optional<RowSet> ToRelativeLinks(qint64 relativeId, qint64 profileId, qint64 sourceCode);
// Stores the tree link of a source: an address is added when there is none and,
// with replace, merged into the stored one by UpdateValueIfEmpty; the empty
// text with replace removes the stored link; white space alone changes nothing.
// An address given under "23andMe" goes to the source it names (ancestry 5,
// MyHeritage 6, any other http address 0).
void SaveFTLink(qint64 relativeId, qint64 sourceCode, const QString& url, bool replace);
// Stores the profile link of a profile and source: with remove the stored link
// goes; otherwise it takes the text (even empty), or a non-empty text is added.
void UpdateProfileLink(qint64 relativeId, qint64 profileId, qint64 sourceCode, const QString& url,
                       bool remove);
// How a tree link meets a stored one of its source: AddOnly keeps the stored
// link; ByReplaceOption is SaveFTLink's replace (the ReplaceData option
// decides, the empty text removes); UserEdit stores the user's text over it,
// and a blank text changes nothing.
enum class TreeLinkMode { AddOnly, ByReplaceOption, UserEdit };

// SaveFTLink and UpdateProfileLink for a caller that writes more in one
// transaction: a database error passes to it.
void StoreTreeLink(qint64 relativeId, qint64 sourceCode, const QString& url, TreeLinkMode mode);
void StoreProfileLink(qint64 relativeId, qint64 profileId, qint64 sourceCode, const QString& url,
                      bool remove);
// StoreProfileLink for a relative known to have no profile link yet.
void AddProfileLink(qint64 relativeId, qint64 profileId, qint64 sourceCode, const QString& url);
// Moves the addresses of the relative's old address columns into links, once:
// the relative is then marked with ConvertedLinks and the columns are emptied,
// all in one transaction. An Other_Link_URL waits until a profile is current.
void ConvertURLs(qint64 relativeId);
// The same for every relative not yet converted, as set statements in one
// transaction; run when a database opens.
void ConvertAllURLs();
// The same as ConvertURLs within the caller's transaction; a database error
// passes to it.
void StoreConvertedURLs(qint64 relativeId);

}  // namespace Globals
