/*
 * Stores the groups with their colours, surnames and MRCAs, renames groups in the tables that
 * refer to them, and tells the pages about it. Colours are read through a cache loaded in one
 * query; a writer changes the database first, then updates or clears the cache, then calls
 * TellGroupNames. Inside a transaction the notices are gathered into one, delivered when the
 * transaction is done. The cache and the gathered notice each have their own mutex. The Store
 * functions let a DatabaseError through to the caller, while UpdateGroupColor and
 * ChangeDBGroupName wrap them and report it.
 */
#include "common/GroupNames.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <cmath>
#include <mutex>

#include "app/App.h"
#include "app/ListBackground.h"
#include "app/MainLink.h"
#include "common/Colors.h"
#include "common/Groups.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "common/TreeSurnames.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

// The group-name notice gathered while a transaction is open, known by the
// connection and the number of its outermost transaction: a notice that a
// cancelled work never told gives way to the next transaction's.
struct PendingNotice {
    std::mutex mutex;
    // Empty while no notice waits; guarded by the mutex, as are the two fields after it.
    std::optional<RecordChanges> changes;
    const Database* database = nullptr;
    qint64 transaction = -1;
};

// Made at the first call; C++ guarantees that two threads calling at once still get one object.
PendingNotice& Pending() {
    static PendingNotice pending;
    return pending;
}

// Tells on the window's thread; the pages read the colours afresh.
void Deliver(const RecordChanges& changes) {
    // Cleared before the pages are told, because they read the colours again while Tell runs.
    ClearGroupColors();
    QCoreApplication* const application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread())
        QMetaObject::invokeMethod(application, [changes] { changes.Tell(); },
                                  Qt::QueuedConnection);
    else
        changes.Tell();
}

void TellGathered() {
    std::optional<RecordChanges> changes;
    {
        PendingNotice& pending = Pending();
        std::lock_guard lock(pending.mutex);
        // Taken out under the lock but delivered after it is released, so that a page which calls
        // TellGroupNames in answer does not wait on a mutex its own thread holds. Taking it out
        // also means that a further call finds nothing to tell.
        changes = std::exchange(pending.changes, std::nullopt);
    }
    if (changes) Deliver(*changes);
}

// The stored colours by group name, read in one query and kept until a write.
struct ColorCache {
    std::mutex mutex;
    // Compared with App::db on each use, so that colours read from one connection are not shown
    // for another.
    const Database* database = nullptr;  // the connection the colours were read from
    bool loaded = false;
    QHash<QString, QColor> colors;
};

ColorCache& Cache() {
    static ColorCache cache;
    return cache;
}

// The cached colour of the group; loads the cache first when needed. A failed
// read leaves it unloaded and gives nothing.
std::optional<QColor> CachedColor(const QString& name) {
    ColorCache& cache = Cache();
    // Held during the query as well, so that threads asking at the same time load the cache once.
    std::lock_guard lock(cache.mutex);
    if (!cache.loaded || cache.database != App::db.get()) {
        cache.colors.clear();
        cache.loaded = false;
        try {
            RowSet rows = App::db->Query("SELECT GroupName, ColorMe FROM GroupNames ORDER BY Id");
            for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
                // With several rows of one name the lowest Id wins, the same row that FindGroup
                // picks.
                if (!cache.colors.contains(rows.Text("GroupName")))
                    cache.colors.insert(rows.Text("GroupName"), TextToColor(rows.Text("ColorMe")));
            }
            cache.database = App::db.get();
            cache.loaded = true;
        } catch (const DatabaseError&) {
            // The caller cannot tell a failed read from an unknown group by this result.
            // GetGroupColor therefore asks FindGroup before it adds anything.
            return std::nullopt;
        }
    }
    const auto found = cache.colors.constFind(name);
    if (found == cache.colors.constEnd()) return std::nullopt;
    return *found;
}

// After a write of the group's first row: the cache, when loaded from this
// connection, holds the written colour instead of being read again.
void NoteColor(const QString& name, const QString& colorText) {
    ColorCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    // An unloaded cache is left alone: the next read fills it from the database, the new colour
    // included. Outside a transaction the notice that follows clears the cache anyway, so the
    // entry mainly serves reads made before an open transaction ends.
    if (cache.loaded && cache.database == App::db.get())
        cache.colors.insert(name, TextToColor(colorText));
}

// The first row of the group; nothing when it has none. A failed read throws,
// so that it is never taken for a missing group.
std::optional<RowSet> FindGroup(const QString& name) {
    RowSet rows =
        App::db->Query("SELECT * FROM GroupNames WHERE GroupName = ? ORDER BY Id LIMIT 1", {name});
    if (rows.AfterLastRow()) return std::nullopt;
    return rows;
}

// Takes the maternal MRCA before the paternal one, as UpdateGroupName does, while UpdateGroup has
// them the other way round. All are plain texts, so the compiler does not notice a swap.
void AddGroup(const QString& name, const QString& colorText, const QString& surnameList,
              const QString& maternalMRCA, const QString& paternalMRCA) {
    App::db->InsertRow("GroupNames",
                       {"GroupName", "ColorMe", "SurnameList", "Maternal_MRCA", "Paternal_MRCA"},
                       {name, colorText, surnameList, maternalMRCA, paternalMRCA});
}

QString RandomPaletteColorText() { return ColorToText(App::GetColor(App::RandomGen())); }

// An MRCA text of the MRCA tab is the name followed by "(generation)".
QString MRCAName(const QString& text) {
    // "Smith (4)" gives "Smith"; a text without a parenthesis is returned untouched, blanks
    // included.
    const qsizetype at = text.indexOf('(');
    return at < 0 ? text : text.left(at).trimmed();
}

// An empty stored name belongs to nobody and may be filled in. An empty given name against a
// stored one counts as another person.
bool isOtherPerson(const QString& stored, const QString& given) {
    return !stored.isEmpty() && stored.compare(given, Qt::CaseInsensitive) != 0;
}

struct TableColumn {
    const char* table;
    const char* column;
};

// The names are fixed literals, which is why StoreDBGroupName can put them into its SQL text.
// SegmentColorsGrp leaves the switch for the last return, so every path gives a result.
TableColumn Where(GroupColumn column) {
    switch (column) {
        case GroupColumn::MatchesGrp:
            return {"Matches", "Grp"};
        case GroupColumn::AncestrySegmentsGrp:
            return {"AncestrySegments", "Grp"};
        case GroupColumn::SegmentsSegmentName:
            return {"Segments", "SegmentName"};
        case GroupColumn::NarrativesGrpName:
            return {"Narratives", "GrpName"};
        case GroupColumn::ProfileAhnentafelGrpName:
            return {"ProfileAhnentafel", "GrpName"};
        case GroupColumn::AhnentafelGrpName:
            return {"Ahnentafel", "GrpName"};
        case GroupColumn::RelativesFamilyGroup:
            return {"Relatives", "FamilyGroup"};
        case GroupColumn::SegmentColorsGrp:
            break;
    }
    return {"SegmentColors", "Grp"};
}

// What else a new name in the column changes, for the pages that show it.
RecordChanges ChangesOf(GroupColumn column) {
    switch (column) {
        case GroupColumn::MatchesGrp:
            return {.kinds = RecordChanges::Segments, .allRelatives = true};
        // The relatives' own columns and their trees, as the relative page shows them.
        case GroupColumn::RelativesFamilyGroup:
        case GroupColumn::AhnentafelGrpName:
            return {.kinds = RecordChanges::Fields, .allRelatives = true};
        case GroupColumn::ProfileAhnentafelGrpName: {
            RecordChanges changes{.kinds = RecordChanges::ProfileTree};
            // The rename is not limited to one profile, and the notice names profiles by Id, so
            // all of them are listed.
            RowSet profiles = App::db->Query("SELECT Id FROM Profiles");
            for (; !profiles.AfterLastRow(); profiles.MoveToNextRow())
                changes.profileIds.insert(profiles.Integer("Id"));
            return changes;
        }
        default:
            return {};
    }
}

}  // namespace

void TellGroupNames() { TellGroupNames(RecordChanges{}); }

void TellGroupNames(const RecordChanges& more) {
    RecordChanges changes = more;
    changes.kinds |= RecordChanges::GroupNames;
    // With no transaction open the change is already stored and can be told at once. Otherwise
    // pages would read names that a rollback may still take back.
    if (!App::db || !App::db->InTransaction()) {
        Deliver(changes);
        return;
    }
    {
        PendingNotice& pending = Pending();
        std::lock_guard lock(pending.mutex);
        const qint64 transaction = App::db->TransactionCount();
        // A waiting notice takes in this one only when both belong to the same connection and the
        // same outermost transaction. Anything else is left over from cancelled work and is
        // overwritten below.
        if (pending.changes && pending.database == App::db.get() &&
            pending.transaction == transaction) {
            RecordChanges& gathered = *pending.changes;
            gathered.kinds |= changes.kinds;
            gathered.relativeIds.unite(changes.relativeIds);
            gathered.allRelatives = gathered.allRelatives || changes.allRelatives;
            gathered.profileIds.unite(changes.profileIds);
            // The merged notice keeps a writer only while all its parts agree on one.
            if (gathered.writer != changes.writer) gathered.writer = nullptr;
            return;
        }
        pending.changes = changes;
        pending.database = App::db.get();
        pending.transaction = transaction;
    }
    // Reached once per transaction, as later notices merge and return above. It stands outside the
    // locked block because TellGathered takes the same mutex.
    Transaction::WhenDone(TellGathered);
}

QString CleanGroupName(const QString& groupName) {
    // Trimmed last, since removing a comma can bare a blank: ", A" becomes " A" and then "A".
    return NoQuote(groupName).remove(',').trimmed();
}

// Looks in the cache, then in the table, and finally adds the group with the palette colour, so
// that it keeps this colour whatever index later calls pass. A call can therefore write to the
// database and send a notice; GroupColorForPainting does neither.
QColor GetGroupColor(const QString& groupName, qint64 paletteIndex) {
    const QColor palette = App::GetColor(paletteIndex);
    const QString name = NoDoubleQuote(groupName);
    if (name.isEmpty() || !DatabaseReady()) return palette;
    if (const std::optional<QColor> cached = CachedColor(name)) return *cached;
    try {
        const std::optional<RowSet> row = FindGroup(name);
        if (row) return TextToColor(row->Text("ColorMe"));
    } catch (const DatabaseError&) {
        // A failed read ends here, so that it does not lead to a second row for a group that
        // exists.
        return palette;
    }
    UpdateGroup(name, palette, {}, {}, {});
    return palette;
}

// An unknown group gets the palette colour for now and no row. Adding one would send a notice to
// the pages in the middle of painting.
QColor GroupColorForPainting(const QString& groupName, qint64 paletteIndex) {
    const QString name = NoDoubleQuote(groupName);
    if (name.isEmpty() || !DatabaseReady()) return App::GetColor(paletteIndex);
    return CachedColor(name).value_or(App::GetColor(paletteIndex));
}

void ClearGroupColors() {
    ColorCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.loaded = false;
    cache.colors.clear();
}

void UpdateGroup(const QString& groupName, const QColor& color, const QString& surnameList,
                 const QString& paternalMRCA, const QString& maternalMRCA) {
    if (!DatabaseReady()) return;
    const QString paternal = MRCAName(paternalMRCA);
    const QString maternal = MRCAName(maternalMRCA);
    bool written = false;
    try {
        const std::optional<RowSet> row = FindGroup(groupName);
        if (!row) {
            AddGroup(groupName, ColorToText(color), surnameList, maternal, paternal);
        } else {
            QString sql = "UPDATE GroupNames SET ColorMe = ?, Paternal_MRCA = ?, Maternal_MRCA = ?";
            QVariantList values{ColorToText(color), paternal, maternal};
            // An empty surname list leaves the stored one as it is. The colour and both MRCAs are
            // overwritten in any case, even by empty names.
            if (!surnameList.isEmpty()) {
                sql += ", SurnameList = ?";
                values.append(surnameList);
            }
            values.append(row->Integer("Id"));
            App::db->Execute(sql + " WHERE Id = ?", values);
        }
        written = true;
    } catch (const DatabaseError& error) {
        myDatabaseException("UpdateGrpRecord", error, false);
    }
    // Done after a failure too, so that the next reader gets what the table really holds.
    ClearGroupColors();
    if (written) TellGroupNames();
}

void UpdateGroupColor(const QString& groupName, const QString& colorText) {
    try {
        StoreGroupColor(groupName, colorText);
    } catch (const DatabaseError& error) {
        myDatabaseException("UpdateGroupColor", error, false);
        ClearGroupColors();
    }
}

// An empty colour text means that the group should merely exist: a group already there is left
// alone, and a missing one is added with a random palette colour. With a colour given, the first
// row is updated, or the group added when there is none.
void StoreGroupColor(const QString& groupName, const QString& colorText) {
    if (groupName.isEmpty() || !DatabaseReady()) return;
    // Held so that the count of changed rows is this statement's.
    std::lock_guard lock(App::db->Mutex());
    if (colorText.isEmpty()) {
        if (FindGroup(groupName)) return;
    } else {
        App::db->Execute(
            "UPDATE GroupNames SET ColorMe = ? WHERE Id = "
            "(SELECT Id FROM GroupNames WHERE GroupName = ? ORDER BY Id LIMIT 1)",
            {colorText, groupName});
        // SQLite counts a matched row even when the colour was the same before, so 0 means that
        // the group has no row yet.
        if (sqlite3_changes(App::db->Handle()) > 0) {
            NoteColor(groupName, colorText);
            TellGroupNames();
            return;
        }
    }
    const QString written = colorText.isEmpty() ? RandomPaletteColorText() : colorText;
    AddGroup(groupName, written, {}, {}, {});
    NoteColor(groupName, written);
    TellGroupNames();
}

// Gives the group name back when a row was written, and the empty text when the name was refused,
// another person is in the way or the database failed. The MRCA texts are stored as given, without
// the cut that UpdateGroup makes.
QString UpdateGroupName(qint64 profileAhnentafelId, const QString& groupName,
                        const QString& maternalMRCA, const QString& paternalMRCA, bool replace) {
    if (groupName.isEmpty() || groupName.compare("* End of Line *", Qt::CaseInsensitive) == 0 ||
        !DatabaseReady())
        return {};
    const QString surnames = ToAncestorSurnames(profileAhnentafelId).join(',');
    QString result;
    try {
        const std::optional<RowSet> row = FindGroup(groupName);
        if (!row) {
            AddGroup(groupName, RandomPaletteColorText(), surnames, maternalMRCA, paternalMRCA);
            result = groupName;
        } else if (replace || (!isOtherPerson(row->Text("Maternal_MRCA"), maternalMRCA) &&
                               !isOtherPerson(row->Text("Paternal_MRCA"), paternalMRCA))) {
            App::db->Execute(
                "UPDATE GroupNames SET SurnameList = ?, Maternal_MRCA = ?, Paternal_MRCA = ? "
                "WHERE Id = ?",
                {surnames, maternalMRCA, paternalMRCA, row->Integer("Id")});
            result = groupName;
        }
    } catch (const DatabaseError& error) {
        myDatabaseException("UpdateGroupName", error, false);
    }
    ClearGroupColors();
    if (!result.isEmpty()) TellGroupNames();
    return result;
}

void ChangeDBGroupName(GroupColumn column, const QString& oldName, const QString& newName) {
    if (!DatabaseReady()) return;
    try {
        StoreDBGroupName(column, oldName, newName);
    } catch (const DatabaseError& error) {
        myDatabaseException("ChangeDBGroupName", error, false);
    }
}

// Renames every spelling of the old name, so "smith" and "SMITH" both become the new name. It
// changes the one column that Where names and leaves the GroupNames table alone.
void StoreDBGroupName(GroupColumn column, const QString& oldName, const QString& newName) {
    if (!DatabaseReady()) return;
    const auto [table, name] = Where(column);
    // The folding keeps a text's length, so the cheap length test passes every
    // spelling and spares the fold of most other names.
    const QString folded = CaseFold(oldName);
    // SQLite's length counts whole characters, while QString::size counts UTF-16 units. A
    // character outside the basic plane is 1 for the first and 2 for the second, so the size is
    // taken from the UCS-4 form; otherwise such names would not match.
    App::db->Execute(QString("UPDATE %1 SET %2 = ? WHERE length(%2) = ? AND CaseFold(%2) = ?")
                         .arg(table, name),
                     {newName, qint64(folded.toUcs4().size()), folded});
    TellGroupNames(ChangesOf(column));
}

const QVector<QPair<QString, QString>>& GroupNameColumns() {
    // Built once and kept until the program ends, so callers may hold on to the reference.
    static const QVector<QPair<QString, QString>> columns = {
        {"GroupNames", "GroupName"},      {"Matches", "Grp"},          {"ProfileAhnentafel", "GrpName"},
        {"AncestrySegments", "Grp"},      {"Segments", "SegmentName"}, {"Ahnentafel", "GrpName"},
        {"Relatives", "FamilyGroup"},     {"SegmentColors", "Grp"},
    };
    return columns;
}

QStringList GroupNameList() {
    QStringList names;
    std::optional<RowSet> rows = App::GetData(
        "SELECT GroupName FROM GroupNames ORDER BY CaseFold(GroupName), GroupName, Id");
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        names.append(rows->Text("GroupName"));
    return names;
}

// The first source in the list with this code decides; an unknown code gives black.
QColor ColorMe(qint64 sourceCode) {
    for (const Sources& source : App::SourceList) {
        if (source.SourceCode == sourceCode) return source.ColorMe;
    }
    return App::ColorBlack;
}

QColor ColorMe(double sourceCode) {
    // Converting an infinity or a NaN to an integer is undefined in C++, so they are caught first.
    // A fraction is cut: 3.9 looks up source 3.
    if (!std::isfinite(sourceCode)) return App::ColorBlack;
    return ColorMe(qint64(std::trunc(sourceCode)));
}

// The result can differ from the source's own colour, so it is meant for text and not for
// comparing with ColorMe.
QColor SourceTextColor(qint64 sourceCode) { return ReadableOnRows(ColorMe(sourceCode)); }

QColor SourceTextColor(double sourceCode) { return ReadableOnRows(ColorMe(sourceCode)); }

}  // namespace Globals
