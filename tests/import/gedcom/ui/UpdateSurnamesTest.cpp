/*
 * Checks the window that edits the Surnames table, in which a row holds a standard surname and its
 * alternate spellings. Three views have to agree after a change: the stored rows, the rows listed
 * in the window, and the App::MySurnames dictionary, which leads from a spelling to its standard
 * surname. The fixture stores rows, rebuilds the dictionary and only then opens the window,
 * because the list is filled from the dictionary. Tests act through cell edits, the Add field or
 * the context menu and then compare the views, often against a fresh load of the table. A last
 * fixture uses a real main window to test how the window is opened.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <memory>

#include "app/App.h"
#include "import/CsvExport.h"
#include "import/gedcom/ui/UpdateSurnames.h"
#include "support/AppFixture.h"
#include "support/FakeMainLink.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

namespace {

struct StoredRow {
    QString surname;
    QVariant alternates;  // null for a NULL Alternate_List
};

// Runs without a real main window: the fake link supplies the current profile.
class UpdateSurnamesTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        // A current profile is needed for the list to be filled at all, but the number need not
        // belong to a stored profile.
        main.currentProfile = 1;
    }
    void TearDown() override {
        // The window goes before the fixture takes down what it uses. The dictionary belongs to
        // the whole program, so its names would otherwise reach later tests.
        window.reset();
        App::MySurnames.clear();
        AppFixture::TearDown();
    }

    // Stores the rows, rebuilds the dictionary and opens a window on it.
    UpdateSurnames& Open(const QVector<StoredRow>& rows) {
        // Adds to the rows already in the table. A test that opens more than one window must
        // delete the old rows first.
        for (const StoredRow& row : rows)
            App::db->InsertRow("Surnames", {"Surname", "Alternate_List"},
                               {row.surname, row.alternates});
        // Must come after the inserts and before the window is built, or the list would miss the
        // new rows.
        App::LoadMySurnames();
        window = std::make_unique<UpdateSurnames>(1.0f);
        window->show();
        return *window;
    }
    // One surname with spellings, one with NULL and one with a letter outside ASCII. They are
    // listed as Brown, Smith, Øster, which differs from the stored order.
    UpdateSurnames& OpenStandard() {
        return Open({{"Smith", "Smithe, Smyth"}, {"Brown", QVariant()}, {"Øster", "Oster"}});
    }

    // The list as "column 0 | column 1" lines.
    QStringList Listed() const {
        QStringList rows;
        for (int row = 0; row < window->SurnameList->RowCount(); ++row)
            rows.append(window->SurnameList->Cell(row, 0) + " | " +
                        window->SurnameList->Cell(row, 1));
        return rows;
    }
    // The stored rows as "Surname=Alternate_List", by Id.
    static QStringList Stored() {
        QStringList rows;
        RowSet set = App::db->Query("SELECT Surname, Alternate_List FROM Surnames ORDER BY Id");
        for (; !set.AfterLastRow(); set.MoveToNextRow())
            rows.append(set.Text("Surname") + "=" + set.Text("Alternate_List"));
        return rows;
    }
    // Compares exactly, including case, so ØSTER and Øster are different here although the list
    // merges them. Returns -1 when no row has the name.
    int RowOf(const QString& standard) const {
        for (int row = 0; row < window->SurnameList->RowCount(); ++row)
            if (window->SurnameList->Cell(row, 0) == standard) return row;
        return -1;
    }
    // Edits a cell in place as the user does: a click opens it, the editor commits the text.
    void Edit(int row, int column, const QString& text) {
        // The click must agree to open the cell before the text is committed. A failed assertion
        // leaves this helper only, and the test that called it goes on.
        ASSERT_TRUE(window->SurnameList_CellClick(row, column));
        ListBoxModel& model = window->SurnameList->Model();
        model.setData(model.index(row, column), text, Qt::EditRole);
    }
    void Add(const QString& typed) {
        window->NewSurname->setText(typed);
        window->btnAdd_MouseUp(0, 0);
    }
    void Choose(const QString& standard, const QString& item) {
        // The menu's delete works on the selected row, so the row is selected first.
        window->SurnameList->SetListIndex(RowOf(standard));
        window->SurnameList_ContextualMenuAction(item);
    }

    struct RowChange {
        const char* what;
        QString standard;
        int column;  // -1: the row is deleted
        QString typed;
    };
    // Commits the typed text into the column of the standard surname's row, or deletes the row.
    void Change(const RowChange& change) {
        // Looked up at the time of the change, by the exact name under which the row is listed.
        // The assertion stops a misspelt case from passing without a change.
        const int row = RowOf(change.standard);
        ASSERT_GE(row, 0);
        if (change.column < 0)
            Choose(change.standard, "Delete Entry");
        else
            Edit(row, change.column, change.typed);
    }

    FakeMainLink main;
    std::unique_ptr<UpdateSurnames> window;
};

// Standard surnames that differ only in case make one row under the spelling
// of their first name; numbers sort by value before the texts.
TEST_F(UpdateSurnamesTest, ListsStandardSurnamesOfOneFoldingAsOneRowInTheListsOrder) {
    // As text, 10 would come before 9. The merged row stands under Øster, the standard surname of
    // Oster, which leads its spellings, although ØSTER was stored first.
    Open({{"ØSTER", "Öster"}, {"Øster", "Oster"}, {"Smith", "Smyth"}, {"10", "Ten"}, {"9", "Nine"}});
    EXPECT_EQ(Listed(), (QStringList{"9 | 9, Nine", "10 | 10, Ten", "Smith | Smith, Smyth",
                                     "Øster | Oster, Öster, Øster"}));
}

TEST_F(UpdateSurnamesTest, ListsOneSortedRowPerStandardSurnameWithItsOwnNameAmongItsSpellings) {
    // Covers a NULL list, an empty one and lists without the surname itself; each row still shows
    // its own name. The spelling smyth is listed as Smyth, and ØSTER falls together with Øster.
    Open({{"Smith", "smyth,Smithe"},
          {"Brown", QVariant()},
          {"Jones", ""},
          {"Øster", "ØSTER, oster"}});
    EXPECT_EQ(window->windowTitle(), "Update Alternate Surname Spellings");
    EXPECT_EQ(Listed(), (QStringList{"Brown | Brown", "Jones | Jones",
                                     "Smith | Smith, Smithe, Smyth", "Øster | Oster, Øster"}));
}

TEST_F(UpdateSurnamesTest, AnEmptyDictionaryGivesAnEmptyListAndNoProfileLeavesTheListAlone) {
    Open({});
    EXPECT_EQ(window->SurnameList->RowCount(), 0);
    // A marker that no load would produce. With no current profile the call must neither clear it
    // nor add the Smith that the dictionary now holds.
    window->SurnameList->AddRow({"Kept", "Kept"});
    App::MySurnames.tryInsert("Smith", "Smith");
    main.currentProfile.reset();
    window->LoadMySurnames();
    EXPECT_EQ(Listed(), QStringList{"Kept | Kept"});
}

TEST_F(UpdateSurnamesTest, OpensAtTheMainWindowsScaleUnlessASideWouldBe100OrLess) {
    // The unscaled size is 700 by 462. A ratio of 0.25 gives 175 by 115, the half pixel being cut
    // off, while 0.125 would give about 87 by 57 and falls back to the unscaled size.
    const struct {
        float ratio;
        QSize size;
    } cases[] = {
        {1.5f, {1050, 693}}, {0.25f, {175, 115}}, {0.125f, {700, 462}}, {1.0f, {700, 462}}};
    for (const auto& c : cases) EXPECT_EQ(UpdateSurnames(c.ratio).size(), c.size) << c.ratio;
}

// Adding

TEST_F(UpdateSurnamesTest, AddStoresAndListsANewSurnameAndEmptiesTheField) {
    OpenStandard();
    // The spaces and the apostrophe are removed and the case is evened out, which gives Oneil.
    Add("  o'NEIL ");
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(window->NewSurname->text().isEmpty());
    EXPECT_EQ(Listed().at(RowOf("Oneil")), "Oneil | Oneil");
    EXPECT_TRUE(Stored().contains("Oneil=Oneil"));
    // Looked up in capitals to show that the dictionary ignores case.
    EXPECT_EQ(App::MySurnames.value("ONEIL"), "Oneil");
}

TEST_F(UpdateSurnamesTest, AddOfAKnownSpellingPointsToItsRowAndStoresNothing) {
    OpenStandard();
    const QStringList before = Stored();
    // This is an alternate spelling of Smith and no standard surname, yet it counts as listed. The
    // typed text stays in the field, unlike after a successful Add.
    Add("smyth");
    EXPECT_EQ(platform.messages, QStringList{"Smyth surname already listed"});
    EXPECT_EQ(window->NewSurname->text(), "smyth");
    EXPECT_EQ(Stored(), before);
}

TEST_F(UpdateSurnamesTest, AddOfNothingOrOfTextThatCleansToNothingStoresNothing) {
    OpenStandard();
    const QStringList before = Stored();
    Add("");
    // None of these leaves a name after cleaning. The field is emptied without a message and no
    // row is added.
    for (const QString typed : {"_____", " unknown ", "?"}) {
        Add(typed);
        EXPECT_TRUE(window->NewSurname->text().isEmpty()) << typed.toStdString();
    }
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(window->SurnameList->RowCount(), 3);
}

TEST_F(UpdateSurnamesTest, ATypedDoubleQuoteRemovesEveryQuoteOfTheField) {
    OpenStandard();
    window->NewSurname->setText("Mc\"Don\"ald");
    // Another key leaves the quotes alone. Only the quote key starts the clean-up, which then
    // removes both quotes and not just the last one.
    window->NewSurname_KeyUp("a");
    EXPECT_EQ(window->NewSurname->text(), "Mc\"Don\"ald");
    window->NewSurname_KeyUp("\"");
    EXPECT_EQ(window->NewSurname->text(), "McDonald");
}

// Committing an edit

TEST_F(UpdateSurnamesTest, ACommitStoresTheSpellingsTrimmedSortedAndOnceEach) {
    OpenStandard();
    const int row = RowOf("Smith");
    // The empty piece and the quotes disappear, the rest is trimmed and sorted without regard to
    // case. The case is kept as typed until the list is loaded again, which shows Smith and Smyth
    // with capitals.
    Edit(row, 1, " smyth , Smithe,smith,, \"Smythe\" ");
    EXPECT_EQ(window->SurnameList->Cell(row, 1), "smith, Smithe, smyth, Smythe");
    EXPECT_TRUE(Stored().contains("Smith=smith, Smithe, smyth, Smythe"));
    // Still three rows, so the commit changed the stored row and did not add a second one.
    EXPECT_EQ(Stored().size(), 3);
    EXPECT_EQ(App::MySurnames.value("smythe"), "Smith");
    window->LoadMySurnames();
    EXPECT_EQ(window->SurnameList->Cell(RowOf("Smith"), 1), "Smith, Smithe, Smyth, Smythe");
}

TEST_F(UpdateSurnamesTest, AStandardSurnameOfAnotherRowIsRefusedInAnyCase) {
    // The second name differs in the case of a letter outside ASCII, which a comparison that folds
    // only A to Z would let through.
    for (const QString taken : {"SMITH", "øSTER"}) {
        OpenStandard();
        const QStringList stored = Stored();
        const QStringList listed = Listed();
        Edit(RowOf("Brown"), 0, taken);
        EXPECT_EQ(platform.messages, QStringList{taken + " is already a standard surname."});
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(Listed(), listed);
        platform.messages.clear();
        // The next pass stores the same three rows again and would otherwise find the old ones
        // beside them.
        App::db->Execute("DELETE FROM Surnames");
    }
}

TEST_F(UpdateSurnamesTest, ARenameLeavesNoRowOfTheFormerName) {
    OpenStandard();
    const int row = RowOf("Brown");
    Edit(row, 0, " Browne ");
    EXPECT_TRUE(platform.messages.isEmpty());
    // The former name stays as an alternate spelling of the new one, which is why the dictionary
    // leads from Brown to Browne below.
    EXPECT_EQ(Listed().at(row), "Browne | Brown");
    EXPECT_EQ(Stored(), (QStringList{"Smith=Smithe, Smyth", "Browne=Brown", "Øster=Oster"}))
        << "the row is renamed in place";
    EXPECT_EQ(App::MySurnames.value("Brown"), "Browne");
    window->LoadMySurnames();
    // After a fresh load Brown is only a spelling in the row of Browne and has no row of its own.
    EXPECT_EQ(RowOf("Brown"), -1);
}

TEST_F(UpdateSurnamesTest, AnEmptiedStandardSurnameIsDroppedAndStoresNothing) {
    OpenStandard();
    const QStringList stored = Stored();
    // Nothing remains once the quote and the spaces are removed. Such an edit is discarded, so the
    // old surname is still listed.
    Edit(RowOf("Brown"), 0, " \" ");
    EXPECT_EQ(Stored(), stored);
    EXPECT_NE(RowOf("Brown"), -1);
}

// Two standard surnames share a spelling, which the dictionary gives to the
// first stored of them.
TEST_F(UpdateSurnamesTest, ACommitWritesOnlyAChangedRowAndInPlace) {
    // The list shows "Smith, Smyth" where only "Smyth" is stored. Committing the cell as it was
    // must therefore leave "Smyth" in the table and not write the longer text. The rename keeps
    // the row's place, so the shared spelling still goes to it, now under Smitt.
    const struct {
        const char* what;
        int column;
        QString typed;  // empty: the cell as it was
        QStringList stored;
        QString sharedGoesTo;
    } cases[] = {
        {"an unchanged spelling list", 1, {}, {"Smith=Smyth", "Smythe=Smyth"}, "Smith"},
        {"an unchanged standard surname", 0, {}, {"Smith=Smyth", "Smythe=Smyth"}, "Smith"},
        {"a changed spelling list",
         1,
         "Smith, Smyth, Smithe",
         {"Smith=Smith, Smithe, Smyth", "Smythe=Smyth"},
         "Smith"},
        {"a renamed standard surname", 0, "Smitt", {"Smitt=Smith, Smyth", "Smythe=Smyth"}, "Smitt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        App::db->Execute("DELETE FROM Surnames");
        Open({{"Smith", "Smyth"}, {"Smythe", "Smyth"}});
        const int row = RowOf("Smith");
        // An empty text stands for a commit without a change and is replaced by what the cell
        // shows at that moment.
        Edit(row, c.column, c.typed.isEmpty() ? window->SurnameList->Cell(row, c.column) : c.typed);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(App::MySurnames.value("Smyth"), c.sharedGoesTo);
        EXPECT_TRUE(platform.messages.isEmpty());
    }
}

TEST_F(UpdateSurnamesTest, AFailedInsertKeepsTheStoredRowAndShowsIt) {
    OpenStandard();
    // Set up after the window is open, since the fixture's own inserts would be refused too. Both
    // kinds of write are blocked, so the test does not depend on which one the commit uses.
    for (const char* write : {"INSERT", "UPDATE"})
        App::db->Execute(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON Surnames BEGIN SELECT "
                                 "RAISE(ABORT, 'refused'); END")
                             .arg(write));
    const QStringList stored = Stored();
    Edit(RowOf("Smith"), 1, "Smith, Smithe, Smyth, Schmidt");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("Database Error: "));
    EXPECT_EQ(Stored(), stored);
    // The refused Schmidt must be gone from the cell as well, so that the list shows what is
    // stored.
    EXPECT_EQ(window->SurnameList->Cell(RowOf("Smith"), 1), "Smith, Smithe, Smyth");
    EXPECT_EQ(App::MySurnames.value("Smyth"), "Smith");
}

// The dictionary follows a commit or a delete by the row that changed; it
// must end as a fresh read of the stored table would build it.
TEST_F(UpdateSurnamesTest, TheDictionaryAfterAChangeIsTheOneTheStoredTableGives) {
    // Sorted, so that two dictionaries with the same entries are equal whatever order they list
    // them in.
    const auto entries = [] {
        QStringList pairs;
        for (const SurnameDictionary::Entry& entry : App::MySurnames.entries())
            pairs.append(entry.key + "=" + entry.value);
        pairs.sort();
        return pairs;
    };
    // The harder cases concern Jonas, which both the Jones row and the later Jonas row claim. When
    // Jones drops it or is deleted, the spelling has to pass to the other row instead of
    // disappearing.
    const RowChange cases[] = {
        {"spellings added", "Smith", 1, "Smith, Smithe, Smyth, Smitt"},
        {"a spelling dropped", "Smith", 1, "Smith"},
        {"a rename", "Smith", 0, "Smitt"},
        {"a rename in another case", "Øster", 0, "ØSTER"},
        {"a spelling another row holds", "Brown", 1, "Brown, Smyth"},
        {"a spelling that a later row also lists dropped", "Jones", 1, "Jones"},
        {"a deleted row", "Øster", -1, {}},
        {"a deleted row whose spelling another row lists", "Jones", -1, {}},
    };
    for (const RowChange& c : cases) {
        SCOPED_TRACE(c.what);
        App::db->Execute("DELETE FROM Surnames");
        Open({{"Smith", "Smithe, Smyth"},
              {"Jones", "Jonas"},
              {"Brown", QVariant()},
              {"Øster", "Oster"},
              {"Jonas", "Jonas, Joanes"}});
        Change(c);
        // Taken before the reload, which replaces the dictionary that was kept up to date by the
        // change.
        const QStringList followed = entries();
        App::LoadMySurnames();
        EXPECT_EQ(followed, entries());
    }
}

// The groups follow a change too, standard surnames of one folding merged
// under their first name's, as a fresh read of the stored table gives them.
TEST_F(UpdateSurnamesTest, TheGroupsAfterAChangeAreTheOnesTheStoredTableGives) {
    // Not sorted, unlike the entries above, because the order of the groups and of their names is
    // part of what must match.
    const auto groups = [] {
        QStringList lines;
        for (const SurnameDictionary::Group& group : App::MySurnames.groups())
            lines.append(group.standard + ": " + group.names.join(", "));
        return lines;
    };
    // Here the two Øster rows are listed as one row under ØSTER, the name by which the cases
    // address it. They rename another row into that group, shorten the group's spellings or delete
    // it, and rename a row so that it moves to the front.
    const RowChange cases[] = {
        {"spellings added", "Smith", 1, "Smith, Smithe, Smyth, Smitt, aa"},
        {"a rename into another case of a merged name", "Smith", 0, "ØSTER"},
        {"a rename to a name sorting first", "Jones", 0, "Able"},
        {"a spelling of a merged row dropped", "ØSTER", 1, "ØSTER"},
        {"a deleted merged row", "ØSTER", -1, {}},
        {"a deleted row whose spelling another row lists", "Jones", -1, {}},
    };
    for (const RowChange& c : cases) {
        SCOPED_TRACE(c.what);
        App::db->Execute("DELETE FROM Surnames");
        Open({{"Smith", "Smithe, Smyth"},
              {"ØSTER", "Öster, oster"},
              {"Jones", "Jonas"},
              {"Øster", "Oster, Ostrander"},
              {"Jonas", "Jonas, Joanes"}});
        Change(c);
        const QStringList followed = groups();
        App::LoadMySurnames();
        EXPECT_EQ(followed, groups());
    }
    SCOPED_TRACE("an added name");
    // Adding goes through the text field and not through a change to a row, so it is tested apart
    // from the table.
    App::db->Execute("DELETE FROM Surnames");
    OpenStandard();
    Add("Zimmer");
    const QStringList followed = groups();
    App::LoadMySurnames();
    EXPECT_EQ(followed, groups());
}

// Deleting

TEST_F(UpdateSurnamesTest, DeleteEntryDeletesEveryStoredRowOfItsStandardSurname) {
    Open({{"Øster", "Oster"}, {"ØSTER", "Öster"}, {"Smith", "Smyth"}});
    // The selected row stands for two stored rows. Deleting just the one spelled Øster would let
    // the surname return with the next load.
    Choose("Øster", "Delete Entry");
    EXPECT_EQ(Stored(), QStringList{"Smith=Smyth"});
    EXPECT_EQ(Listed(), QStringList{"Smith | Smith, Smyth"});
    EXPECT_FALSE(App::MySurnames.contains("Oster"));
}

TEST_F(UpdateSurnamesTest, DeleteAllAnsweredYesIsNotUndoneByTheNextAdd) {
    OpenStandard();
    // No is tried first, while the rows are still there to be kept. The same request is then
    // repeated with Yes.
    platform.answers = {Platform::Answer::Alternate};
    Choose("Smith", "Delete All Entries");
    EXPECT_EQ(Stored().size(), 3) << "No deletes nothing";
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().message,
              "Do you want to delete all of the listed surnames?");

    platform.answers = {Platform::Answer::Action};
    Choose("Smith", "Delete All Entries");
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(window->SurnameList->RowCount(), 0);
    // An Add works with the dictionary too. If the deletion had left names in it, they could come
    // back to the list or the table here.
    Add("Jones");
    EXPECT_EQ(Stored(), QStringList{"Jones=Jones"});
    EXPECT_EQ(Listed(), QStringList{"Jones | Jones"});
}

TEST_F(UpdateSurnamesTest, TheMenuOffersItsItemsOnlyOverARowWhileOneIsSelected) {
    OpenStandard();
    ListBox& list = *window->SurnameList;
    // The menu depends on the place of the pointer and on a selection. The pointer is over row 0
    // while row 1 is selected, so the two need not be the same row. The second point lies just
    // above the lower edge, in the space that three rows leave free.
    const QPoint overFirstRow = list.visualRect(list.Model().index(0, 0)).center();
    const QPoint belowTheRows(5, list.viewport()->height() - 2);
    EXPECT_TRUE(window->SurnameList_ConstructContextualMenu(overFirstRow).isEmpty());
    list.SetListIndex(1);
    EXPECT_EQ(
        window->SurnameList_ConstructContextualMenu(overFirstRow),
        (QStringList{"Delete Entry", "Delete All Entries", "Export Displayed Data to .csv file"}));
    EXPECT_TRUE(window->SurnameList_ConstructContextualMenu(belowTheRows).isEmpty());
}

// Export

TEST_F(UpdateSurnamesTest, ExportWritesTheListedRowsWithQuotesDoubled) {
    Open({{"Smith", "Smyth"}, {"Ohara", ""}});
    // Put straight into the cell, so the quote exists only in the list. Its appearance in the file
    // proves that the export takes the displayed text and not the stored one.
    window->SurnameList->SetCell(RowOf("Ohara"), 1, "O\"Hara, Ohara, O, Hara");
    // Given without an extension; the export adds .csv, and the file is read back under that name.
    const QString path = HomeFolder() + "/out";
    platform.fileNames = {path};
    Choose("Smith", "Export Displayed Data to .csv file");
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs.first().suggestedName, "SurnameList.csv");
    QFile file(path + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString eol = Globals::EndOfLine();
    // Every field is quoted and followed by a comma, the last one included, and a quote within a
    // field is doubled. The rows follow the order of the list, so Ohara comes before Smith.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "\"Key\",\"Standard Surname\",\"Click below to enter alternate spellings or right "
              "click for options.\"," +
                  eol + "\"\",\"Ohara\",\"O\"\"Hara, Ohara, O, Hara\"," + eol +
                  "\"\",\"Smith\",\"Smith, Smyth\"," + eol);
}

// Opening from the Ancestors page

class UpdateSurnamesOpenerTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase();
    }
    void TearDown() override {
        // The state is shared by the whole program. Left at Running, it would block the opener in
        // later tests.
        App::ImportState = App::ImportThreadState::NotRunning;
        MainFixture::TearDown();
    }

    // The size of the window that the button shows, closed at once; empty when none showed.
    QSize ShownSize() {
        QSize shown;
        // Set before the button is pressed, so that it runs whether the opener waits for the
        // window or returns at once. If no window is there the cast gives null, and the size stays
        // invalid.
        QTimer::singleShot(0, [&] {
            if (auto* shownWindow = qobject_cast<UpdateSurnames*>(App::SurnameWindow)) {
                shown = shownWindow->size();
                shownWindow->close();
            }
        });
        AncestorPage::btnUpdateSurnames_MouseUp(window.get());
        QCoreApplication::processEvents();
        return shown;
    }
};

TEST_F(UpdateSurnamesOpenerTest, OpensOneWindowForACurrentProfileWhileNoImportRuns) {
    // The main window has no current profile yet, so the opener stops at its first condition.
    EXPECT_FALSE(ShownSize().isValid());
    EXPECT_EQ(platform.messages, QStringList{"Add Profile first"});

    const qint64 profile = App::db->InsertRow("Profiles", {"Name"}, {"Ann"});
    window->SetCurrentProfile(profile);
    // With a profile in place, the running import is the only thing left to stop the opener.
    App::ImportState = App::ImportThreadState::Running;
    platform.messages.clear();
    EXPECT_FALSE(ShownSize().isValid());
    EXPECT_EQ(platform.messages,
              QStringList{"An import is already running, try again when it finishes"});

    App::ImportState = App::ImportThreadState::NotRunning;
    window->ResizeRatio = 1.5;
    // The opener passes on the main window's ratio: 1.5 times 700 by 462 is 1050 by 693.
    EXPECT_EQ(ShownSize(), QSize(1050, 693));
    // The shared pointer must be cleared once the window has closed, or it would go on naming a
    // window that is gone.
    EXPECT_EQ(App::SurnameWindow, nullptr);
}

}  // namespace
