#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

#include "db/DatabaseError.h"


// The segment, triangulation and group-name routines of the database
// routines page, and the review list's filling and applying. Questions and
// messages go through Globals::YesNo and Globals::ShowMsg, never while a
// transaction is open. Database errors that a routine does not report itself
// are thrown to its caller.
namespace CleanupRoutines {

// The explanations of the questions: routines that fill the review list, and
// routines that change the database at once.
inline const QString kReview = QStringLiteral(
    "You will have an opportunity to review the records impacted.  Please BACKUP first!");
inline const QString kNoReview = QStringLiteral(
    "You will NOT have an opportunity to review what is to be deleted.  Please BACKUP first!");

// The type words of review rows.
inline const QString kSegment = QStringLiteral("Segment");
inline const QString kFalsePositive = QStringLiteral("False Positive");
inline const QString kHideFalsePositive = QStringLiteral("Hide False Positive");
inline const QString kRemoveKeys = QStringLiteral("Remove Keys");
inline const QString kDeleteRelatives = QStringLiteral("Delete Relatives");

// One row of the review list: the type word, the text shown and the Id of
// the record that applying the row changes.
struct ReviewRow {
    QString type;
    QString text;
    qint64 id = -1;
    // The text is a person's name or key, which the privacy option disguises.
    bool isName = false;
    // A segment text ("P vs R  7: ...") begins with the profile's and the
    // relative's names, of these lengths, which the option disguises too.
    qint32 profileLength = -1;
    qint32 relativeLength = -1;
    bool operator==(const ReviewRow&) const = default;
};

// The text the review list shows of the row: a name or key disguised under
// the privacy option, as the option stands when it is shown.
QString ListedText(const ReviewRow& row);

// What the page's criteria hold as the user left them.
struct Criteria {
    QString profileText;
    QString sourceText;
    qint64 profileId = -1;  // -1: all profiles
    QString cms;
    QString snps;
    QString length;
};

// The query of the review's segments that pass the condition, with their texts.
QString SegmentQuery(const QString& condition);

// The cM minimum of a criteria text: its leading number to one decimal, 0 without one.
double CmsCriterion(const QString& text);

// The segments that pass the routine's condition (a constant text, its values
// bound), narrowed by source and profile, as review rows of the type word
// with texts such as "P vs R  7: 12.3-45.7 8.3 cMs 1234 SNPs", sorted as text;
// the false-positive types keep only the segments in a false-positive region.
// None when the query finds no row at all.
std::optional<QVector<ReviewRow>> SelectMatches(const QString& condition,
                                                const QVariantList& values, const QString& type,
                                                const Criteria& criteria);

// Routines 0 to 4: the questions, then the rows for the review list. None
// when the user declined; an empty list after "None found" or "None Found".
std::optional<QVector<ReviewRow>> SegmentReview(qint64 routineId, const Criteria& criteria);

// The caption of the apply button for the rows listed.
QString ApplyCaption(const QVector<ReviewRow>& rows);

// What applying the rows did, with how many rows went ("DNA segments deleted: 12"),
// kept of them left alone.
QString AppliedMessage(const QVector<ReviewRow>& rows, qsizetype kept = 0);
// Why kept listed relatives were not deleted; empty when none was kept.
QString KeptExplanation(qsizetype kept);

// Applies the rows in one transaction, one set statement per table and type
// word, each type word in a savepoint. At the first failure what was applied
// before stays, and the failure is given back with the rows not applied.
// The work shows how far it is; a Cancel rolls the whole apply back.
// "Delete Relatives" rows go only while their relatives still meet the
// listing rule; kept counts the listed relatives left alone.
struct ApplyOutcome {
    QVector<ReviewRow> notApplied;
    qsizetype kept = 0;
    std::optional<DatabaseError> failure;
    bool cancelled = false;
};
ApplyOutcome ApplyReview(const QVector<ReviewRow>& rows);

// Routine 11: every triangulation and ICW row.
void RemoveTriangulations();
// Routine 12: every triangulation, ICW and segment row.
void RemoveSegmentData();
// Routine 18: the triangulations (never the ICW rows) below the cM minimum.
void DeleteTriangulationsBelow(const QString& cmsText);
// Routine 10: the GroupNames rows whose name no group column uses, letter
// case ignored.
void RemoveUnusedGroupNames();

}  // namespace CleanupRoutines
