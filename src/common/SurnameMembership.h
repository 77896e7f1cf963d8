#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Whether a surname belongs to a set of surnames, a variant counting as its
// standard surname. A profile id below 0 means that no profile is chosen.
namespace Globals {
// True when the profile's ProfileSurnames rows hold the title-cased surname.
bool isProfileSurname(const QString& surname, qint64 profileId);
// True when the surname's standard surname is one of the profile's surnames.
bool isSurnameFound(const QString& surname, qint64 profileId);
// The same rule over a set of surnames the caller has read: isHeld answers
// for one title-cased surname.
bool isSurnameFound(const QString& surname, const std::function<bool(const QString&)>& isHeld);
// True when the surname, or its dictionary value, is one of the group surnames.
bool isGroupSurnameFound(const QString& surname, const QStringList& groupSurnames);
}  // namespace Globals
