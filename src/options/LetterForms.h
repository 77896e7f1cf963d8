#pragma once

#include <QString>

// The two forms of a letter template: as the user edits it, with line breaks,
// and as the Settings row keeps it, with "~" for each line break.
namespace LetterForms {

QString StoredForm(const QString& shown);
QString ShownForm(const QString& stored);

}  // namespace LetterForms
