/*
 * Turns the numeric status code of a Relatives row into a name or a one-line note. The code is an
 * index into a fixed table; both lookups by relative read the row through the same query and pass
 * the code through the same range check, so an unknown code yields "None" and a lookup without a
 * row yields the empty text.
 */
#include "common/RelativeStatus.h"

#include <array>

#include "app/App.h"

namespace Globals {

namespace {

struct Status {
    const char* name;
    const char* sentence;  // nullptr: the name itself
    bool withDate;         // the sentence is followed by the status date
};

// The position in the table is the stored code, so reordering or inserting entries would change
// the meaning of existing rows; a new status belongs at the end.
const std::array<Status, 16> kStatuses = {{
    {"New", "Added on ", true},
    {"Emailed", "Sent Email on ", true},
    {"No Reply", "No Reply", false},
    {"No Info", "No Information", false},
    {"Analysis", "In Analysis", false},
    {"MRCA", "MRCA Found", false},
    {"No MRCA", "MRCA Not Found", false},
    {"IBS", "Found to be IBS", false},
    {"No Contact", "No Contact Information", false},
    {"Tagged", "Tagged for Later", false},
    {"Sharing", "Sharing as of ", true},
    {"Requested", "Sharing Requested ", true},
    {"No Sharing", nullptr, false},
    {"No Tree", nullptr, false},
    {"Reviewed", nullptr, false},
    {"Adopted", nullptr, false},
}};

const Status* FindStatus(qint64 code) {
    // Checked while still signed: a negative code cast to size_t would become a huge index.
    if (code < 0 || code >= qint64(kStatuses.size())) return nullptr;
    return &kStatuses[size_t(code)];
}

std::optional<RowSet> StatusRow(qint64 relativeId) {
    return App::GetData("SELECT Short_Note, Status, Status_Date FROM Relatives WHERE Id = ?",
                        {relativeId});
}

}  // namespace

QString ToStatusName(qint64 code) {
    const Status* status = FindStatus(code);
    return status ? QString(status->name) : QStringLiteral("None");
}

QString ToRelativeStatus(qint64 relativeId) {
    const std::optional<RowSet> row = StatusRow(relativeId);
    return row ? ToStatusName(row->Integer("Status")) : QString();
}

QString ToRelativeNote(qint64 relativeId) {
    const std::optional<RowSet> row = StatusRow(relativeId);
    if (!row) return {};
    const QString note = row->Text("Short_Note").trimmed();
    if (!note.isEmpty()) return note;
    const qint64 code = row->Integer("Status");
    const Status* status = FindStatus(code);
    // Code 12 gives "No Sharing" and code 40 gives "None", both without a date.
    if (!status || !status->sentence) return ToStatusName(code);
    QString sentence = status->sentence;
    if (status->withDate) sentence += row->Text("Status_Date");
    return sentence;
}

}  // namespace Globals
