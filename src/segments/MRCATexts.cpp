/*
 * Converts between MRCA choices and their texts: the generation is read after the last "(" and the
 * surname before the first comma, so a name may hold parentheses of its own as long as the
 * generation stands last.
 */
#include "segments/MRCATexts.h"

#include <cmath>

#include "common/Surnames.h"

namespace MRCATexts {

namespace {

// A choice names a surname when at least two characters stand before its first comma.
bool hasSurname(const QString& text) { return text.indexOf(',') >= 2; }

// Needs a text that passed hasSurname: without a comma, left(-1) would take the whole text as the
// surname.
QString ChoiceSurname(const QString& text) { return GetGroupSurname(text.left(text.indexOf(','))); }

}  // namespace

QString ChoiceText(const QString& name, qint64 generation) {
    return name + " (" + QString::number(generation) + ")";
}

qint64 GetGenNum(const QString& text) {
    const qsizetype open = text.lastIndexOf('(');
    if (open < 0) return 30;
    QString inside = text.mid(open + 1);
    const qsizetype close = inside.indexOf(')');
    if (close >= 0) inside.truncate(close);
    qsizetype digits = 0;
    // Takes just the leading digits and points: "(5.7)" and "(5 gen)" both give 5, while "(1.2.3)"
    // fails the conversion and gives 0.
    while (digits < inside.size() && (inside.at(digits).isDigit() || inside.at(digits) == '.'))
        ++digits;
    bool isNumber = false;
    const double number = inside.left(digits).toDouble(&isNumber);
    return isNumber ? qint64(std::trunc(number)) : 0;
}

QString WithGeneration(const QString& text, qint64 generation) {
    const qsizetype open = text.lastIndexOf('(');
    // Both a missing "(" (-1) and one at the very start (0) leave no name to keep.
    if (open <= 0) return {};
    return text.left(open + 1) + QString::number(generation) + ")";
}

QString GetGroupSurname(const QString& surname) {
    if (surname.compare("unknown", Qt::CaseInsensitive) == 0) return surname;
    return Globals::ToStdSurname(surname);
}

QString FormGroupName(const QString& paternalText, const QString& maternalText) {
    QString name = hasSurname(paternalText) ? ChoiceSurname(paternalText) : QString();
    // The hyphen comes with the female's part, so a male alone gets none after his surname.
    if (hasSurname(maternalText)) name += "-" + ChoiceSurname(maternalText);
    return name;
}

}  // namespace MRCATexts
