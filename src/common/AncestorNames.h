#pragma once

#include <QString>

// Names of people by ahnentafel number in the current profile's tree and in a
// relative's own tree, as stored.
namespace Globals {

// The Name of the current profile's person with that number; the empty text
// when the tree lacks it or no profile is current.
QString GetAncestorName(qint64 number);
// The same lookup under its second name.
QString ReturnAncestorName(qint64 number);
// The Name of the relative's person with that number; the empty text for none.
QString GetAhnentafelName(qint64 relativeId, qint64 number);
// True when the relative's tree holds its person number 1, the relative itself.
bool hasAhnentafel(qint64 relativeId);

}  // namespace Globals
