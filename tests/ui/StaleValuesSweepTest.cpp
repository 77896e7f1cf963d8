// Every view of the main window against the writers that change a relative
// behind it: after the write, no view shows the value that the write replaced,
// and a save of what the view then shows stores nothing of it either.
//
// The writers cover these families: the pages' own saves (the in-place note
// edits of the chromosome browser and of the relative list), the routines
// that rewrite rows (the notes replacement, the True/False removal), the
// merge, the relative list's bulk commands (the name clean-up) and the
// imports. Secondary windows are left out: they are modal, so no writer runs
// while one is open.

#include <QApplication>
#include <functional>
#include <thread>

#include "app/MainLink.h"
#include "maintenance/FieldCleanupRoutines.h"
#include "maintenance/NotesReplacement.h"
#include "relatives/RelativeListRow.h"
#include "relatives/RelativeMerge.h"
#include "relatives/ui/RelativeListBulkSteps.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomPopupMenu.h"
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

class StaleValuesSweepTest : public ProgramViewsFixture {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        relative = AddViewData();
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
    void TypeAndSave(const Writer& writer) {
        for (QWidget* field : TypedTexts::Find(window.get())) {
            const QString text = TypedTexts::Text(field);
            if (text.contains(writer.before) || text.contains(writer.after))
                TypedTexts::Type(field, "!");
        }
        window->CheckForChange(true);
    }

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

}  // namespace

TEST_F(StaleValuesSweepTest, NoViewShowsOrSavesANoteThatAnotherPageEdited) {
    Sweep(kNoteEditInTheBrowser);
    Sweep(kNoteEditInTheRelativeList);
}

TEST_F(StaleValuesSweepTest, NoViewShowsOrSavesANoteThatTheReplacementRewrote) {
    Sweep(kNotesReplacement);
    Sweep(kNotesReplacementInResearchNotes);
}

TEST_F(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatACleanupRewrote) {
    Sweep(kTrueFalseRemoval);
}

TEST_F(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatAMergeTook) { Sweep(kMerge); }

TEST_F(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatABulkCommandRewrote) {
    Sweep(kNameCleanUp);
}

TEST_F(StaleValuesSweepTest, NoViewShowsOrSavesAFieldThatAnImportWrote) { Sweep(kImport); }
