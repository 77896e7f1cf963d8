#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QVector>

struct RecordChanges;

// The GroupNames table: one row per family group with its colour, the surnames
// of its line and its couple. A group's row is looked up by its exact name; a
// row is added only after a lookup that ran and found none.
namespace Globals {

// The one form of a group name for every write and lookup: without double
// quotes, apostrophes and commas, trimmed.
QString CleanGroupName(const QString& groupName);

// The group's stored colour. A group without a row gets one, coloured with the
// palette colour of the index, and that colour is the answer; an empty name
// gives the palette colour. Double quotes are removed from the name first.
// Failures are silent and give the colour found so far.
QColor GetGroupColor(const QString& groupName, qint64 paletteIndex);
// The stored colour as GetGroupColor reads it, but never writing: for painting,
// where a group without a row shows the palette colour of the index.
QColor GroupColorForPainting(const QString& groupName, qint64 paletteIndex);
// Forgets the colours read so far. Code that writes GroupNames by itself calls
// it; the writers here and the opening of a database do so already.
void ClearGroupColors();
// Tells the pages that group names changed (RecordChanges::GroupNames, with
// what more the write changed), once the outermost transaction has ended, or
// at once outside one. The notices of one transaction are told as one, and on
// the window's thread. Every writer of group names or their colours calls it;
// the writers here do so already.
void TellGroupNames();
void TellGroupNames(const RecordChanges& more);
// Writes the group's colour, surname list (only when not empty) and couple, or
// adds the group's row. An MRCA text holding "(" is cut before it and trimmed.
void UpdateGroup(const QString& groupName, const QColor& color, const QString& surnameList,
                 const QString& paternalMRCA, const QString& maternalMRCA);
// Recolours the group with a colour text (an empty text changes an existing row
// not at all), or adds the group's row with that colour or a random palette one.
void UpdateGroupColor(const QString& groupName, const QString& colorText);
// The same write for callers that keep it in their own transaction: a database
// error passes to the caller, unreported, and a caller that rolls the write
// back calls ClearGroupColors.
void StoreGroupColor(const QString& groupName, const QString& colorText);
// Refreshes the group named by a person of a profile's tree (its row Id) with
// the surnames of the person's line and the couple; adds the row, with a random
// palette colour, when there is none. Without replace a stored couple that
// differs is kept and the empty text given. The name "* End of Line *" and the
// empty name are no groups. Gives the group name, or the empty text.
QString UpdateGroupName(qint64 profileAhnentafelId, const QString& groupName,
                        const QString& maternalMRCA, const QString& paternalMRCA, bool replace);

// The columns outside GroupNames that hold group names.
enum class GroupColumn {
    MatchesGrp,
    AncestrySegmentsGrp,
    SegmentsSegmentName,
    NarrativesGrpName,
    ProfileAhnentafelGrpName,
    AhnentafelGrpName,
    RelativesFamilyGroup,
    SegmentColorsGrp,
};
// Every table and column that holds group names, GroupNames first.
const QVector<QPair<QString, QString>>& GroupNameColumns();

// Gives every value of the column that equals the old name, letter case
// ignored, the new name (the empty text blanks it), in one transaction.
void ChangeDBGroupName(GroupColumn column, const QString& oldName, const QString& newName);
// The same change for callers that keep it in their own transaction: a
// database error passes to the caller, unreported.
void StoreDBGroupName(GroupColumn column, const QString& oldName, const QString& newName);

// Every group name of the GroupNames table, in order with letter case
// ignored, for the lists that offer them. Empty after a failed read.
QStringList GroupNameList();

// The colour of the first source with that code; black when none has it.
QColor ColorMe(qint64 sourceCode);
// The same for a code held as a number, cut toward zero.
QColor ColorMe(double sourceCode);
// The colour of a list's text of a source: the source's colour, darkened where
// it would not read on the rows of a list.
QColor SourceTextColor(qint64 sourceCode);
QColor SourceTextColor(double sourceCode);

}  // namespace Globals
