#pragma once

#include <QString>

// How the pedigree chart splits a listed or stored name into given names and surname.
namespace PedigreeNames {
// A relative's tree keeps the whole name, given names first, and the surname
// apart: the given names are the name without the surname as its last whole
// word(s), compared case-blind; a name that does not end with it stays whole.
QString GivenName(const QString& name, const QString& surname);

struct ProfileName {
    QString surname;
    QString givenName;
};
// A profile's tree keeps "Surname, Given names": the surname is the text before
// the first comma, the given names the rest without commas ("Smith, John, Jr."
// gives Smith and "John Jr."). A name without a comma is all given names.
ProfileName SplitProfileName(const QString& name);
}  // namespace PedigreeNames
