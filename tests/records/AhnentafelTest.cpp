/*
 * Checks how an ancestor record is written to the Ahnentafel table and how it reads as a line of
 * an ancestor list. The entries belong to relative 5, and a test reads them back by their sequence
 * number. AddtoDatabase answers the row's id, 0 for a number below one and -1 for a database
 * error. It also completes an empty name in the record, while title case and cleaning of a given
 * name show just in the stored row.
 */
#include "WriterFixture.h"
#include "records/Ahnentafel.h"

namespace {

class AhnentafelTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        AddRelatives({5});
    }

    static Ahnentafel Person(qint64 seq, const QString& name, const QString& surname = {}) {
        Ahnentafel person;
        person.Seq = seq;
        person.Name = name;
        person.Surname = surname;
        return person;
    }

    // Queries anew on each call, so a test sees the row as it is after the latest write.
    static RowSet Entry(qint64 seq) {
        return App::db->Query("SELECT * FROM Ahnentafel WHERE RelativeId = 5 AND Sequence = ?",
                              {seq});
    }
};

TEST_F(AhnentafelTest, NumbersBelowOneAreNeverStored) {
    for (const qint64 seq : {-1, 0}) EXPECT_EQ(Person(seq, "Bob").AddtoDatabase(5), 0);
    // A new record starts at -1, so one that was never numbered is refused too.
    EXPECT_EQ(Ahnentafel().Seq, -1);
    EXPECT_EQ(Count("Ahnentafel"), 0);
}

TEST_F(AhnentafelTest, NamesAreFormedCleanedAndStoredInTitleCase) {
    // An empty name is built from the given name and surname: "john" and "SMITH" become "john
    // Smith" in the record and "John Smith" in the row. With nothing to build from, or just
    // blanks, it becomes "Private". A name that was given stays as it is in the record, while the
    // row loses the quotes around "Nan".
    const struct {
        QString name;
        QString given;
        QString surname;
        QString recordName;
        QString storedName;
        QString storedSurname;
    } cases[] = {
        {"", "john", "SMITH", "john Smith", "John Smith", "Smith"},
        {"", "", "", "Private", "Private", ""},
        {"   ", "", "", "Private", "Private", ""},
        {"JOHN SMITH", "", "", "JOHN SMITH", "John Smith", ""},
        {"Ann \"Nan\" Lee", "", "Lee", "Ann \"Nan\" Lee", "Ann Nan Lee", "Lee"},
    };
    // The five cases take the numbers 2 to 6, since a repeated number would overwrite the entry
    // before it.
    qint64 seq = 2;
    for (const auto& c : cases) {
        Ahnentafel person = Person(seq, c.name, c.surname);
        person.GivenName = c.given;
        EXPECT_GT(person.AddtoDatabase(5), 0);
        EXPECT_EQ(person.Name, c.recordName);
        const RowSet row = Entry(seq++);
        EXPECT_EQ(row.Text("Name"), c.storedName);
        EXPECT_EQ(row.Text("Surname"), c.storedSurname);
    }
}

TEST_F(AhnentafelTest, AnEntryWrittenTwiceKeepsOneRowWithItsOwnColumns) {
    Ahnentafel first = Person(4, "Bob Lee", "Lee");
    first.Born = 1850;
    first.BirthPlace = "kent county, england";
    first.Died = 1900;
    const qint64 id = first.AddtoDatabase(5);
    ASSERT_GT(id, 0);
    // The place is stored in title case and without the word "county".
    EXPECT_EQ(Entry(4).Text("BirthPlace"), "Kent, England");
    EXPECT_EQ(first.BirthPlace, "kent county, england") << "the record keeps its place";
    // These three columns are not part of what the record writes. They are set here to show that
    // the second write updates the row in place; deleting and inserting it would lose them.
    App::db->Execute(
        "UPDATE Ahnentafel SET GrpName = 'Lee-Doe', StdSurname = 'Lee', isBold = 1 WHERE Id = ?",
        {id});

    // The second record has the same relative and number but no years or place, so the old 1850,
    // 1900 and "Kent, England" must give way to 0 and empty text.
    EXPECT_EQ(Person(4, "Robert Lee", "Lee").AddtoDatabase(5), id);
    EXPECT_EQ(Count("Ahnentafel"), 1);
    const RowSet row = Entry(4);
    EXPECT_EQ(row.Text("Name"), "Robert Lee");
    EXPECT_EQ(row.Integer("BirthYear"), 0) << "every column is overwritten";
    EXPECT_EQ(row.Text("BirthPlace"), "");
    EXPECT_EQ(row.Integer("DeathYear"), 0);
    EXPECT_EQ(row.Text("GrpName"), "Lee-Doe");
    EXPECT_EQ(row.Text("StdSurname"), "Lee");
    EXPECT_TRUE(row.Boolean("isBold"));
}

TEST_F(AhnentafelTest, ADatabaseErrorIsShownAndAnswered) {
    RefuseWrites("Ahnentafel");
    Ahnentafel bob = Person(2, "Bob");
    EXPECT_EQ(bob.AddtoDatabase(5), -1);
    EXPECT_EQ(bob.ErrMsg, "Database Error: refused");
    EXPECT_EQ(platform.messages, QStringList({"Database Error: refused"}));
    // While an import runs the error is still answered and kept in ErrMsg, but no message is
    // shown, so the count stays at the one from Bob.
    App::ImportState = App::ImportThreadState::Running;
    Ahnentafel ann = Person(3, "Ann");
    EXPECT_EQ(ann.AddtoDatabase(5), -1);
    EXPECT_EQ(ann.ErrMsg, "Database Error: refused") << "the import logs it with its line";
    EXPECT_EQ(platform.messages.size(), 1) << "no message during an import";
    EXPECT_TRUE(Counted().isEmpty());
}

TEST_F(AhnentafelTest, AnAncestorListEntry) {
    // The surname goes in front and its first occurrence is taken out of the name, in any case of
    // letters: "Smith John Smith" gives "Smith, John Smith". A year of 0 leaves out its part, and
    // an empty surname still leaves the comma.
    const struct {
        QString surname;
        QString name;
        qint64 born;
        qint64 died;
        QString text;
    } cases[] = {
        {"Smith", "John Smith", 1850, 1900, "Smith, John b. 1850 d. 1900"},
        {"Smith", "John Smith", 0, 0, "Smith, John"},
        {"Smith", "Smith John Smith", 0, 0, "Smith, John Smith"},
        {"smith", "John Smith", 0, 1900, "smith, John d. 1900"},
        {"", "John Doe", 0, 0, ", John Doe"},
    };
    for (const auto& c : cases) {
        Ahnentafel person = Person(2, c.name, c.surname);
        person.Born = c.born;
        person.Died = c.died;
        EXPECT_EQ(person.toAncestorString(), c.text);
    }
}

}  // namespace
