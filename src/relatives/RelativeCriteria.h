#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

// The criteria of the relative page's list: which Relatives rows a criterion
// of the popup chooses, and the tests that keep or drop them.
namespace RelativeCriteria {

// The two criteria that list relatives of every profile; the Merge tab's
// candidates follow them too.
inline const QString kIdenticalNames = QStringLiteral("Relatives with Identical Names");
inline const QString kIdenticalEmails = QStringLiteral("Relatives with Identical Emails");
inline const QString kNewRelatives = QStringLiteral("New Relatives");
inline const QString kNewWithSurnames = QStringLiteral("New Relatives with Surnames");
inline const QString kMergedList = QStringLiteral("Merged List");

// The popup's rows before the status names.
constexpr int kHideRow = 0;
constexpr int kShowAllRow = 1;
constexpr int kFirstStatusRow = 3;

// The rows of Relatives that a criterion takes: a condition over fixed
// columns with its bound values, and the order of the rows.
struct Selection {
    QString where;
    QVariantList values;
    QString orderBy;
};

// The selection of the popup row (its index and text); status is the status
// code a status row lists. Sources are recognised by name (letter case
// ignored), the other criteria by their texts.
Selection SelectionFor(int row, const QString& text, qint64 status);

// Whether the criterion lists only relatives of the current profile.
bool IsProfileCriterion(const QString& text);
// Whether rows pass the new-relative test.
bool NeedsNewTest(const QString& text);

// A relative counts as new while its status is 0 and its status date lies at
// most days away from today; a date that cannot be read never does.
bool isNewRelative(qint64 status, const QString& statusDate, const QDate& today, qint64 days);

// Texts given one at a time in list order: whether each equals the one
// before, letter case ignored. Empty texts match each other only when
// emptyMatches.
class EqualNeighbours {
  public:
    explicit EqualNeighbours(bool emptyMatches) : m_emptyMatches(emptyMatches) {}
    bool SameAsBefore(const QString& text);

  private:
    bool m_emptyMatches;
    bool m_hasPrevious = false;
    QString m_previous;  // folded
};

}  // namespace RelativeCriteria
