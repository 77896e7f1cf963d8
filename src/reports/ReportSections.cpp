/*
 * Writes report sections as tab-separated lines appended to a NarrativeDocument. For the relatives
 * section a tree's rows are read into a Descent, which remembers the line for each ancestor number
 * and where the couple's child stands; the descent is then printed by halving that number. Styling
 * calls act on the document's last paragraph, so each must directly follow the Append of the line
 * it is meant for. Names taken from the rows pass through the caller's NameForm before they are
 * formatted.
 */
#include "reports/ReportSections.h"

#include <QHash>
#include <optional>

#include "app/App.h"
#include "common/Dates.h"
#include "common/Names.h"
#include "common/RelativeStatus.h"
#include "common/TextHelpers.h"
#include "reports/NarrativeDocument.h"

namespace ReportSections {

namespace {

// One tree's lines by number (the first row of each) and the line of the
// couple's child, the first row, by Id, of the group.
struct Descent {
    QHash<qint64, QString> lines;
    // Empty when no row carries the group; AppendDescent dereferences it, so callers test it
    // first.
    std::optional<qint64> childSeq;
    QString childLine;
};

void FindChild(Descent& descent, qint64 seq, const QString& line, const QString& grp,
               const QString& foldedGroup) {
    // Lines are kept after the child is found too, since the generations below it may come in
    // later rows.
    if (!descent.lines.contains(seq)) descent.lines.insert(seq, line);
    if (descent.childSeq || Globals::CaseFold(grp) != foldedGroup) return;
    descent.childSeq = seq;
    descent.childLine = line;
}

Descent RelativeDescent(qint64 relativeId, const QString& groupName, const NameForm& nameForm) {
    Descent descent;
    std::optional<RowSet> rows = App::GetData(
        "SELECT Sequence, Name, BirthYear, DeathYear, GrpName FROM Ahnentafel WHERE RelativeId "
        "= ? ORDER BY Id",
        {relativeId});
    const QString folded = Globals::CaseFold(groupName);
    // Without a result set the loop does not run, and the caller sees a descent without a child,
    // as for an unknown group.
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        FindChild(
            descent, rows->Integer("Sequence"),
            FormatLine(nameForm(rows->Text("Name")), rows->Integer("BirthYear"),
                       rows->Integer("DeathYear")),
            rows->Text("GrpName"), folded);
    }
    return descent;
}

Descent ProfileDescent(qint64 profileId, const QString& groupName, const NameForm& nameForm) {
    Descent descent;
    std::optional<RowSet> rows = App::GetData(
        "SELECT Seq, Name, Birth_Date, Death_Date, GrpName FROM ProfileAhnentafel WHERE "
        "ProfileId = ? ORDER BY Id",
        {profileId});
    const QString folded = Globals::CaseFold(groupName);
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        FindChild(
            descent, rows->Integer("Seq"),
            FormatLine1(nameForm(rows->Text("Name")), rows->Text("Birth_Date"),
                        rows->Text("Death_Date")),
            rows->Text("GrpName"), folded);
    }
    return descent;
}

// The child's line, then each generation down to the tree's own person's
// parent, ending at the first missing number; then an empty line.
void AppendDescent(NarrativeDocument& document, const Descent& descent) {
    document.Append(descent.childLine);
    // An ancestor numbered n has the child n / 2 in this numbering, so from child 13 the lines are
    // 13, 6 and 3; number 1, the tree's own person, is left out.
    for (qint64 n = *descent.childSeq / 2; n > 1; n /= 2) {
        const auto line = descent.lines.constFind(n);
        if (line == descent.lines.cend()) break;
        document.Append(*line);
    }
    document.Append("\n");
}

void AddRelativeEntry(NarrativeDocument& document, const QString& groupName,
                      const SelectedRow& row, const NameForm& nameForm) {
    const QString name = row.cells.value(0);
    document.Append(Globals::ToInitialsLastName(nameForm(name)) + "\t" +
                    Globals::ToRelativeNote(row.relativeId) + "\n");
    Descent descent = RelativeDescent(row.relativeId, groupName, nameForm);
    // When the report's group is not in this relative's tree, the group in the row's second cell
    // is tried; if that fails too, the entry keeps just its first line.
    if (!descent.childSeq) descent = RelativeDescent(row.relativeId, row.cells.value(1), nameForm);
    if (descent.childSeq) AppendDescent(document, descent);
}

}  // namespace

QString AsStored(const QString& name) { return name; }

// Years are printed as stored: 1850 and 1920 give two tabs, the name, " (1850-1920) " and a line
// break.
QString FormatLine(const QString& name, qint64 birthYear, qint64 deathYear) {
    return "\t\t" + name + " (" + QString::number(birthYear) + "-" + QString::number(deathYear) +
           ") \n";
}

// The profile's tree holds dates as text, so they are cut to years here, and the name goes through
// ReformatName, which FormatLine leaves out.
QString FormatLine1(const QString& name, const QString& birthDate, const QString& deathDate) {
    return "\t\t" + Globals::ReformatName(name) + " (" + Globals::ToYear(birthDate) + "-" +
           Globals::ToYear(deathDate) + ") \n";
}

void AddComments(NarrativeDocument& document) {
    document.Append("\nComments\n");
    document.BoldAndCenter(true);
}

void AddProfileAncestors(NarrativeDocument& document, const QString& groupName,
                         const ProfilePerson& profile, const NameForm& nameForm) {
    document.Append(Globals::ToInitialsLastName(nameForm(profile.name)) +
                    "\tTSK Profile Person\n");
    const Descent descent = ProfileDescent(profile.id, groupName, nameForm);
    if (descent.childSeq) AppendDescent(document, descent);
}

void AddRelatives(NarrativeDocument& document, bool fromArchived, const QString& groupName,
                  const ProfilePerson& profile, const QVector<SelectedRow>& rows,
                  const NameForm& nameForm) {
    document.Append(fromArchived ? "Family Group Relatives Mutually ICW Each Other\n"
                                 : "Triangulated Relatives\n");
    document.BoldAndCenter(true);
    // Appended apart from the heading; in the same text this empty line would be the last
    // paragraph and take the styling instead.
    document.Append("\n");
    AddProfileAncestors(document, groupName, profile, nameForm);
    for (const SelectedRow& row : rows) AddRelativeEntry(document, groupName, row, nameForm);
    document.Append("\n");
}

void AddSegments(NarrativeDocument& document, const QVector<SelectedRow>& rows,
                 const NameForm& nameForm) {
    document.Append("Triangulated DNA Segments\n");
    document.BoldAndCenter(true);
    // The column heads carry no closing line break: each row begins with the break that ends the
    // line before it, and the final Append ends the last row, or the heads when there are no rows.
    document.Append("\nName\t\tGroup\t\tSide\tChr\tStart\tEnd\tcMs\tComments");
    document.Boldit();
    for (const SelectedRow& row : rows) {
        QString line = "\n" + Globals::ToInitialsLastName(nameForm(row.cells.value(0))) + "\t";
        for (qsizetype column = 1; column < row.cells.size(); ++column)
            line += row.cells.at(column) + "\t";
        document.Append(line);
    }
    document.Append("\n");
}

}  // namespace ReportSections
