#include <iterator>
#include <vector>
#include <utility>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/FieldAccess.h"
#include "common/Links.h"
#include "common/Lists.h"
#include "common/RecordAccess.h"
#include "common/RelativeKeys.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "records/ProfileLinkWrite.h"
#include "records/Relative.h"
#include "records/WriterSession.h"

namespace {

bool isImportRunning() {
    return App::ImportState != App::ImportThreadState::NotRunning;
}

// An ethnicity list is stored one part per line.
QString EthnicityLines(const QString& list) {
    return QString(list).replace(';', Globals::EndOfLine());
}

// The columns of a stored relative that its completion compares, in the order
// they are read.
enum StoredColumn {
    kDataSource,
    kName,
    kContactName,
    kSex,
    kMaternal,
    kPaternal,
    kEthnicity,
    kSurnames,
    kLocations,
    kEmail,
    kPhone,
    kShortNote,
    kUserDefined,
    kStatus,
    kHint,
};
constexpr const char* kStoredColumns[] = {
    "Data_Source",  "Relative_Name",   "Contact_Name",  "Sex",           "Maternal_Haplogroup",
    "Paternal_Haplogroup", "Ethnicity", "Surname_List", "Family_Locations", "Contact_Email",
    "Contact_Phone", "Short_Note",     "UserDefined",   "Status",        "hasAncestryHint"};

// Whether the key row holds that name.
bool KeyHoldsName(const Writer::KeyRow& key, const QString& name) {
    return key.id != -1 && key.matchName.typeId() == QMetaType::QString &&
           key.matchName.toString() == name;
}

// A copy of a stored relative's rows that its write may change, made only when
// it writes: the relative's row, the name of the key row that found it (the
// only value of that row the write stores), the last key row's Id when the
// write may add keys (they come after it), and the rows of its profile links
// and web links. Inside an open transaction a failed write puts back what it
// changed from this copy instead of a savepoint: a savepoint copies each page
// that the write touches, which on the encrypted file costs several times the
// write itself. The web links are copied only when the write stores one.
class StoredRows {
public:
  StoredRows(qint64 relativeId, bool storesWebLinks, Writer::KeyRow key, bool addsKeys)
      : m_relativeId(relativeId),
        m_relative(Row()),
        m_key(std::move(key)),
        m_lastKeyId(addsKeys ? std::optional<qint64>(
                                   Writer::FirstInteger("SELECT max(Id) FROM MatchKeys").value_or(0))
                             : std::nullopt) {
      const size_t tables = storesWebLinks ? std::size(kLinkedTables) : kWebLinks;
      for (size_t i = 0; i < tables; ++i) m_linked.push_back(Linked(kLinkedTables[i]));
  }

    // Puts the rows back as they were; the write of a stored relative deletes
    // none of them. Should that fail, the whole transaction is rolled back, so
    // that no half-written relative is kept; after a failure that rolled it
    // back already there is nothing to put back.
    void Restore() const {
        if (App::db->InTransaction()) {
            try {
                PutBack("Relatives", m_relative, Row());
                PutBackKeys();
                for (size_t i = 0; i < m_linked.size(); ++i)
                    PutBack(kLinkedTables[i], m_linked.at(i), Linked(kLinkedTables[i]));
            } catch (const DatabaseError&) {
                try {
                    App::db->Execute("ROLLBACK");
                } catch (const DatabaseError&) {
                }
            }
        }
        // What the writers know of keys and names may come from the undone work.
        App::db->NoteRollback();
    }

private:
  static constexpr const char* kLinkedTables[] = {"RelativeToProfile", "RelativeLinks"};
  static constexpr size_t kWebLinks = 1;

  // The key row gets back its name; the keys the write added are deleted.
  void PutBackKeys() const {
      if (m_key.id != -1)
          Writer::Execute("UPDATE MatchKeys SET MatchName = ?1 WHERE Id = ?2 AND MatchName IS NOT ?1",
                          {m_key.matchName, m_key.id});
      if (m_lastKeyId)
          Writer::Execute("DELETE FROM MatchKeys WHERE RelativeId = ? AND Id > ?",
                          {m_relativeId, *m_lastKeyId});
  }

    RowSet Row() const {
        return Writer::Query("SELECT * FROM Relatives WHERE Id = ?", {m_relativeId});
    }

    RowSet Linked(const char* table) const {
        return Writer::Query(QString("SELECT * FROM %1 WHERE RelativeId = ?").arg(table),
                             {m_relativeId});
    }

    // Each row of now that before has no row of its Id is deleted; the others
    // get back the values that differ.
    static void PutBack(const char* table, RowSet before, RowSet now) {
        for (now.MoveToFirstRow(); !now.AfterLastRow(); now.MoveToNextRow()) {
            const qint64 id = now.Integer("Id");
            before.MoveToFirstRow();
            while (!before.AfterLastRow() && before.Integer("Id") != id) before.MoveToNextRow();
            if (before.AfterLastRow()) {
                Writer::Execute(QString("DELETE FROM %1 WHERE Id = ?").arg(table), {id});
                continue;
            }
            for (int column = 0; column < now.ColumnCount(); ++column)
                if (now.Value(column) != before.Value(column))
                    now.SetValue(now.ColumnName(column), before.Value(column));
            now.SaveRow(table);
        }
    }

    qint64 m_relativeId;
    RowSet m_relative;
    Writer::KeyRow m_key;
    std::optional<qint64> m_lastKeyId;
    std::vector<RowSet> m_linked;
};

}  // namespace

qint64 Relative::AddRelativeToDatabase(bool skipProfileLink) {
    // The import thread never reads the window: there the record's own profile
    // stands for the current one.
    if (!isImportRunning())
        return AddRelativeToDatabase(skipProfileLink, Globals::CurrentProfileId());
    const bool hasProfile = ProfileId >= 0;
    return AddRelativeToDatabase(skipProfileLink,
                                 hasProfile ? std::optional<qint64>(ProfileId) : std::nullopt);
}

qint64 Relative::AddRelativeToDatabase(bool skipProfileLink,
                                       std::optional<qint64> currentProfileId) {
    return Add(skipProfileLink, currentProfileId, false);
}

qint64 Relative::AddUnknownRelative() { return Add(false, Globals::CurrentProfileId(), true); }

qint64 Relative::Add(bool skipProfileLink, std::optional<qint64> currentProfileId,
                     bool isKeyUnknown) {
    // A key without a row counts as primary.
    if (!isKeyUnknown && !Globals::isPrimaryKey(PrimaryKey, DataSource)) {
        ErrorMsg = "Skipped Other Relative";
        return -1;
    }
    bool isAdded = false;
    bool removeOnFailure = false;
    std::optional<StoredRows> before;
    try {
        const Writer::KeyRow key =
            isKeyUnknown ? Writer::KeyRow{} : Writer::FirstKeyRow(PrimaryKey, DataSource);
        Id = key.relativeId;
        if (ProfileId == -1) {
            if (!currentProfileId || *currentProfileId < 0) {
                TellNoProfile();
                return -1;
            }
            ProfileId = *currentProfileId;
        }
        if (Relative_Name.isEmpty()) Relative_Name = "Name Blank";
        // The relative, its keys and its links are kept together or not at all.
        // Inside an open transaction (an import's batch) a new relative's rows
        // are deleted again on a failure, and a stored one's are put back.
        const bool inBatch = App::db->InTransaction();
        // What changes is decided first: a stored relative that the record
        // leaves as it is costs no copy and no write.
        std::optional<Writer::Changes> completion;
        if (Id != -1 && inBatch) completion = CompletedStoredRelative();
        const bool putsBack = completion.has_value();
        std::optional<Transaction> work;
        if (!putsBack) {
            if (Id != -1 || !inBatch)
                work.emplace(*App::db);
            else
                removeOnFailure = true;
            if (Id != -1 && !inBatch) completion = CompletedStoredRelative();
            if (Id != -1 && !completion) DropKeysOfGoneRelative();
        }
        if (completion) {
            const Writer::Changes& relative = *completion;
            // A decided side gives way to the incoming one under ReplaceData.
            ProfileLinkWrite link;
            if (!skipProfileLink)
                link = DecideProfileLink(currentProfileId, App::Options.ReplaceData);
            else if (!Side.isEmpty())
                link = DecideSide(App::Options.ReplaceData);
            // The name goes to the key's first row at the source.
            const bool renamesKey = DataSource == -1 || !KeyHoldsName(key, Relative_Name);
            // A stored relative adds no key but its second one.
            const bool addsKeys = !SecondaryKey.isEmpty();
            if (putsBack && (!relative.isEmpty() || link.Writes() || renamesKey || addsKeys ||
                             StoresWebLinks()))
                before.emplace(Id, StoresWebLinks(), key, addsKeys);
            relative.Write("Relatives", Id);
            WriteProfileLink(link);
            if (renamesKey) UpdateKeyName(PrimaryKey, DataSource, Relative_Name);
        } else {
            if (!App::Options.ImportAddRelatives) {
                ErrorMsg = "New Relative Skipped";
                return -1;
            }
            if (PrimaryKey.isEmpty()) {
                ErrorMsg = "Primary Key Blank";
                return -1;
            }
            InsertRelative();
            isAdded = true;
            InsertKey(DataSource, PrimaryKey, Relative_Name);
            if (!skipProfileLink) {
                // The new row of an unknown key has no stored link to look up.
                if (!isKeyUnknown)
                    LinkToProfile(currentProfileId, false);
                else if (currentProfileId && *currentProfileId >= 0)
                    InsertProfileLink(SideCode());
            }
        }
        if (!SecondaryKey.isEmpty()) InsertKeyIfNew(DataSource, SecondaryKey, {});
        SaveLinks(isAdded && isKeyUnknown);
        if (work) work->Commit();
    } catch (const DatabaseError& error) {
        if (isAdded && removeOnFailure) RemoveAddedRows();
        if (before) before->Restore();
        if (isAdded) Id = -1;
        ErrorMsg = Writer::FailureWord("Relative/AddRelativeToDatabase", error);
        return -1;
    }
    App::AddToLog(isAdded ? "Added" : "Updated", Relative_Name, App::eLogFile::AddEntry);
    if (isAdded) MainLink::Current().SetResetRelativeList();
    return Id;
}

// Deletes what a failed write of a new relative stored under its Id. The
// first failure is the one reported; another one here leaves the rest.
void Relative::RemoveAddedRows() {
    try {
        Writer::Execute("DELETE FROM MatchKeys WHERE RelativeId = ?", {Id});
        Writer::Execute("DELETE FROM RelativeToProfile WHERE RelativeId = ?", {Id});
        Writer::Execute("DELETE FROM RelativeLinks WHERE RelativeId = ?", {Id});
        Writer::Execute("DELETE FROM Relatives WHERE Id = ?", {Id});
    } catch (const DatabaseError&) {
    }
}

void Relative::TellNoProfile() {
    const QString message = "No profile selected";
    // The import thread opens no message box: its loops log the word.
    if (isImportRunning())
        ErrorMsg = message;
    else
        Globals::ShowMsg(message);
}

// A stored column, read while the statement holds its row: a text that the
// completion keeps is compared as UTF-8, without making a string of it.
struct Relative::StoredRow {
    const Statement::LockedRow& row;

    QVariant Value(StoredColumn column) const { return row.Value(column); }
    QString Text(StoredColumn column) const { return Value(column).toString(); }
    bool IsText(StoredColumn column) const { return row.IsText(column); }
    QByteArrayView Utf8(StoredColumn column) const { return row.Utf8(column); }
    // Whether the column holds a text that completing it with incoming keeps.
    bool Keeps(StoredColumn column, const QString& incoming) const {
        return IsText(column) && Globals::UpdateKeepsStored(Utf8(column), incoming, true);
    }
    // Whether the column holds exactly the text.
    bool Holds(StoredColumn column, const QString& text) const {
        return IsText(column) && Globals::SameText(Utf8(column), text);
    }
};

std::optional<Writer::Changes> Relative::CompletedStoredRelative() const {
    static const QString read = QString("SELECT %1 FROM Relatives WHERE Id = ?")
                                    .arg(QStringList(std::begin(kStoredColumns),
                                                     std::end(kStoredColumns))
                                             .join(", "));
    std::optional<Writer::Changes> changes;
    Writer::ReadFirstRow(
        read, [&](const Statement::LockedRow& row) { changes = CompletedColumns(StoredRow{row}); },
        Id);
    return changes;
}

void Relative::DropKeysOfGoneRelative() {
    Writer::Execute("DELETE FROM MatchKeys WHERE RelativeId = ?", {Id});
    Id = -1;
}

// A formatted list comes out of the formatting unchanged: the imported one is
// not formatted again.
QString Relative::StoredSurnameList() const {
    if (Surname_List == m_importedSurnameList) return Surname_List;
    return Globals::ToFormatedSurnameList(Surname_List, ";");
}

void Relative::InsertRelative() {
    using Globals::NoDoubleQuote;
    static const Writer::InsertInto insert(
        "Relatives",
        {"Relative_Name", "Contact_Name", "Sex", "Maternal_Haplogroup", "Paternal_Haplogroup",
         "Ethnicity", "Surname_List", "Ancestor_List", "Family_Locations", "Contact_Email",
         "Contact_Phone", "Data_Source", "Short_Note", "Research_Notes", "Status", "Status_Date",
         "Side", "Ahnentafel_is_Locked", "ConvertedLinks", "hasAncestryHint", "UserDefined"});
    Id = Writer::InsertRow(
        insert, NoDoubleQuote(Relative_Name), NoDoubleQuote(Contact_Name), Sex, Maternal_Halogroup,
        Paternal_Halogroup, EthnicityLines(Globals::ToFormatedData(Ethnicity)),
        NoDoubleQuote(StoredSurnameList()),
        NoDoubleQuote(Ancestor_List), NoDoubleQuote(Globals::ToFormatedData(Locations)),
        NoDoubleQuote(Email), NoDoubleQuote(Phone), DataSource, NoDoubleQuote(Short_Note),
        NoDoubleQuote(Research_Notes), Status, Globals::toMMDDYYYY(), Side, false, true, hasHint,
        UserDefined);
    if (!Research_Notes.isEmpty()) Writer::ConvertOldNotes();
}

Writer::Changes Relative::CompletedColumns(const StoredRow& stored) const {
    Writer::Changes changes;
    const auto setIfDiffers = [&](StoredColumn column, const QVariant& value) {
        changes.SetIfDiffers(kStoredColumns[column], stored.Value(column), value);
    };
    const auto complete = [&stored](StoredColumn column, const QString& incoming) {
        return Globals::UpdateValueIfEmpty(stored.Text(column), incoming, true);
    };
    // A text that the completion keeps is left as stored.
    const auto completeText = [&](StoredColumn column, const QString& incoming) {
        if (!stored.Keeps(column, incoming)) setIfDiffers(column, complete(column, incoming));
    };
    setIfDiffers(kDataSource,
                 RowSet::ToInteger(stored.Value(kDataSource)) == DataSource ? DataSource : 0);
    completeText(kName, Relative_Name);
    completeText(kContactName, Contact_Name);
    completeText(kSex, Sex);
    completeText(kMaternal, Maternal_Halogroup);
    completeText(kPaternal, Paternal_Halogroup);
    // Only whether the formatted list is empty counts when no list came; a
    // kept list without a semicolon is stored one part per line already.
    const QString ethnicity = Ethnicity.isEmpty() ? QString() : Globals::ToFormatedData(Ethnicity);
    if (!stored.Keeps(kEthnicity, ethnicity) || stored.Utf8(kEthnicity).contains(';'))
        setIfDiffers(kEthnicity, EthnicityLines(complete(kEthnicity, ethnicity)));
    // The imported list met again is its own merge.
    if (!(Surname_List == m_importedSurnameList && !Surname_List.isEmpty() &&
          stored.Holds(kSurnames, Surname_List) && stored.Keeps(kSurnames, Surname_List)))
        setIfDiffers(kSurnames, complete(kSurnames, MergedSurnameList(stored.Text(kSurnames))));
    completeText(kLocations, Locations);
    // A single trimmed address met again is its own merge.
    if (!(!Email.isEmpty() && !Email.contains(';') && Email.trimmed() == Email &&
          stored.Holds(kEmail, Email)))
        setIfDiffers(kEmail, MergedEmails(stored.Text(kEmail)));
    completeText(kPhone, Phone);
    completeText(kShortNote, Short_Note);
    completeText(kUserDefined, UserDefined);
    setIfDiffers(kStatus, Status > 0 ? QVariant(Status) : stored.Value(kStatus));
    // A source without a hint column never clears a stored hint.
    setIfDiffers(kHint, hasHint || Globals::FlagValue(stored.Value(kHint)));
    return changes;
}

// A stored list the same as the imported one, which is formatted, is the
// merge of the two.
QString Relative::MergedSurnameList(const QString& stored) const {
    if (stored.isEmpty()) return StoredSurnameList();
    if (stored == Surname_List && Surname_List == m_importedSurnameList) return stored;
    return Globals::ToFormatedSurnameList(stored + ";" + Surname_List, ";");
}

// The stored addresses with the record's, sorted: a list merged with itself
// is the list sorted once, which for a single address is that address trimmed.
QString Relative::MergedEmails(const QString& stored) const {
    if (stored == Email && !Email.contains(';')) {
        QString address = Email.trimmed();
        if (!address.isEmpty()) return address;
    }
    return Globals::SortedAncestorList(stored + ";" + Email);
}

bool Relative::StoresWebLinks() const { return !Family_Tree.isEmpty() || !OtherLink.isEmpty(); }

void Relative::SaveLinks(bool hasNoLinks) {
    if (!Family_Tree.isEmpty())
        Globals::StoreTreeLink(Id, DataSource, Family_Tree, Globals::TreeLinkMode::AddOnly);
    if (OtherLink.isEmpty()) return;
    if (hasNoLinks)
        Globals::AddProfileLink(Id, ProfileId, DataSource, OtherLink);
    else
        Globals::StoreProfileLink(Id, ProfileId, DataSource, OtherLink, false);
}
