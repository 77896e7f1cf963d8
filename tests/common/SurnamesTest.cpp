/*
 * Covers the cleaning of surnames and the dictionary that maps alternate spellings to a standard
 * surname. The dictionary lives in App::MySurnames and is kept in the Surnames table, one row per
 * standard surname with a comma-separated list of alternates. Loading rebuilds the memory from the
 * table, and saving rewrites the table from memory, so the tests go round this loop and compare
 * both ends through Dictionary and StoredRows. Loading and FixSurname clean names differently, and
 * failed or interrupted saves must leave the old rows whole.
 */
#include <gtest/gtest.h>

#include "CharacterwiseTidying.h"
#include "TextCases.h"
#include "app/App.h"
#include "common/Surnames.h"
#include "db/DatabaseError.h"
#include "support/AppFixture.h"
#include "support/CrashInCommit.h"

namespace {

TEST(FixSurname, CleansWithoutRegardToWordLimits) {
    // Filler words are cut out even inside a name: "Kilnut" loses "lnu" and becomes "Kit".
    // Underscores go first, which is why "unk_nown" ends up empty. Commas and brackets separate
    // words, whereas quotes, slashes and # vanish without leaving a blank, so the parts around
    // them join up.
    ExpectMaps(Globals::FixSurname, {{"SMITH (Jones)", "Smith Jones"},
                                     {"o'brien", "Obrien"},
                                     {"Brown (LNU)", "Brown"},
                                     {"Unknown", ""},
                                     {"LNU", ""},
                                     {"?", ""},
                                     {"_____", ""},
                                     {"Kilnut", "Kit"},
                                     {"Van  Dyke", "Van Dyke"},
                                     {"  van   DYKE  ", "Van Dyke"},
                                     {"Smith,Jones", "Smith Jones"},
                                     {"\"Smith\"/Smyth\\#1", "Smithsmyth1"},
                                     {"Private", ""},
                                     {"unk_nown", ""},
                                     {"MACDONALD", "Macdonald"},
                                     {"", ""}});
}

TEST(FixSurname, CleansEveryTextAsTheCharacterwiseForm) {
    // The characterwise form serves as the reference, so a change of the cleaning rules has to be
    // made in both places.
    for (const QString& surname : CharacterwiseTidying::Samples())
        EXPECT_EQ(Globals::FixSurname(surname), CharacterwiseTidying::FixSurname(surname))
            << "surname: \"" << surname.toStdString() << '"';
}

struct SurnameRow {
    QString surname;
    QString alternates;
    // EXPECT_EQ on lists of rows needs this comparison, and it is exact in case and blanks.
    bool operator==(const SurnameRow&) const = default;
};

// GoogleTest finds this overload through the type's namespace and uses it to show the rows
// readably when a comparison fails.
void PrintTo(const SurnameRow& row, std::ostream* out) {
    *out << "{" << row.surname.toStdString() << " | " << row.alternates.toStdString() << "}";
}

class SurnameDictionaryTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
    }

    static void StoreRows(const QVector<SurnameRow>& rows) {
        // The rows replace the table's content, and their order matters because the first row to
        // claim a name keeps it.
        App::db->Execute("DELETE FROM Surnames");
        for (const SurnameRow& row : rows)
            App::db->InsertRow("Surnames", {"Surname", "Alternate_List"},
                               {row.surname, row.alternates});
    }

    static QVector<SurnameRow> StoredRows() {
        QVector<SurnameRow> rows;
        RowSet set = App::db->Query("SELECT Surname, Alternate_List FROM Surnames ORDER BY Id");
        for (; !set.AfterLastRow(); set.MoveToNextRow())
            rows.append({set.Text("Surname"), set.Text("Alternate_List")});
        return rows;
    }

    // The dictionary as "key=value" texts, sorted by key.
    static QStringList Dictionary() {
        QStringList pairs;
        for (const SurnameDictionary::Entry& entry : App::MySurnames.entries())
            pairs.append(entry.key + "=" + entry.value);
        // Sorting makes the comparison independent of the order in which the dictionary hands out
        // its entries.
        pairs.sort();
        return pairs;
    }
};

// The third row's names all belong to earlier rows, so it leaves no trace.
TEST_F(SurnameDictionaryTest, LoadMapsEveryNameOfARowToItsSurnameAndTheFirstClaimWins) {
    // Row one claims Smith, Smyth and Smythe, so Jones gets only its own name and Johns. The last
    // row shows that the key is title-cased while the value stays as stored: Mcdonald=mcdonald.
    StoreRows({{"Smith", "Smyth, Smythe"},
               {"Jones", "Smith, Johns"},
               {"SMYTH", "smith, Jones"},
               {"mcdonald", ""}});
    App::LoadMySurnames();
    EXPECT_EQ(Dictionary(), (QStringList{"Johns=Jones", "Jones=Jones", "Mcdonald=mcdonald",
                                         "Smith=Smith", "Smyth=Smith", "Smythe=Smith"}));
    EXPECT_EQ(Globals::ToStdSurname("SMYTH"), "Smith");
    EXPECT_EQ(Globals::ToStdSurname("johns"), "Jones");
    // A name the dictionary does not know comes back cleaned, and a filler word comes back empty.
    EXPECT_EQ(Globals::ToStdSurname("Brown (LNU)"), "Brown");
    for (const QString unknown : {"Unknown", "LNU", "?", ""})
        EXPECT_EQ(Globals::ToStdSurname(unknown), "") << unknown.toStdString();
}

TEST_F(SurnameDictionaryTest, LoadCleansLessThanFixSurname) {
    // Loading removes blanks inside a name, so "Van  Dyke" gets the key "VanDyke", but it keeps
    // the apostrophe of "O'Neil". The blank alternate at the end of the list adds no entry.
    StoreRows({{"Van  Dyke", ""}, {"Brown", "Brown (lnu), O'Neil, Ab_c?d,   "}});
    App::LoadMySurnames();
    EXPECT_EQ(Dictionary(),
              (QStringList{"Abcd=Brown", "Brown=Brown", "O'Neil=Brown", "VanDyke=Van  Dyke"}));
    // FixSurname collapses the blanks instead, so the stored key is not found.
    EXPECT_EQ(Globals::ToStdSurname("Van  Dyke"), "Van Dyke");
    // Keys are found in any case, so "Vandyke" reaches "VanDyke" and returns the standard surname
    // with both its blanks.
    EXPECT_EQ(Globals::ToStdSurname("Vandyke"), "Van  Dyke");
}

TEST_F(SurnameDictionaryTest, LoadOfAnotherDatabaseReplacesTheDictionary) {
    StoreRows({{"Smith", "Smyth"}});
    App::LoadMySurnames();
    // An empty table must empty the dictionary too; otherwise names of the previous database would
    // live on in the next one.
    StoreRows({});
    App::LoadMySurnames();
    EXPECT_TRUE(App::MySurnames.isEmpty());
}

TEST_F(SurnameDictionaryTest, AFailedLoadReachesTheCallerAndKeepsTheDictionary) {
    StoreRows({{"Smith", "Smyth"}});
    App::LoadMySurnames();
    // Renaming the table makes the query fail. The old entries survive because a load that cannot
    // read the rows must not clear them first.
    App::db->Execute("ALTER TABLE Surnames RENAME TO OldSurnames");
    EXPECT_THROW(App::LoadMySurnames(), DatabaseError);
    EXPECT_EQ(Dictionary(), (QStringList{"Smith=Smith", "Smyth=Smith"}));
}

TEST_F(SurnameDictionaryTest, SaveWritesOneRowPerStandardSurnameInOrder) {
    StoreRows({{"Smith", "Smyth, Smythe"}, {"Jones", "Smith, Johns"}});
    App::LoadMySurnames();
    App::SaveMySurnames();
    // Saving groups the names by their standard surname and sorts rows and alternates. Smith is
    // missing from the Jones list because the first row had claimed it, and a surname known to the
    // dictionary is listed among its own alternates.
    EXPECT_EQ(StoredRows(),
              (QVector<SurnameRow>{{"Jones", "Johns, Jones"}, {"Smith", "Smith, Smyth, Smythe"}}));
}

TEST_F(SurnameDictionaryTest, SaveAndReloadKeepAlternateSpellings) {
    Globals::SaveMySurname("Smith", "Smith");
    // Both names are trimmed before they are stored, so this adds Smyth to the existing Smith row.
    Globals::SaveMySurname(" Smyth ", "Smith ");
    Globals::SaveMySurname("Schmidt", "Smith");
    Globals::SaveMySurname("MacDonald", "McDonald");
    Globals::SaveMySurname("mcdonald", "McDonald");
    EXPECT_EQ(StoredRows(), (QVector<SurnameRow>{{"McDonald", "MacDonald, mcdonald"},
                                                 {"Smith", "Schmidt, Smith, Smyth"}}));

    App::MySurnames.clear();
    App::LoadMySurnames();
    // On loading, a row's own surname is claimed before its alternates. McDonald therefore takes
    // the key, and the typed spelling "mcdonald" is dropped as a repeat.
    EXPECT_EQ(Dictionary(), (QStringList{"MacDonald=McDonald", "McDonald=McDonald", "Schmidt=Smith",
                                         "Smith=Smith", "Smyth=Smith"}));
    EXPECT_EQ(Globals::ToStdSurname("schmidt"), "Smith");
    EXPECT_EQ(Globals::ToAltSurnames("SMYTH"), (QStringList{"Schmidt", "Smith", "Smyth"}));
    // The alternates are read from the table, which has not been rewritten since the load and so
    // still holds "mcdonald".
    EXPECT_EQ(Globals::ToAltSurnames("macdonald"), (QStringList{"MacDonald", "mcdonald"}));

    App::SaveMySurnames();
    // This save writes the dictionary as loaded, and the spelling "McDonald" replaces "mcdonald"
    // in the table.
    EXPECT_EQ(StoredRows(), (QVector<SurnameRow>{{"McDonald", "MacDonald, McDonald"},
                                                 {"Smith", "Schmidt, Smith, Smyth"}}));
}

TEST_F(SurnameDictionaryTest, SaveMySurnameAddsOnlyNewNames) {
    Globals::SaveMySurname("Smyth", "Smith");
    EXPECT_EQ(StoredRows(), (QVector<SurnameRow>{{"Smith", "Smyth"}}));
    // Adding an alternate does not add the standard surname as a key of its own.
    EXPECT_FALSE(App::MySurnames.contains("Smith"));

    // The table is emptied behind the dictionary's back. Any save would write the known Smyth
    // entry again, so a table that stays empty proves that none of the three calls saved.
    App::db->Execute("DELETE FROM Surnames");
    Globals::SaveMySurname("SMYTH", "Jones");  // known in another case: nothing is written
    Globals::SaveMySurname("", "Smith");
    Globals::SaveMySurname("Smithe", "   ");
    EXPECT_TRUE(StoredRows().isEmpty());
    // The first mapping stands: the later attempt to assign the name to Jones is ignored.
    EXPECT_EQ(App::MySurnames.value("smyth"), "Smith");
    EXPECT_EQ(App::MySurnames.size(), 1);
}

TEST_F(SurnameDictionaryTest, SaveOfAnEmptyDictionaryEmptiesTheTable) {
    StoreRows({{"Smith", "Smyth"}});
    App::SaveMySurnames();
    // An empty dictionary is a valid state to save, so saving before loading wipes the stored
    // rows.
    EXPECT_TRUE(StoredRows().isEmpty());
}

TEST_F(SurnameDictionaryTest, AFailedSaveLeavesTheStoredRowsAsTheyWere) {
    StoreRows({{"Smith", "Smyth"}});
    App::LoadMySurnames();
    // The trigger lets other surnames through and refuses Jones, so the rewrite fails midway with
    // the old rows deleted and Abbot already inserted.
    App::db->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON Surnames WHEN NEW.Surname = 'Jones' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Globals::SaveMySurname("Abbot", "Abbot");  // written before the refused row
    Globals::SaveMySurname("Johns", "Jones");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(platform.messages.last(), "Database Error: refused");
    // The Smith row is back although the rewrite had removed it, so deleting and inserting must
    // share one transaction.
    EXPECT_EQ(StoredRows(), (QVector<SurnameRow>{{"Abbot", "Abbot"}, {"Smith", "Smith, Smyth"}}));
    // Memory keeps the name that could not be stored, so the dictionary is ahead of the table
    // until a later save succeeds.
    EXPECT_TRUE(App::MySurnames.contains("Johns"));
}

TEST_F(SurnameDictionaryTest, AProcessDeathInTheRewriteKeepsTheOldTableOrTheNewOne) {
    QVector<SurnameRow> rows;
    for (int i = 0; i < 150; ++i)
        rows.append({QString("Surname%1").arg(i), QString("Spelling%1a, Spelling%1b").arg(i)});
    StoreRows(rows);
    App::LoadMySurnames();
    // Each stored surname gains a variant, which makes the new table differ from the old one in
    // all 150 rows. A mixture of both would be noticed.
    for (int i = 0; i < 150; ++i)
        App::MySurnames.tryInsert(QString("Variant%1").arg(i), QString("Surname%1").arg(i));
    CrashInCommit::ExpectAllOrNothing([] {
        App::SaveMySurnames();
        return true;
    });
}

TEST_F(SurnameDictionaryTest, WithoutADatabaseAdditionsStayInMemory) {
    // Both steps are needed to stand for a closed database: the object goes away and the flag says
    // so.
    App::db.reset();
    App::isConnected = false;
    Globals::SaveMySurname("Smyth", "Smith");
    EXPECT_EQ(Globals::ToStdSurname("smyth"), "Smith");
    // The dictionary knows the name, but the alternates come from the table and are therefore
    // empty here.
    EXPECT_TRUE(Globals::ToAltSurnames("smyth").isEmpty());
    App::LoadMySurnames();
    // Loading without a database clears the dictionary, unlike a load whose query fails.
    EXPECT_TRUE(App::MySurnames.isEmpty());
}

TEST_F(SurnameDictionaryTest, ToAltSurnamesReadsTheFirstRowOfTheStandardSurname) {
    StoreRows({{"Smith", "smyth,Smith, SMYTHE ,SMYTH"}, {"Smith", "Other"}, {"smith", "Lower"}});
    // The alternates are trimmed, repeats differing only in case are dropped in favour of the
    // first spelling, and sorting ignores case. "SMYTH" thus gives way to "smyth". The name is
    // cleaned to "Smith" first, so the row "smith" is not read, and neither is the second "Smith"
    // row.
    EXPECT_EQ(Globals::ToAltSurnames("smith"), (QStringList{"Smith", "smyth", "SMYTHE"}));
    EXPECT_TRUE(Globals::ToAltSurnames("Jones").isEmpty());
}

}  // namespace
