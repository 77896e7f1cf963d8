#pragma once

#include <QtGlobal>

namespace Globals {

// Deletes the profile with every row that carries its Id: its tree, ancestry
// segments, false positives, import history, DNA segments, keys, surnames,
// relative links, links to relatives, map segments and working documents.
// Relatives, their keys, trees and notes stay, the profile person's relative
// too. One transaction: after a database error (reported) nothing is deleted
// and the result is false.
bool DeleteProfile(qint64 profileId);

}  // namespace Globals
