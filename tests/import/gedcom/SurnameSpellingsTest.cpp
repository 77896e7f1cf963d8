/*
 * Checks how alternate spellings of a surname are tidied and stored in the Surnames table. The
 * list tests need no database; the others start from three seeded rows, two of which are one
 * surname in different case, and compare the table after StoreRow or DeleteRows. Together they pin
 * that a surname matches in any case, beyond ASCII too, and that a failed store changes nothing.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "db/DatabaseError.h"
#include "import/gedcom/SurnameSpellings.h"
#include "support/AppFixture.h"

namespace {

TEST(SpellingList, StoresTypedSpellingsTrimmedSortedAndOnceEach) {
    // Sorting and duplicates ignore case, and the first spelling typed wins: "smyth" stays and the
    // later "Smyth" is dropped. Double quotes are removed, even inside a word.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {" smyth , Smithe,smith,, Smyth ", "smith, Smithe, smyth"},
        {"\"Smith\", Sm\"ythe", "Smith, Smythe"},
        {"Øster, ØSTER, øster", "Øster"},
        {" , ,", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SurnameSpellings::SpellingList(c.typed), c.stored) << c.typed.toStdString();
}

class SurnameSpellingsTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        for (const auto& [surname, alternates] :
             {std::pair{"Øster", "Oster"}, {"ØSTER", "Öster"}, {"Smith", "Smyth"}})
            App::db->InsertRow("Surnames", {"Surname", "Alternate_List"}, {surname, alternates});
    }

    // The stored rows as "Surname=Alternate_List", by Surname.
    static QStringList Stored() {
        QStringList rows;
        // This order compares bytes, so "Smith" comes before "ØSTER", and that before "Øster" and
        // "øster".
        RowSet set =
            App::db->Query("SELECT Surname, Alternate_List FROM Surnames ORDER BY Surname");
        for (; !set.AfterLastRow(); set.MoveToNextRow())
            rows.append(set.Text("Surname") + "=" + set.Text("Alternate_List"));
        return rows;
    }
};

// SQL lower() leaves "Ø" alone, so a comparison in SQL would keep the second row.
TEST_F(SurnameSpellingsTest, StoreReplacesEveryRowOfTheStandardSurnameInAnyCase) {
    SurnameSpellings::StoreRow("øster", "øster", "Oster, Øster");
    EXPECT_EQ(Stored(), (QStringList{"Smith=Smyth", "øster=Oster, Øster"}));
}

TEST_F(SurnameSpellingsTest, StoreOfARenameDropsTheRowsOfTheFormerName) {
    SurnameSpellings::StoreRow("Smith", "Smythe", "Smith, Smyth");
    EXPECT_EQ(Stored(), (QStringList{"Smythe=Smith, Smyth", "ØSTER=Öster", "Øster=Oster"}));
}

TEST_F(SurnameSpellingsTest, StoreKeepsTheRowOfTheFormerNameElseOfTheNewOneElseAddsOne) {
    const auto idsAndNames = [] {
        QStringList rows;
        for (RowSet set = App::db->Query("SELECT Id, Surname FROM Surnames ORDER BY Id");
             !set.AfterLastRow(); set.MoveToNextRow())
            rows.append(set.Text("Id") + ":" + set.Text("Surname"));
        return rows;
    };
    // The row of the former name is updated in place, so Smitt keeps Id 3.
    SurnameSpellings::StoreRow("Smith", "Smitt", "Smyth");
    EXPECT_EQ(idsAndNames(), (QStringList{"1:Øster", "2:ØSTER", "3:Smitt"}));
    // No row is named Nobody, so the new name's rows count: 1 and 2 both match, 1 is kept and
    // respelled, and 2 is removed.
    SurnameSpellings::StoreRow("Nobody", "ØSTER", "Oster");
    EXPECT_EQ(idsAndNames(), (QStringList{"1:ØSTER", "3:Smitt"}));
    SurnameSpellings::StoreRow("Nobody", "Brown", "Browne");
    EXPECT_EQ(idsAndNames(), (QStringList{"1:ØSTER", "3:Smitt", "4:Brown"}));
}

TEST_F(SurnameSpellingsTest, AFailedWriteKeepsTheRowsItWouldReplace) {
    // The triggers refuse inserts and updates but not deletes, so rows deleted ahead of a refused
    // write would be missing unless the deletion is rolled back.
    for (const char* write : {"INSERT", "UPDATE"})
        App::db->Execute(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON Surnames BEGIN SELECT "
                                 "RAISE(ABORT, 'refused'); END")
                             .arg(write));
    const QStringList before = Stored();
    // Smith has a row to update and Nobody has none, so the two calls meet the UPDATE and the
    // INSERT trigger.
    EXPECT_THROW(SurnameSpellings::StoreRow("Smith", "Smythe", "Smith"), DatabaseError);
    EXPECT_THROW(SurnameSpellings::StoreRow("Nobody", "Brown", "Brown"), DatabaseError);
    EXPECT_EQ(Stored(), before);
    // A transaction left open after the exception would take in whatever the connection writes
    // next.
    EXPECT_FALSE(App::db->InTransaction());
}

TEST_F(SurnameSpellingsTest, DeleteRemovesEveryRowOfTheStandardSurnameInAnyCase) {
    // One call removes both "Øster" and "ØSTER", though the name given matches neither exactly.
    SurnameSpellings::DeleteRows("øSTER");
    EXPECT_EQ(Stored(), QStringList{"Smith=Smyth"});
    // A surname without rows is no error and leaves the table as it was.
    SurnameSpellings::DeleteRows("Nobody");
    EXPECT_EQ(Stored(), QStringList{"Smith=Smyth"});
}

}  // namespace
