/*
 * Reads and writes single columns whose names are chosen at run time, and decides which value
 * survives when an import meets a stored one. Each accessor first has the name checked against the
 * table's vocabulary, because a column name goes into the SQL text and cannot be bound as a
 * parameter; row Ids are bound. Setters then convert the text to a flag or number where the column
 * asks for it and hand it to UpdateRowById. The merge functions at the end touch no database and
 * depend on App::Options alone.
 */
#include "common/FieldAccess.h"

#include <QAnyStringView>
#include <QStringList>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"

namespace Globals {

namespace {

// The flag columns of the tables whose setters take "True" and "False" as flags.
const QStringList kRelativeFlags = {"hasAncestryHint", "Ahnentafel_is_Locked", "ConvertedLinks"};
const QStringList kRelativeToProfileFlags = {"Specific_Note", "Shared_23andMe_Status",
                                             "OpenShare_23andMe_Status"};
const QStringList kProfileAhnentafelFlags = {"isMaternal", "isPaternal", "isXM", "isXP"};

// Asked before StringToBoolean, which turns every text but "TRUE" into false; without this test an
// ordinary text in a flag column would be stored as false.
bool isBooleanText(const QString& value) {
    return value.compare("True", Qt::CaseInsensitive) == 0 ||
           value.compare("False", Qt::CaseInsensitive) == 0;
}

// The vocabulary's spelling of a column that a setter may write; refused (and
// reported) for an unknown name and for the Id.
std::optional<QString> WritableColumn(const QString& context, const QString& table,
                                      const QString& column) {
    const std::optional<QString> known = SchemaColumn(table, column);
    // The comparison uses the vocabulary's spelling, so "id" or "ID" from a caller is refused as
    // well. Id is the key by which the setters find their row.
    if (!known || *known == "Id") {
        ReportRefusedName(context, table + "." + column);
        return std::nullopt;
    }
    return known;
}

// Unlike WritableColumn this lets Id through, since reading it changes nothing.
std::optional<QString> ReadableColumn(const QString& context, const QString& table,
                                      const QString& column) {
    const std::optional<QString> known = SchemaColumn(table, column);
    if (!known) ReportRefusedName(context, table + "." + column);
    return known;
}

// Setters give back the caller's text, not the converted value; the empty text stands for a failed
// write.
QString Written(bool ok, const QString& value) { return ok ? value : QString(); }

// Writes one column of a tree row: numbers where the name says so, flags for
// the flag columns, text otherwise.
QString SetTreeField(const QString& context, const QString& table, const QStringList& numbers,
                     const QStringList& flags, qint64 rowId, const QString& column,
                     const QString& value) {
    // The name is checked before the row Id and the database, so a wrong name is reported even
    // when nothing could be written.
    const std::optional<QString> name = WritableColumn(context, table, column);
    if (!name) return {};
    if (rowId < 0 || !DatabaseReady()) return value;
    QVariant stored = value;
    for (const QString& marker : numbers) {
        // The marker may stand anywhere in the column's name. A value "12.7" is then stored as the
        // number 12, and "x" as 0.
        if (Contains(*name, marker)) stored = LeadingInteger(value);
    }
    if (flags.contains(*name) && isBooleanText(value)) stored = StringToBoolean(value);
    return Written(UpdateRowById(context, table, {{*name, stored}}, rowId), value);
}

}  // namespace

QString ToRelativeField(qint64 relativeId, const QString& column) {
    const std::optional<QString> name = ReadableColumn("ToRelativeField", "Relatives", column);
    if (!name) return {};
    // The name put into the statement is the vocabulary's spelling, not the text the caller
    // passed.
    const std::optional<RowSet> row =
        App::GetData("SELECT " + *name + " FROM Relatives WHERE Id = ?", {relativeId});
    if (!row) return {};
    // Read as a flag so that callers get "True" or "False" whichever form the row holds, 1/0 or
    // text.
    if (*name == "Ahnentafel_is_Locked") return BooleanToString(row->Boolean(*name));
    return row->Text(*name);
}

QString ToMatchField(qint64 segmentId, const QString& column) {
    const std::optional<QString> name = ReadableColumn("ToMatchField", "Matches", column);
    if (!name) return {};
    const std::optional<RowSet> row =
        App::GetData("SELECT " + *name + " FROM Matches WHERE Id = ?", {segmentId});
    return row ? row->Text(*name) : QString();
}

QString SetRelativeField(qint64 relativeId, const QString& column, const QString& value,
                         qint64 integerValue) {
    const std::optional<QString> name = WritableColumn("SetRelativeField", "Relatives", column);
    if (!name) return {};
    if (relativeId < 0 || !DatabaseReady()) return value;
    QVariant stored = value;
    // A flag text goes before the integer: "True" with integerValue 5 stores the flag in a flag
    // column. In any other column the 5 is stored, and with the default -1 the text itself.
    if (kRelativeFlags.contains(*name) && isBooleanText(value))
        stored = StringToBoolean(value);
    else if (integerValue >= 0)
        stored = integerValue;
    return Written(UpdateRowById("SetRelativeField", "Relatives", {{*name, stored}}, relativeId),
                   value);
}

QString SetRTPField(qint64 relativeId, const QString& column, const QString& value) {
    const std::optional<QString> name = WritableColumn("SetRTPField", "RelativeToProfile", column);
    if (!name) return {};
    const std::optional<qint64> profileId = CurrentProfileId();
    if (!profileId || relativeId < 0) return value;
    // Should the pair have several rows, the one with the lowest Id is taken, so repeated calls
    // write to the same row.
    const std::optional<RowSet> pair = App::GetData(
        "SELECT Id FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ? ORDER BY Id "
        "LIMIT 1",
        {relativeId, *profileId});
    if (!pair) return value;
    // Specific_Note takes any value as a flag, true only for "True".
    const bool isFlag = *name == "Specific_Note" ||
                        (kRelativeToProfileFlags.contains(*name) && isBooleanText(value));
    QVector<ColumnValue> values{{*name, isFlag ? QVariant(StringToBoolean(value)) : value}};
    // Note and flag go into one update, so one is not stored without the other.
    if (*name == "MRCA_Note") values.append({"Specific_Note", true});
    return Written(UpdateRowById("SetRTPField", "RelativeToProfile", values, pair->Integer("Id")),
                   value);
}

QString SetAhnentafelField(qint64 rowId, const QString& column, const QString& value) {
    // isBold keeps the text it is given ("True", "False"); readers take it as a flag.
    return SetTreeField("SetAhnentafelField", "Ahnentafel", {"Seq", "Year"}, {}, rowId, column,
                        value);
}

QString SetProfileAhnentafelField(qint64 rowId, const QString& column, const QString& value) {
    return SetTreeField("SetProfileAhnentafelField", "ProfileAhnentafel", {"Seq"},
                        kProfileAhnentafelFlags, rowId, column, value);
}

// With "Ann" stored and "Bea" incoming, "Ann" stays unless ReplaceData is on and replacing is
// allowed. An incoming value of two double quotes is empty once they are removed and changes
// nothing.
QString UpdateValueIfEmpty(const QString& stored, const QString& incoming, bool replaceAllowed) {
    const QString kept = NoDoubleQuote(stored);
    const QString offered = NoDoubleQuote(incoming);
    if (offered.isEmpty()) return kept;
    if (App::Options.ReplaceData && replaceAllowed) return offered;
    return kept.isEmpty() ? offered : kept;
}

// Follows UpdateValueIfEmpty branch by branch to answer without building its result; a change to
// the rules there must be made here too.
bool UpdateKeepsStored(QByteArrayView stored, const QString& incoming, bool replaceAllowed) {
    // The kept value holds no double quote.
    if (stored.contains('"')) return false;
    const QString offered = incoming.contains(u'"') ? NoDoubleQuote(incoming) : incoming;
    if (offered.isEmpty()) return true;
    // The incoming value wins in this case, so the stored text survives only when both are the
    // same.
    if (App::Options.ReplaceData && replaceAllowed) return SameText(stored, offered);
    // A stored value wins here; an empty one gives way to the incoming value, which is not empty
    // at this point.
    return !stored.isEmpty();
}

bool SameText(QByteArrayView utf8, const QString& text) {
    // The size is passed along because a byte view need not end in a zero byte.
    return QAnyStringView::equal(QUtf8StringView(utf8.data(), utf8.size()), text);
}

}  // namespace Globals
