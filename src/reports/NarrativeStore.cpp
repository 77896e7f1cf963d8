/*
 * Moves a styled document between a QTextDocument and its database row, which holds the text as
 * RTF beside a record of paragraph alignments. One flag, set by the two factories, picks the
 * table, the key and the SQL for a report or a working document. Loading, saving, deleting and
 * testing for existence find their row through the same query, so they agree on which row is meant
 * when a key has several. Database errors are caught in these operations, reported with the
 * operation's context and turned into a failure result.
 */
#include "reports/NarrativeStore.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <optional>

#include "app/App.h"
#include "common/RecordAccess.h"
#include "db/Database.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/NarrativeDocument.h"
#include "reports/Rtf.h"

namespace {

// Columns that the query did not select stay empty, so the same struct serves an Id lookup and a
// full read.
struct StoredRow {
    qint64 id = -1;
    QString document;
    QString alignments;
};

// The first row's Id and columns; throws on a failure.
std::optional<StoredRow> ReadFirstRow(const QString& sql, const QVariantList& key) {
    Statement row(*App::db, sql);
    row.Bind(key);
    if (!row.Step()) return std::nullopt;
    return StoredRow{row.Integer(0), row.ColumnCount() > 1 ? row.Text(1) : QString(),
                     row.ColumnCount() > 2 ? row.Text(2) : QString()};
}

}  // namespace

NarrativeStore NarrativeStore::WorkingDocument(qint64 profileId, qint64 seq) {
    NarrativeStore store;
    store.m_profileId = profileId;
    store.m_seq = seq;
    return store;
}

NarrativeStore NarrativeStore::Report(const QString& groupName) {
    NarrativeStore store;
    store.m_isReport = true;
    store.m_groupName = groupName;
    return store;
}

QString NarrativeStore::Context(const char* operation) const {
    return QString(m_isReport ? "ConfirmAncestors." : "DocumentAncestor.") + operation;
}

// The placeholders must agree in number and order with Key(): one group name, or the profile and
// then the ancestor's number. The columns are pasted into the SQL as they stand, so pass constant
// text here and never a value.
QString NarrativeStore::FirstRowQuery(const QString& columns) const {
    return "SELECT " + columns +
           (m_isReport ? " FROM Narratives WHERE CaseFold(GrpName) = CaseFold(?)"
                       : " FROM WorkingDocuments WHERE ProfileId = ? AND Seq = ?") +
           " ORDER BY Id LIMIT 1";
}

QVariantList NarrativeStore::Key() const {
    return m_isReport ? QVariantList{m_groupName} : QVariantList{m_profileId, m_seq};
}

std::optional<qint64> NarrativeStore::FirstId() const {
    const std::optional<StoredRow> row = ReadFirstRow(FirstRowQuery("Id"), Key());
    if (!row) return std::nullopt;
    return row->id;
}

bool NarrativeStore::Load(QTextDocument& document) const {
    // Clearing comes first so that each early false leaves an empty document rather than the
    // previous one.
    document.clear();
    if (!Globals::DatabaseReady()) return false;
    std::optional<StoredRow> stored;
    try {
        stored = ReadFirstRow(FirstRowQuery(m_isReport ? "Id, Narrative, ColumnAlignments"
                                                       : "Id, WorkingDocument, ColumnAlignments"),
                              Key());
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(Context("LoadNarrative"), error, false);
        return false;
    }
    if (!stored) return false;
    NarrativeDocument narrative(document);
    // Read replaces the whole document, so the record, which counts paragraphs, can be applied
    // after it and not before.
    const bool isRtf = Rtf::Read(stored->document, document);
    if (!stored->alignments.isEmpty()) {
        narrative.ApplyAlignmentRecord(stored->alignments);
    } else if (m_isReport && !isRtf) {
        // The older plain-text form: lines between carriage returns.
        static const QRegularExpression breaks("\r\n|\r|\n");
        // The pattern tries the pair first, so "a\r\nb" becomes "a~b" and not "a~~b".
        narrative.ReformatNarrative(QString(stored->document).replace(breaks, "~"));
    }
    return true;
}

NarrativeStore::Saved NarrativeStore::Save(QTextDocument& document,
                                           const QString& ancestorName) const {
    const NarrativeDocument narrative(document);
    // An empty working document may be stored; an empty report may not.
    if (m_isReport && narrative.ParagraphCount() == 0) return Saved::Refused;
    const QString record = narrative.AlignmentRecord();
    const QString rtf = QString::fromLatin1(Rtf::Write(document));
    if (!Globals::DatabaseReady()) return Saved::Failed;
    try {
        // The lookup and the write share one transaction, so the choice between update and insert
        // belongs to the same unit of work as its result.
        Transaction work(*App::db);
        const std::optional<qint64> id = FirstId();
        if (id) {
            // Both statements take alignments, document and Id in this order, so one parameter
            // list serves them.
            App::db->Execute(m_isReport
                                 ? "UPDATE Narratives SET ColumnAlignments = ?, Narrative = ? "
                                   "WHERE Id = ?"
                                 : "UPDATE WorkingDocuments SET ColumnAlignments = ?, "
                                   "WorkingDocument = ? WHERE Id = ?",
                             {record, rtf, *id});
        } else if (m_isReport) {
            App::db->InsertRow("Narratives", {"GrpName", "ColumnAlignments", "Narrative"},
                               {m_groupName, record, rtf});
        } else {
            App::db->InsertRow(
                "WorkingDocuments",
                {"ProfileId", "Seq", "ColumnAlignments", "WorkingDocument", "AncestorName"},
                {m_profileId, m_seq, record, rtf, ancestorName});
        }
        // Inside the try block, so that a DatabaseError from the commit is reported as Failed too.
        work.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(Context("btnSave_MouseUp"), error, false);
        return Saved::Failed;
    }
    return Saved::Stored;
}

bool NarrativeStore::Delete() const {
    if (!Globals::DatabaseReady()) return false;
    try {
        Transaction work(*App::db);
        // With no row there is nothing to delete, and the result is still true.
        const std::optional<qint64> id = FirstId();
        if (id)
            App::db->Execute(m_isReport ? "DELETE FROM Narratives WHERE Id = ?"
                                        : "DELETE FROM WorkingDocuments WHERE Id = ?",
                             {*id});
        work.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(Context("btnDelete_MouseUp"), error, false);
        return false;
    }
    return true;
}

bool NarrativeStore::Exists() const {
    if (!Globals::DatabaseReady()) return false;
    try {
        return FirstId().has_value();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(Context("Exists"), error, false);
        return false;
    }
}
