// Every view of the main window against the writers that change a relative
// behind it: after the write, no view shows the value that the write replaced,
// and a save of what the view then shows stores nothing of it either; on a
// fresh database and on one grown as a user's.
//
// The writers cover these families: the pages' own saves (the relative page's
// save, the in-place note edits of the chromosome browser and of the relative
// list), the routines that rewrite rows (the notes replacement, the
// True/False removal), the merge, the group-name writes of the Options page
// (a rename and a deletion), every command of the relative list's menu that
// changes a stored value of the relative (found by walking the menu) and the
// imports. The views are those of the window list inside the main window, so
// the Options page's lists, the profile page and the Segment Map are among
// them. Secondary windows are left out: they are modal, so no writer runs
// while one is open.

#include <QApplication>
#include <QMap>
#include <QTimer>
#include <functional>
#include <thread>

#include "app/MainLink.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "maintenance/FieldCleanupRoutines.h"
#include "maintenance/NotesReplacement.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/RelativeListRow.h"
#include "relatives/RelativeMerge.h"
#include "relatives/ui/RelativeListBulkSteps.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"
#include "ui/ShownTexts.h"
#include "ui/TypedTexts.h"

namespace {

struct Writer {
    const char* name;
    // The stored value that the views load, and the one the write leaves.
    QString before;
    QString after;
    std::function<void(qint64 relativeId)> store;
    std::function<void(qint64 relativeId, const Writer& writer)> write;
    std::function<QString(qint64 relativeId)> read;
};

QString RelativeColumn(qint64 id, const QString& column) {
    return TableRows::Read("SELECT " + column + " FROM Relatives WHERE Id = ?", {id}).toString();
}

void SetRelativeColumn(qint64 id, const QString& column, const QString& value) {
    App::db->Execute("UPDATE Relatives SET " + column + " = ? WHERE Id = ?", {value, id});
}

// Lists the profile's relatives on the relative list page, as a bulk command needs.
RelativeListContainer& ListedRelatives() {
    RelativeListContainer& listPage = *Main::Instance().DetailedList();
    if (!listPage.ListsTheSource()) {
        listPage.ProfileRelatives.clear();
        listPage.ClearList();
        listPage.SourceList->setCurrentIndex(listPage.SourceList->findText("All Sources"));
    }
    return listPage;
}

// The row of the relative on the relative list page, selected, as a user
// chooses it before a command of the menu.
int SelectListed(RelativeListContainer& listPage, qint64 id) {
    ListBox& rows = *listPage.RelativeListBox;
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.RowTag(row).toLongLong() == id) {
            rows.SetListIndex(row);
            rows.ScrollToRow(row);
            return row;
        }
    return -1;
}

// The commands of the relative list's context menu, as it offers them on a
// row, submenus included.
QStringList RelativeListCommands(qint64 id) {
    RelativeListContainer& listPage = ListedRelatives();
    const int row = SelectListed(listPage, id);
    if (row < 0) return {};
    ListBox& rows = *listPage.RelativeListBox;
    const QPoint at = rows.visualRect(rows.Model().index(row, 0)).center();
    QStringList commands;
    for (const ContextMenus::Entry& entry : listPage.RelativeListBox_ConstructContextualMenu(at)) {
        for (const QString& item : entry.items.isEmpty() ? QStringList{entry.text} : entry.items)
            if (item != "-") commands.append(item);
    }
    return commands;
}

// Runs a command of the relative list's menu on the relative, every question
// answered Yes; a window or menu that it opens is closed without a choice.
void RunListCommand(qint64 id, const QString& command) {
    RelativeListContainer& listPage = ListedRelatives();
    ASSERT_GE(SelectListed(listPage, id), 0) << command.toStdString();
    ScriptedPlatform& platform = static_cast<ScriptedPlatform&>(Platform::Current());
    platform.answers = std::deque<Platform::Answer>(8, Platform::Answer::Action);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(0);
    listPage.RelativeListBox_ContextualMenuAction(command);
    QApplication::processEvents();
    platform.answers.clear();
}

// The stored rows of a relative: its own row, its links to profiles, its
// segments, tree, keys, notes and ICW rows, each row with every column.
struct StoredRows {
    QString table;
    QString where;
    QStringList columns;
    QVector<QVariantList> rows;
};

const std::pair<const char*, const char*> kRowsOfARelative[] = {
    {"Relatives", "Id = ?1"},
    {"RelativeToProfile", "RelativeId = ?1"},
    {"Matches", "RelativeId = ?1"},
    {"Ahnentafel", "RelativeId = ?1"},
    {"MatchKeys", "RelativeId = ?1"},
    {"RelativeNotes", "RelativeId = ?1"},
    {"Triangulations", "RelativeId1 = ?1 OR RelativeId2 = ?1"},
};

QVector<StoredRows> ReadRelativeRows(qint64 id) {
    QVector<StoredRows> stored;
    for (const auto& [table, where] : kRowsOfARelative) {
        StoredRows rows{table, where, App::db->ColumnNames(table), {}};
        RowSet read = App::db->Query(
            "SELECT " + rows.columns.join(", ") + " FROM " + table + " WHERE " + where, {id});
        for (read.MoveToFirstRow(); !read.AfterLastRow(); read.MoveToNextRow()) {
            QVariantList row;
            for (int column = 0; column < rows.columns.size(); ++column)
                row.append(read.Value(column));
            rows.rows.append(row);
        }
        stored.append(rows);
    }
    return stored;
}

// Puts the relative's rows back as they were read, whatever a command did to them.
void RestoreRelativeRows(qint64 id, const QVector<StoredRows>& stored) {
    Transaction restore(*App::db);
    // The rows that name the relative go before its own row, and come back after it.
    for (auto rows = stored.crbegin(); rows != stored.crend(); ++rows)
        App::db->Execute("DELETE FROM " + rows->table + " WHERE " + rows->where, {id});
    for (const StoredRows& rows : stored)
        for (const QVariantList& row : rows.rows) App::db->InsertRow(rows.table, rows.columns, row);
    restore.Commit();
}

// Each stored value of the relative's rows by its place: table, row Id and column.
QMap<QString, QString> ValuesByPlace(const QVector<StoredRows>& stored) {
    QMap<QString, QString> values;
    for (const StoredRows& rows : stored)
        for (const QVariantList& row : rows.rows)
            for (int column = 1; column < rows.columns.size(); ++column)
                values.insert(rows.table + "#" + row.value(0).toString() + "." +
                                  rows.columns.at(column),
                              row.value(column).toString());
    return values;
}

// Whether a text column of any table still holds the text, as a part of its value.
bool IsStoredAnywhere(const QString& text) {
    for (const Schema::Table& table : Schema::Tables()) {
        if (!App::db->HasTable(table.name)) continue;
        for (const Schema::Column& column : table.columns) {
            if (!column.type.isEmpty() && column.type.compare("TEXT", Qt::CaseInsensitive) != 0)
                continue;
            if (TableRows::Read("SELECT count(*) FROM " + table.name + " WHERE instr(" +
                                    column.name + ", ?) > 0",
                                {text})
                    .toInt() > 0)
                return true;
        }
    }
    return false;
}

// A value that a command replaced or removed and that a user reads: a text or
// figure of three characters or more that no text of the database holds any
// more; ids and dates of the rows' bookkeeping are no such value.
struct Replaced {
    QString place;
    QString before;
    QString after;
};

QVector<Replaced> ReplacedValues(const QMap<QString, QString>& before,
                                 const QMap<QString, QString>& after) {
    QVector<Replaced> replaced;
    for (auto value = before.cbegin(); value != before.cend(); ++value) {
        const QString& text = value.value();
        const QString now = after.value(value.key());
        if (after.contains(value.key()) && now == text) continue;
        const QString table = value.key().section('#', 0, 0);
        const QString column = value.key().section('.', -1);
        if (text.trimmed().size() < 3 || column.endsWith("Id") || column.endsWith("Id1") ||
            column.endsWith("Id2") || column.contains("Date") || now.contains(text))
            continue;
        if (IsStoredAnywhere(text)) continue;
        replaced.append({value.key(), text, now});
    }
    return replaced;
}

// The value stored at a place now; empty when its row is gone.
QString StoredAt(const QString& place) {
    const QString table = place.section('#', 0, 0);
    const QString id = place.section('#', 1).section('.', 0, 0);
    const QString column = place.section('.', -1);
    return TableRows::Read("SELECT " + column + " FROM " + table + " WHERE Id = ?", {id})
        .toString();
}

// The stored values that the relative list's commands work on: a name with a
// title, marks and small letters, lists to be set from the tree, a family
// group to be marked from the segments, a total to be computed from them.
void PrepareForListCommands(qint64 id) {
    App::db->Execute(
        "UPDATE Relatives SET Relative_Name = 'mr. ada lind* (old)', Surname_List = "
        "'Oldsurname', Ancestor_List = 'Oldancestor', FamilyGroup = 'Oldgroup' WHERE Id = ?",
        {id});
    App::db->Execute("UPDATE RelativeToProfile SET DNA_Shared = 321 WHERE RelativeId = ?", {id});
}

class StaleValuesSweepTest : public ProgramViewsFixture,
                             public ::testing::WithParamInterface<LivedIn::Fixture> {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        relative = AddViewData();
        window->show();
        Grow(GetParam());
        // The chromosome browser shows the notes too.
        App::Options.DisplayNotes = true;
    }

    // A main window of its own for each view, so that what one view loaded
    // stays out of the next.
    void NewWindow() {
        MainLink::Install(nullptr);
        window.reset();
        window = std::make_unique<Main>();
        MainLink::Install(window.get());
        window->SetCurrentProfile(profile);
        page = window->RelativePage();
        list = window->DetailedList();
        window->show();
        QApplication::processEvents();
    }

    // What a shown widget holds that still has the replaced value.
    static QStringList StaleShown(const QString& before) {
        QStringList stale;
        for (const ShownTexts::Shown& shown : ShownTexts::Visible())
            if (shown.text.contains(before)) stale.append(shown.where);
        return stale;
    }

    // Types at the end of every field that shows the value, as a user adding
    // to it would, and saves the page.
    void TypeAndSave(const QString& before, const QString& after) {
        for (QWidget* field : TypedTexts::Find(window.get())) {
            const QString text = TypedTexts::Text(field);
            if (text.contains(before) || (!after.isEmpty() && text.contains(after)))
                TypedTexts::Type(field, "!");
        }
        window->CheckForChange(true);
    }
    void TypeAndSave(const Writer& writer) { TypeAndSave(writer.before, writer.after); }

    void Check(const Writer& writer, const QString& where) {
        const std::string trace = writer.name + (" / " + where).toStdString();
        EXPECT_EQ(StaleShown(writer.before), QStringList()) << trace;
        TypeAndSave(writer);
        EXPECT_FALSE(writer.read(relative).contains(writer.before))
            << trace << ": " << writer.read(relative).toStdString();
    }

    void Sweep(const Writer& writer) {
        for (const ProgramViews::View& view : ProgramViews::All()) {
            if (!view.windowClass.isEmpty()) continue;
            writer.store(relative);
            NewWindow();
            view.open(*window, platform);
            writer.write(relative, writer);
            QApplication::processEvents();
            Check(writer, view.name);
            // The page that shows and saves the relative, when the user goes there next.
            window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
            QApplication::processEvents();
            Check(writer, view.name + " then the relative page");
        }
    }

    // The sweep of a command of the relative list's menu: the values of the
    // relative that it replaced, found by running it once, are then looked
    // for in every view after it ran behind that view. False when the
    // command changed no value of the relative.
    bool SweepListCommand(const QString& command) {
        const QVector<StoredRows> stored = ReadRelativeRows(relative);
        const auto prepare = [&] {
            RestoreRelativeRows(relative, stored);
            PrepareForListCommands(relative);
        };
        prepare();
        const QMap<QString, QString> before = ValuesByPlace(ReadRelativeRows(relative));
        NewWindow();
        RunListCommand(relative, command);
        const QVector<Replaced> replaced =
            ReplacedValues(before, ValuesByPlace(ReadRelativeRows(relative)));
        for (const ProgramViews::View& view : ProgramViews::All()) {
            if (replaced.isEmpty()) break;
            if (!view.windowClass.isEmpty()) continue;
            prepare();
            NewWindow();
            view.open(*window, platform);
            RunListCommand(relative, command);
            for (const QString& where : {view.name, view.name + " then the relative page"}) {
                if (where != view.name) {
                    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
                    QApplication::processEvents();
                }
                for (const Replaced& value : replaced) {
                    const std::string trace =
                        (command + " / " + where + " / " + value.place).toStdString();
                    EXPECT_EQ(StaleShown(value.before), QStringList()) << trace;
                    TypeAndSave(value.before, value.after);
                    EXPECT_NE(StoredAt(value.place), value.before) << trace;
                }
            }
        }
        RestoreRelativeRows(relative, stored);
        return !replaced.isEmpty();
    }

    qint64 relative = -1;
};

const Writer kNoteEditInTheBrowser{
    "chromosome browser's note edit",
    "note as loaded",
    "note from the browser",
    [](qint64 id) { SetRelativeColumn(id, "Short_Note", "note as loaded"); },
    [](qint64, const Writer& writer) {
        App::Options.DisplayNotes = true;
        MatchGridContainer& browser = *Main::Instance().MatchPage();
        browser.AddMatches();
        ListBox& segments = *browser.MatchListBox;
        ASSERT_GT(segments.RowCount(), 0);
        ASSERT_TRUE(browser.MatchListBox_CellClick(0, kGraphColumn));
        segments.Model().setData(segments.Model().index(0, kGraphColumn), writer.after,
                                 Qt::EditRole);
        ASSERT_EQ(RelativeColumn(TableRows::Read("SELECT RelativeId FROM Matches").toLongLong(),
                                 "Short_Note"),
                  writer.after);
    },
    [](qint64 id) { return RelativeColumn(id, "Short_Note"); }};

const Writer kNoteEditInTheRelativeList{
    "relative list's note edit",
    "note as loaded",
    "note from the list",
    [](qint64 id) { SetRelativeColumn(id, "Short_Note", "note as loaded"); },
    [](qint64 id, const Writer& writer) {
        RelativeListContainer& listPage = ListedRelatives();
        ListBox& rows = *listPage.RelativeListBox;
        int row = 0;
        while (row < rows.RowCount() && rows.RowTag(row).toLongLong() != id) ++row;
        ASSERT_LT(row, rows.RowCount());
        ASSERT_TRUE(listPage.RelativeListBox_CellClick(row, RelativeList::kMRCANote));
        rows.Model().setData(rows.Model().index(row, RelativeList::kMRCANote), writer.after,
                             Qt::EditRole);
        ASSERT_EQ(RelativeColumn(id, "Short_Note"), writer.after);
    },
    [](qint64 id) { return RelativeColumn(id, "Short_Note"); }};

const Writer kNotesReplacement{
    "notes replacement",
    "replaced word",
    "new word",
    [](qint64 id) { SetRelativeColumn(id, "Short_Note", "a replaced word"); },
    [](qint64, const Writer& writer) {
        ASSERT_TRUE(NotesReplacement::ReplaceInNotes(writer.before, writer.after));
    },
    [](qint64 id) { return RelativeColumn(id, "Short_Note"); }};

const Writer kNotesReplacementInResearchNotes{
    "notes replacement in the research notes",
    "replaced word",
    "new word",
    [](qint64 id) {
        App::db->Execute("DELETE FROM RelativeNotes");
        App::db->InsertRow("RelativeNotes",
                           {"RelativeId", "DateCreated", "DateUpdated", "Research_Notes"},
                           {id, "2024-01-01", "2024-01-01", "the replaced word"});
    },
    [](qint64, const Writer& writer) {
        ASSERT_TRUE(NotesReplacement::ReplaceInNotes(writer.before, writer.after));
    },
    [](qint64 id) {
        return TableRows::Read(
                   "SELECT group_concat(Research_Notes) FROM RelativeNotes WHERE "
                   "RelativeId = ?",
                   {id})
            .toString();
    }};

const Writer kTrueFalseRemoval{
    "True/False removal",
    "H1a;True",
    "H1a",
    [](qint64 id) { SetRelativeColumn(id, "Maternal_Haplogroup", "H1a;True"); },
    [](qint64, const Writer&) {
        ScriptedPlatform& platform = static_cast<ScriptedPlatform&>(Platform::Current());
        platform.answers.push_back(Platform::Answer::Action);
        FieldCleanupRoutines::RemoveTrueFalse([] {});
    },
    [](qint64 id) { return RelativeColumn(id, "Maternal_Haplogroup"); }};

const Writer kNameCleanUp{
    "relative list's name clean-up",
    "Ada Lind (old)",
    "Ada Lind old",
    [](qint64 id) { SetRelativeColumn(id, "Relative_Name", "Ada Lind (old)"); },
    [](qint64 id, const Writer& writer) {
        ASSERT_TRUE(RelativeListBulk::CleanUpNames(ListedRelatives(),
                                                   "Remove * and () from Relative Names"));
        ASSERT_EQ(RelativeColumn(id, "Relative_Name"), writer.after);
    },
    [](qint64 id) { return RelativeColumn(id, "Relative_Name"); }};

// The import writes on a thread of its own; the window hears at its end.
const Writer kImport{
    "import",
    "contact as loaded",
    "contact from the file",
    [](qint64 id) { SetRelativeColumn(id, "Contact_Name", "contact as loaded"); },
    [](qint64 id, const Writer& writer) {
        std::thread([id, &writer] { SetRelativeColumn(id, "Contact_Name", writer.after); }).join();
        Main::Instance().ShowImportEnd();
    },
    [](qint64 id) { return RelativeColumn(id, "Contact_Name"); }};

const Writer kMerge{
    "merge of another record",
    "contact as loaded",
    "contact from the merged record",
    [](qint64 id) {
        SetRelativeColumn(id, "Contact_Name", "contact as loaded");
        App::db->InsertRow("Relatives", {"Relative_Name", "Contact_Name"},
                           {"Ada Lind", "contact from the merged record"});
    },
    [](qint64 id, const Writer&) {
        const qint64 from =
            TableRows::Read("SELECT Id FROM Relatives WHERE Id <> ?", {id}).toLongLong();
        ASSERT_TRUE(
            RelativeMerge::Merge(from, id, RelativeMerge::Mode::SamePerson, {"Contact_Name"}));
    },
    [](qint64 id) { return RelativeColumn(id, "Contact_Name"); }};

// A group that the relative's segment and family group, an ancestry row and
// a map segment of the profile use, with its row in the group table.
void StoreGroup(qint64 id, bool asFamilyGroup) {
    const QString group = "Riverbend";
    const qint64 profileId = Main::Instance().CurrentProfileId().value_or(-1);
    App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"}, {group, "&h00AA3366"});
    App::db->Execute("UPDATE Matches SET Grp = ? WHERE RelativeId = ?", {group, id});
    if (asFamilyGroup) SetRelativeColumn(id, "FamilyGroup", group);
    App::db->InsertRow("AncestrySegments", {"ProfileId", "Grp", "Side", "Chr", "Start_Point",
                                            "End_Point"},
                       {profileId, group, "P", 2, 10.0, 20.0});
    App::db->InsertRow("Segments", {"ProfileId", "SegmentName", "Generation", "Layer", "Chr",
                                    "Start_Point", "End_Point", "Side", "isConfirmed", "IsStatic",
                                    "IsFalsePositive", "CrossesCentrometre", "Description"},
                       {profileId, group, 3, 1, 2, 10.0, 20.0, "P", 0, 0, 0, 0, ""});
}

QString GroupsOf(qint64 id) {
    return TableRows::Read("SELECT FamilyGroup || '|' || (SELECT group_concat(Grp) FROM Matches "
                           "WHERE RelativeId = ?1) FROM Relatives WHERE Id = ?1",
                           {id})
        .toString();
}

// The group's row in the Options page's group table, with the table loaded.
int GroupRow(const QString& group) {
    OptionsContainer& options = *Main::Instance().OptionsPage();
    options.LoadGroupTable();
    ListBox& table = *options.GroupListBox;
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Cell(row, 1) == group) return row;
    return -1;
}

// The user types the new name over the group's in the group table and says Yes.
const Writer kGroupRename{
    "group table's rename",
    "Riverbend",
    "Tallbacka",
    [](qint64 id) { StoreGroup(id, true); },
    [](qint64, const Writer& writer) {
        OptionsContainer& options = *Main::Instance().OptionsPage();
        const int row = GroupRow(writer.before);
        ASSERT_GE(row, 0);
        ScriptedPlatform& platform = static_cast<ScriptedPlatform&>(Platform::Current());
        platform.answers.push_back(Platform::Answer::Action);
        ListBox& table = *options.GroupListBox;
        table.ScrollToRow(row);
        ASSERT_TRUE(options.GroupListBox_CellClick(row, 1));
        table.Model().setData(table.Model().index(row, 1), writer.after, Qt::EditRole);
        QApplication::processEvents();
        platform.answers.clear();
        ASSERT_EQ(TableRows::Read("SELECT count(*) FROM GroupNames WHERE GroupName = ?",
                                  {writer.after})
                      .toInt(),
                  1);
    },
    GroupsOf};

// The group deleted from the group table: its segments' group names go blank
// and its ancestry and map segments go with it.
const Writer kGroupDeletion{
    "group table's deletion",
    "Riverbend",
    "",
    [](qint64 id) { StoreGroup(id, false); },
    [](qint64, const Writer& writer) {
        OptionsContainer& options = *Main::Instance().OptionsPage();
        const int row = GroupRow(writer.before);
        ASSERT_GE(row, 0);
        options.GroupListBox->SetListIndex(row);
        ScriptedPlatform& platform = static_cast<ScriptedPlatform&>(Platform::Current());
        platform.answers.push_back(Platform::Answer::Action);
        options.DeleteGroup();
        QApplication::processEvents();
        platform.answers.clear();
        ASSERT_EQ(TableRows::Read("SELECT count(*) FROM GroupNames WHERE GroupName = ?",
                                  {writer.before})
                      .toInt(),
                  0);
    },
    GroupsOf};

// The relative page's own save of a contact typed over the stored one.
const Writer kRelativePageSave{
    "relative page's save",
    "contact as loaded",
    "contact from the page",
    [](qint64 id) { SetRelativeColumn(id, "Contact_Name", "contact as loaded"); },
    [](qint64 id, const Writer& writer) {
        RelativeContainer& page = *Main::Instance().RelativePage();
        if (page.RelativeId != id) {
            ASSERT_TRUE(page.LoadRelativeRecord(id, -1));
        }
        page.Contact->setText(writer.after);
        page.btnSave_MouseUp(0, 0);
        QApplication::processEvents();
        ASSERT_EQ(RelativeColumn(id, "Contact_Name"), writer.after);
    },
    [](qint64 id) { return RelativeColumn(id, "Contact_Name"); }};

}  // namespace

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatTheRelativePageSaved) {
    Sweep(kRelativePageSave);
}

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAGroupNameThatTheGroupTableRenamed) {
    Sweep(kGroupRename);
}

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAGroupNameThatTheGroupTableDeleted) {
    Sweep(kGroupDeletion);
}

// Every command of the relative list's menu that changes a stored value of the
// relative, "Capitalize Relative Name" among them.
TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAValueThatARelativeListCommandRewrote) {
    const QStringList commands = RelativeListCommands(relative);
    ASSERT_TRUE(commands.contains("Capitalize Relative Name"))
        << commands.join(", ").toStdString();
    QStringList writers;
    for (const QString& command : commands)
        if (SweepListCommand(command)) writers.append(command);
    RecordProperty("writers", writers.join(", ").toStdString());
    EXPECT_TRUE(writers.contains("Capitalize Relative Name")) << writers.join(", ").toStdString();
    EXPECT_GE(writers.size(), 4) << "the walk reaches the commands that write: "
                                 << writers.join(", ").toStdString();
}

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesANoteThatAnotherPageEdited) {
    Sweep(kNoteEditInTheBrowser);
    Sweep(kNoteEditInTheRelativeList);
}

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesANoteThatTheReplacementRewrote) {
    Sweep(kNotesReplacement);
    Sweep(kNotesReplacementInResearchNotes);
}

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatACleanupRewrote) {
    Sweep(kTrueFalseRemoval);
}

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatAMergeTook) { Sweep(kMerge); }

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatABulkCommandRewrote) {
    Sweep(kNameCleanUp);
}

TEST_P(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatAnImportWrote) { Sweep(kImport); }

INSTANTIATE_TEST_SUITE_P(BothDatabases, StaleValuesSweepTest,
                         ::testing::Values(LivedIn::Fixture::Fresh, LivedIn::Fixture::LivedIn),
                         LivedIn::ParamName);
