/*
 * Swaps line breaks for "~" and back; "\r\n" is matched first, so it gives one "~", not two.
 */
#include "options/LetterForms.h"

#include <QRegularExpression>

namespace LetterForms {

QString StoredForm(const QString& shown) {
    static const QRegularExpression lineBreak("\r\n|[\r\n\u2028\u2029]");
    return QString(shown).replace(lineBreak, "~");
}

QString ShownForm(const QString& stored) { return QString(stored).replace('~', '\n'); }

}  // namespace LetterForms
