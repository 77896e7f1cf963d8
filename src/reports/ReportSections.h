#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVector>

class NarrativeDocument;

// The sections that the confirmation report's segment list appends to the
// report: the selected relatives with their lines of descent from the couple,
// a table of the selected segments, a comments heading.
namespace ReportSections {

// A selected row of the segment list: its relative and its cells as shown.
struct SelectedRow {
    qint64 relativeId = -1;
    QStringList cells;
};

struct ProfilePerson {
    qint64 id = -1;
    QString name;
};

// The form in which a section writes each person's name it takes from the
// stored rows: the stored name for the report that is saved, its privacy form
// for the report shown under the privacy option.
using NameForm = std::function<QString(const QString&)>;
QString AsStored(const QString& name);

void AddComments(NarrativeDocument& document);
// The heading by the view, the profile person's entry, then one entry per row.
void AddRelatives(NarrativeDocument& document, bool fromArchived, const QString& groupName,
                  const ProfilePerson& profile, const QVector<SelectedRow>& rows,
                  const NameForm& nameForm = AsStored);
void AddSegments(NarrativeDocument& document, const QVector<SelectedRow>& rows,
                 const NameForm& nameForm = AsStored);
// The profile person's line and its line of descent from the couple's child.
void AddProfileAncestors(NarrativeDocument& document, const QString& groupName,
                         const ProfilePerson& profile, const NameForm& nameForm = AsStored);

// A line of descent in a relative's tree and in the profile's tree.
QString FormatLine(const QString& name, qint64 birthYear, qint64 deathYear);
QString FormatLine1(const QString& name, const QString& birthDate, const QString& deathDate);

}  // namespace ReportSections
