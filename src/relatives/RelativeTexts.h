#pragma once

#include <QString>

// The texts of the relative page made from a relative's stored columns.
namespace RelativeTexts {

// Family_Locations as shown: split at ":", else ";", else carriage returns,
// trimmed, sorted and unique, one per line, without "&AMP" in any case; a text
// without any of the three separators is shown whole.
QString FamilyLocations(const QString& stored);
// Surname_List as shown: entries split at ";" or "|", trimmed, joined with ", ".
QString SurnameList(const QString& stored);

// The MRCA note as shown: a leading "~" marks a note of the profile alone.
struct MRCANote {
    QString text;
    bool isProfileSpecific = false;
};
MRCANote SplitMRCANote(const QString& note);

// A number with one decimal place and no digit before the point below 1 (".5").
QString OneDecimal(double value);
// The three lines of the DNA summary: band, segments with their total, largest.
QString DNASummary(const QString& relationship, qint64 segments, double sharedCM, double largestCM);
// The DNA Comparison tab's title: the name cut to 28 characters.
QString DNASegmentsTitle(const QString& name);

}  // namespace RelativeTexts
