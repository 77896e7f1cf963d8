/*
 * Saves the ICW entry form in three phases. SettleMatchKey first reads the stored key and puts its
 * questions to the user, while nothing is written and no transaction is open. SaveAll then runs
 * the writes in one transaction: the relative's key, its link to the profile, then the listed
 * ICWs, each of which needs the Id that the key step settled. Failures come back to Save as an
 * exception or a returned reason, and Save puts Id back to the form's value before it reports
 * Stopped.
 */
#include "relatives/RelativeICWSave.h"

#include <QSet>
#include <utility>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "common/Relationships.h"
#include "common/Triangulations.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "records/Relative.h"
#include "records/Triangulation.h"
#include "records/WriterSession.h"

namespace {

// Status of a new ICW relative whose row carries a hint. Without a hint the status is 0, the only
// one isNewRelative accepts, so hinted relatives are not listed as new.
constexpr qint64 kStatusTagged = 9;

// A writer that met a database error has reported it already; the save then
// ends and its transaction rolls back.
struct ReportedFailure {};

// Tells a database error from other outcomes by the text's prefix alone, so the prefix has to
// match the writers' messages letter for letter.
void StopOnDatabaseError(const QString& outcome) {
    if (outcome.startsWith("Database Error: ")) throw ReportedFailure{};
}

bool isHint(const ICWEntry& entry) { return entry.hint.compare("Yes", Qt::CaseInsensitive) == 0; }

}  // namespace

// Id is declared before m_form and so is initialised first; it reads the form before the move
// empties it.
RelativeICWSave::RelativeICWSave(ICWForm form) : Id(form.relativeId), m_form(std::move(form)) {}

// Id may change on the way, to a key's owner or to what the writer returned, so the form's Id is
// kept to restore it on failure.
RelativeICWSave::Outcome RelativeICWSave::Save() {
    const std::optional<qint64> profile = Globals::CurrentProfileId();
    if (!profile) {
        Globals::ShowMsg("No profile selected");
        return Outcome::Stopped;
    }
    m_profileId = *profile;
    const qint64 formId = Id;
    std::optional<QString> notAdded;
    try {
        // Runs ahead of the transaction, so that no write is held open while the user thinks over
        // an answer.
        const KeyStep step = SettleMatchKey();
        if (step == KeyStep::Stop) return Outcome::Stopped;
        notAdded = SaveAll(step);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SaveRelativeData", error, false);
        Id = formId;
        Added = 0;
        return Outcome::Stopped;
    } catch (const ReportedFailure&) {
        Id = formId;
        Added = 0;
        return Outcome::Stopped;
    }
    // Told only once the transaction has rolled back and let go of the connection.
    if (notAdded) {
        // Added needs no reset here: this reason comes from the key step, before any pair is
        // stored.
        Globals::ShowMsg("Relative not added: " + *notAdded);
        Id = formId;
        return Outcome::Stopped;
    }
    return Outcome::Saved;
}

// Leaving before Commit, by the early return or by an exception, drops every write made so far.
// The change notice follows the commit, so listeners that read again find the stored rows.
std::optional<QString> RelativeICWSave::SaveAll(KeyStep step) {
    Transaction work(*App::db);
    WriterSession session;
    if (std::optional<QString> notAdded = SaveMatchKey(step)) return notAdded;
    SaveRTP(Id, m_form.cMs, m_form.segments);
    // Every relative paired with this one in any way, the pairs of this save
    // joining them, so that a pair is stored without looking it up again.
    // Where the read failed (reported) each pair is looked up.
    const std::optional<QVector<qint64>> icws = Globals::ReadICW(Id);
    // After a failed read the set starts with the relative itself, so a row that carries its own
    // key makes no pair of the relative with itself.
    QSet<qint64> related{Id};
    if (icws) related = QSet<qint64>(icws->cbegin(), icws->cend());
    for (const ICWEntry& entry : std::as_const(m_form.icws))
        SaveICW(entry, related, icws.has_value());
    session.Finish();
    work.Commit();
    RecordChanges{.kinds = RecordChanges::Fields | RecordChanges::ProfileLinks, .relativeIds = {Id}}
        .Tell();
    return std::nullopt;
}

// Chooses the step from the form's Id and the key's row. A new relative with a known key gives
// Keep, once the user agrees; with an unknown key, Create. A stored relative gives Rename for its
// own key and Insert for an unknown one. Another relative's key stops the save.
RelativeICWSave::KeyStep RelativeICWSave::SettleMatchKey() {
    const RowSet row = App::db->Query(
        "SELECT Id, RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ? "
        "ORDER BY Id LIMIT 1",
        {m_form.key, m_form.source});
    const bool found = !row.AfterLastRow();
    const bool blank = m_form.key.trimmed().isEmpty();
    if (Id == -1 && found) {
        const qint64 owner = row.Integer("RelativeId");
        const QString name =
            Globals::ToPrivitizedName(Globals::ToRelativeField(owner, "Relative_Name"));
        if (!Globals::YesNo("Relative Exists", "This Relative Key is already in use.",
                            "Add the ICWs to " + name + "?"))
            return KeyStep::Stop;
        // From here on the save works for the key's owner; the name typed in the form is not
        // stored.
        Id = owner;
        return KeyStep::Keep;
    }
    // Another relative's key is never renamed or taken over.
    if (found && row.Integer("RelativeId") != Id) {
        Globals::ShowMsg("This Relative Key is already in use.");
        return KeyStep::Stop;
    }
    // The row found can only be this relative's own, since both other cases have returned.
    if (found) {
        m_keyRowId = row.Integer("Id");
        return KeyStep::Rename;
    }
    // Tested only where a key row would be added; a key of nothing but spaces counts as blank.
    if (blank) {
        Globals::ShowMsg("Invalid Relative Key");
        return KeyStep::Stop;
    }
    return Id == -1 ? KeyStep::Create : KeyStep::Insert;
}

std::optional<QString> RelativeICWSave::SaveMatchKey(KeyStep step) {
    switch (step) {
        case KeyStep::Create: {
            Relative relative;
            relative.Relative_Name = m_form.name;
            relative.ProfileId = m_profileId;
            relative.PrimaryKey = m_form.key;
            relative.OtherLink = m_form.key;
            relative.DataSource = m_form.source;
            Id = relative.AddRelativeToDatabase(false);
            // Comes before the -1 test, so that an error already reported is not shown a second
            // time as "Relative not added".
            StopOnDatabaseError(relative.ErrorMsg);
            if (Id == -1) return relative.ErrorMsg;
            return std::nullopt;
        }
        case KeyStep::Rename:
            Writer::Execute("UPDATE MatchKeys SET MatchName = ? WHERE Id = ?",
                            {m_form.name, m_keyRowId});
            return std::nullopt;
        case KeyStep::Insert:
            Writer::Insert(
                "MatchKeys",
                {"MatchSource", "MatchKey", "RelativeId", "IsNew", "MatchName", "isPrimaryKey"},
                {m_form.source, m_form.key, Id, true, m_form.name, true});
            return std::nullopt;
        // Keep leaves the owner's key row untouched; the link and the ICWs are still saved.
        case KeyStep::Keep:
        case KeyStep::Stop:
            break;
    }
    return std::nullopt;
}

// A missing link is created with 0 for absent totals, and with a relationship only when cM is
// above 0. On an existing link only the entered totals are replaced: cMs 45.5 without segments
// changes DNA_Shared and leaves Segments and Relationship alone.
void RelativeICWSave::SaveRTP(qint64 relativeId, std::optional<double> cMs,
                              std::optional<qint64> segments) {
    const RowSet link = Writer::Query(
        "SELECT Id FROM RelativeToProfile WHERE ProfileId = ? AND RelativeId = ? ORDER BY Id "
        "LIMIT 1",
        {m_profileId, relativeId});
    if (link.AfterLastRow()) {
        const double shared = cMs.value_or(0);
        Writer::Insert("RelativeToProfile",
                       {"ProfileId", "RelativeId", "Segments", "DNA_Shared",
                        "Shared_23andMe_Status", "Side", "Relationship"},
                       {m_profileId, relativeId, segments.value_or(0), shared, false, "?",
                        shared > 0 ? Globals::CalcRelationship(shared) : QVariant()});
        return;
    }
    const qint64 linkId = link.Integer("Id");
    if (cMs)
        Writer::Execute("UPDATE RelativeToProfile SET DNA_Shared = ? WHERE Id = ?", {*cMs, linkId});
    if (segments)
        Writer::Execute("UPDATE RelativeToProfile SET Segments = ? WHERE Id = ?",
                        {*segments, linkId});
}

// The relative is looked up before the pair is tested, so a hint also reaches a relative that is
// paired already. Of two rows with one key, the second finds its Id in related and adds nothing.
void RelativeICWSave::SaveICW(const ICWEntry& entry, QSet<qint64>& related, bool isComplete) {
    if (entry.name.isEmpty() || entry.key.isEmpty()) return;
    const qint64 icwId = ICWRelative(entry);
    if (icwId == -1) return;
    if (related.contains(icwId)) return;
    Triangulation pair;
    pair.r1 = Id;
    pair.r2 = icwId;
    pair.MatchSource = m_form.source;
    // The unchecked insert is allowed only with a complete set, which has just shown that the pair
    // is not stored.
    if (isComplete ? pair.AddUnstoredICW() : pair.AddToDatabase()) {
        ++Added;
        related.insert(icwId);
    }
    StopOnDatabaseError(pair.ErrorMsg);
}

// The known relative of the row's key, its hint flags set when the page showed
// a common ancestor; otherwise a new relative from the row. -1 when the writer
// stored none.
qint64 RelativeICWSave::ICWRelative(const ICWEntry& entry) {
    const qint64 known = Writer::ToRelativeId(entry.key, m_form.source);
    if (known != -1) {
        // A known relative keeps its name and totals; only the hint is taken from the row, and a
        // family group already set stays.
        if (isHint(entry))
            Writer::Execute(
                "UPDATE Relatives SET hasAncestryHint = 1, FamilyGroup = CASE WHEN "
                "ifnull(FamilyGroup, '') = '' THEN 'Hint' ELSE FamilyGroup END WHERE Id = ?",
                {known});
        return known;
    }
    Relative relative;
    relative.Relative_Name = entry.name;
    relative.ProfileId = m_profileId;
    relative.PrimaryKey = entry.key;
    relative.OtherLink = entry.key;
    relative.DataSource = m_form.source;
    relative.TotalCMS = Globals::LeadingNumber(entry.cMs);
    relative.TotalSegments = Globals::LeadingInteger(entry.segments);
    relative.hasHint = isHint(entry);
    relative.Status = relative.hasHint ? kStatusTagged : 0;
    const qint64 id = relative.AddUnknownRelative();
    StopOnDatabaseError(relative.ErrorMsg);
    return id;
}
