#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// The row of a relative in the relatives list of the relative list page:
// eleven shown columns and five hidden ones that painting, sorting, edits and
// commands read. Every cell is text; numbers are written without locale.
namespace RelativeList {

enum Column : int {
    kName = 0,
    kSide = 1,
    kFamilyGroup = 2,
    kMaternalHaplogroup = 3,
    kRelationship = 4,
    kSharedCM = 5,
    kSegments = 6,
    kStatus = 7,
    kStatusDate = 8,
    kSpecificNote = 9,
    kMRCANote = 10,
    kDays = 11,
    kDataSource = 12,
    kProfiles = 13,
    kHasTree = 14,
    kMutualPosition = 15,
    kColumnCount = 16
};

// What one relative's row is made of: its Relatives row, its link row with
// the current profile (when it has one), its other links and its tree.
struct Facts {
    qint64 id = -1;
    QString name;
    QString familyGroup;
    QString maternalHaplogroup;
    qint64 status = 0;
    QString statusDate;
    qint64 dataSource = 0;
    bool hasAncestryHint = false;
    QString shortNote;
    bool linked = false;
    double sharedCM = 0;
    double largestCM = 0;
    qint64 segments = 0;
    QString side;
    QString relationship;
    QString mrcaNote;
    bool specificNote = false;
    // The initials of the profile of every link row, in no particular order.
    QStringList profileInitials;
    bool hasTree = false;
};

// The facts of a row as a list read gives them.
struct Entry {
    Facts facts;
    // The relative holds a match key at the source asked for.
    bool hasSource = true;
    // The totals with the current profile are missing while segments that
    // count for them exist.
    bool needsRecount = false;
};

struct RowSettings {
    bool displayLongestSegment = false;
    // The extra-content switch: hinted relatives without a group show "Hint".
    bool delta = false;
    QDate today;
    // The relatives picked in the steps of a mutual ICW display, in order.
    QVector<qint64> mutualIds;
};

struct Row {
    QStringList cells;
    // The box of the note column: the note shown is the profile's own.
    bool noteIsSpecific = false;
    // The note shown, with its line breaks, as an edit starts from it.
    QString note;
};

Row BuildRow(const Facts& facts, const RowSettings& settings);
// The cM and segments a row shows: none without a link.
double ShownCM(const Facts& facts, const RowSettings& settings);
qint64 ShownSegments(const Facts& facts);
// Whether the cM of a row is known: not for a link whose segments were
// counted without their centimorgans. The cM cell is empty then.
bool KnowsShownCM(const Facts& facts, const RowSettings& settings);
QString ShownCMText(const Facts& facts, const RowSettings& settings);
// The note a row shows, with its line breaks; noteIsSpecific tells whose it is.
QString ShownNote(const Facts& facts, bool& noteIsSpecific);
// The side shown: the stored side, "?" when it is empty or there is no link.
QString ShownSide(const Facts& facts);
// A side filter of the empty text lets every relative through; a relative
// without a link to the current profile is not tested.
bool PassesSideFilter(const Facts& facts, const QString& side);
// True when the relative shows "Hint" as its family group from now on.
bool GetsHintGroup(const Facts& facts, bool delta);
// A note on one line: every line feed and carriage return becomes "/".
QString FlattenNote(const QString& note);
// The note's cell: the note as notes are shown, on one line.
QString NoteCell(const QString& note);

// Which rule paints a row's background; the first that applies wins.
enum class Fill { Selected, Mutual, OpenRelative, RecentlyNew, Plain };
struct PaintFacts {
    bool selected = false;
    bool isOpenRelative = false;
    QString mutualPosition;
    QString status;
    QString days;
};
Fill RowFill(const PaintFacts& facts, qint64 showNewDays);
QColor FillColor(Fill fill, int row);
// The colour of a row's texts: its data source's colour, black for none.
QColor TextColor(const QString& dataSource);
bool UnderlinesName(const QString& hasTree);
// Orders by cM, then by segments when the cM tie.
int CompareSharedCM(const QString& cm1, const QString& segments1, const QString& cm2,
                    const QString& segments2);

}  // namespace RelativeList
