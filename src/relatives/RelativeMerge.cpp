#include "relatives/RelativeMerge.h"

#include <QStringList>
#include <mutex>
#include <utility>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/CascadingDeletes.h"
#include "common/Dates.h"
#include "common/Lists.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "relatives/MergeFields.h"

const QString RelativeMerge::kTitle = QStringLiteral("Relative Merge");

namespace {

const QString kEmail = QStringLiteral("Contact_Email");
const QString kSurnames = QStringLiteral("Surname_List");
const QString kNotes = QStringLiteral("Research_Notes");

// The two relatives' rows by one statement, From's first.
std::pair<RowSet, RowSet> ReadRelatives(qint64 fromId, qint64 toId) {
    const std::lock_guard lock(App::db->Mutex());
    Statement row(*App::db, "SELECT * FROM Relatives WHERE Id = ?", Statement::kKept);
    row.Bind({fromId});
    RowSet from(*App::db, row);
    row.Reset();
    row.Bind({toId});
    return {std::move(from), RowSet(*App::db, row)};
}

// A profile's own person survives a merge: a second record of the same person
// hands the profile to To; a merge into another person is refused.
bool KeepProfilePerson(qint64 fromId, qint64 toId, RelativeMerge::Mode mode) {
    if (App::db->Query("SELECT Id FROM Profiles WHERE RelativeId = ? LIMIT 1", {fromId})
            .AfterLastRow())
        return true;
    if (mode != RelativeMerge::Mode::SamePerson) {
        Transaction::WhenDone(Globals::TellProfileRelative);
        return false;
    }
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE RelativeId = ?", {toId, fromId});
    return true;
}

}  // namespace

bool RelativeMerge::Merge(qint64 fromId, qint64 toId, Mode mode, const QSet<QString>& ticks) {
    if (!MergeRows(fromId, toId, mode, [&ticks](const RowSet&, const RowSet&) { return ticks; }))
        return false;
    Transaction::WhenDone([fromId] { MainLink::Current().RemoveRelatives({fromId}); });
    return true;
}

bool RelativeMerge::MergeRows(qint64 fromId, qint64 toId, Mode mode, const TicksOf& ticksOf) {
    if (fromId == toId || !Globals::DatabaseReady()) return false;
    try {
        Transaction transaction(*App::db);
        auto [from, to] = ReadRelatives(fromId, toId);
        if (from.AfterLastRow() || to.AfterLastRow()) return false;
        if (!KeepProfilePerson(fromId, toId, mode)) return false;
        const QSet<QString> ticks = ticksOf(from, to);
        RelativeMerge(fromId, toId, mode, std::move(from), std::move(to)).Run(ticks);
        Globals::DeleteRelativeRows({fromId});
        transaction.Commit();
        // The survivor takes From's segments, notes and links, perhaps to the current profile.
        RecordChanges{.kinds = RecordChanges::Fields | RecordChanges::Segments |
                               RecordChanges::Notes | RecordChanges::ProfileLinks,
                      .relativeIds = {toId}}
            .Tell();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kTitle, error, false);
        return false;
    }
    return true;
}

bool RelativeMerge::AutoMerge(const std::optional<RowSet>& fromRow,
                              const std::optional<RowSet>& toRow) {
    if (!fromRow || fromRow->AfterLastRow() || !toRow || toRow->AfterLastRow()) return false;
    return AutoMerge(fromRow->Integer("Id"), toRow->Integer("Id"));
}

bool RelativeMerge::AutoMerge(qint64 fromId, qint64 toId) {
    Globals::SetWaitCursor();
    const bool merged = MergeRows(fromId, toId, Mode::SamePerson, AutoTicks);
    Globals::SetPointerCursor();
    return merged;
}

QSet<QString> RelativeMerge::AutoTicks(const RowSet& from, const RowSet& to) {
    QSet<QString> ticks;
    for (const FieldData& field : MergeFields::Fields()) {
        const QString& column = field.FieldName;
        const bool lacking = to.Text(column).isEmpty() && !from.Text(column).isEmpty();
        if (MergeFields::IsCombined(field.DisplayName) || lacking) ticks.insert(column);
    }
    return ticks;
}

RelativeMerge::RelativeMerge(qint64 fromId, qint64 toId, Mode mode, RowSet from, RowSet to)
    : m_from(fromId),
      m_to(toId),
      m_mode(mode),
      m_fromRow(std::move(from)),
      m_toRow(std::move(to)) {}

void RelativeMerge::Run(const QSet<QString>& ticks) {
    QVector<Assignment> fields = TakenFields(ticks);
    if (ticks.contains(kNotes)) MoveNotes();
    if (SamePerson()) fields += SamePersonFields();
    StoreFields(fields);
    MergeRTP();
    MergeMatches();
    MergeAhnentafel();
    MergeLinks();
}

// A single value is taken as it is; two lists become one, sorted, each entry
// once; the notes are pages, moved on their own.
QVector<RelativeMerge::Assignment> RelativeMerge::TakenFields(const QSet<QString>& ticks) const {
    QVector<Assignment> fields;
    for (const FieldData& field : MergeFields::Fields()) {
        const QString& column = field.FieldName;
        if ((!ticks.contains(column) && column != kEmail) || column == kNotes) continue;
        if (!MergeFields::IsCombined(field.DisplayName)) {
            fields.append({column, m_fromRow.Text(column)});
            continue;
        }
        const QString combined =
            Globals::SortedAncestorList(m_toRow.Text(column) + ";" + m_fromRow.Text(column));
        fields.append({column, column == kSurnames ? Globals::ToFormatedSurnameList(combined, ";")
                                                   : combined});
    }
    return fields;
}

// The status goes with the earlier status date; the Ancestry fields fill a To
// relative that no Ancestry administrator has filled.
QVector<RelativeMerge::Assignment> RelativeMerge::SamePersonFields() const {
    QVector<Assignment> fields;
    if (m_fromRow.Integer("Data_Source") != m_toRow.Integer("Data_Source"))
        fields.append({"Data_Source", 0});
    const QString fromDate = m_fromRow.Text("Status_Date");
    if (Globals::ToYYYYMMDD(fromDate) < Globals::ToYYYYMMDD(m_toRow.Text("Status_Date"))) {
        fields.append({"Status_Date", fromDate});
        fields.append({"Status", m_fromRow.Value("Status")});
    }
    if (!m_toRow.Text("Ancestry_Admin").isEmpty()) return fields;
    if (m_fromRow.Integer("Ancestry_Segments") > 0)
        fields.append({"Ancestry_Segments", m_fromRow.Integer("Ancestry_Segments")});
    if (m_fromRow.Double("Ancestry_cMs") > 0)
        fields.append({"Ancestry_cMs", m_fromRow.Double("Ancestry_cMs")});
    if (!m_fromRow.Text("Ancestry_Admin").isEmpty())
        fields.append({"Ancestry_Admin", m_fromRow.Text("Ancestry_Admin")});
    if (m_fromRow.Boolean("hasAncestryHint")) fields.append({"hasAncestryHint", 1});
    return fields;
}

// Writes the last value given for each column, and only where it differs
// from To's stored value: every column an update names is written to the
// row's indexes again, changed or not. A value of another type than the
// stored one counts as a change.
void RelativeMerge::StoreFields(const QVector<Assignment>& fields) const {
    QStringList assignments;
    QVariantList values;
    QSet<QString> given;
    for (auto field = fields.crbegin(); field != fields.crend(); ++field) {
        if (given.contains(field->column)) continue;
        given.insert(field->column);
        const QVariant stored = m_toRow.Value(field->column);
        if (stored.typeId() == field->value.typeId() && stored == field->value) continue;
        assignments.prepend(field->column + " = ?");
        values.prepend(field->value);
    }
    if (assignments.isEmpty()) return;
    values.append(m_to);
    App::db->Execute("UPDATE Relatives SET " + assignments.join(", ") + " WHERE Id = ?", values);
}

// Pages with text move under a header naming From; empty pages go with From.
void RelativeMerge::MoveNotes() const {
    const QString header =
        "*** Merged from " + m_fromRow.Text("Relative_Name") + " ***" + Globals::EndOfLine();
    App::db->Execute(
        "UPDATE RelativeNotes SET RelativeId = ?, Research_Notes = ? || Research_Notes "
        "WHERE RelativeId = ? AND Research_Notes <> ''",
        {m_to, header, m_from});
}
