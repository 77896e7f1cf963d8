#pragma once

#include <QStringList>
#include <optional>

// Each profile's surname list (ProfileSurnames): the standard surnames of its
// tree, each once; every surname of the tree is recorded in the Surnames table
// as a spelling of its standard surname.
namespace ProfileSurnames {

// The surnames of the profile's tree, title-cased, split at ",", sorted and
// each once (letter case ignored); none when the tree has no row or cannot be
// read (reported).
std::optional<QStringList> TreeSurnames(qint64 profileId);
// Replaces the profile's list by the standard surnames of the surnames and adds
// each cleaned surname to its standard surname's spellings in Surnames, in one
// transaction; empty standard surnames and "lnu", "unknown" and "private" are
// skipped. A database error is reported and leaves both tables as they were
// (false). The in-memory surname dictionary is not reloaded here.
bool UpdateProfileSurnames(qint64 profileId, const QStringList& surnames);

}  // namespace ProfileSurnames
