#pragma once

#include <QString>

// The GroupNames row that a saved segment's group keeps: its colour, the
// surnames of its couple's lines and the couple's names.
namespace MRCAGroupRecord {

// An MRCA chosen in the box: the tree person's row and the choice's text.
struct Choice {
    qint64 ancestorId = -1;  // -1 for none chosen
    QString text;
};

// Keeps the group's row (the name in its clean form; nothing for an empty
// one): a group without a row is added; a black group takes the palette colour
// of the chosen MRCA's generation, the female's when both are chosen; the
// surnames of both lines replace the stored list when there are any; the
// segment's stored MRCA texts replace the couple's names, an empty one keeping
// the stored name.
void SaveGroupSurnames(const QString& group, const Choice& male, const Choice& female,
                       const QString& paternalMRCA, const QString& maternalMRCA);

}  // namespace MRCAGroupRecord
