/*
 * Checks how the surnames of relatives' ancestors are collected, listed and traced back to their
 * carriers. Collect fills empty standard surnames in the table and returns two parallel lists,
 * surnames and relative Ids, sorted by surname; the common surnames and AncestorsOf are worked out
 * from both. An entry's place in one list is its place in the other, so the two must be kept and
 * passed together. As Collect writes to the database, checks of the rows' former state have to run
 * before it.
 */
#include "analysis/SurnameAnalysis.h"

#include <algorithm>

#include "analysis/AnalysisFixture.h"
#include "app/App.h"
#include "common/Surnames.h"
#include "db/Statement.h"
#include "support/StatementCounter.h"

namespace {

using Collected = SurnameAnalysis::Collected;

class SurnameAnalysisTest : public AnalysisFixture {
  protected:
    // MySurnames is shared by the whole program, so an entry left here could change the standard
    // surnames in later tests.
    void TearDown() override {
        App::MySurnames.clear();
        AnalysisFixture::TearDown();
    }
    // A person of the relative's tree with its surname and stored standard surname.
    static qint64 Bearer(qint64 relativeId, const QVariant& name, const QVariant& surname,
                         const QVariant& standard) {
        return Add("Ahnentafel", {{"RelativeId", relativeId},
                                  {"Sequence", 2},
                                  {"Name", name},
                                  {"Surname", surname},
                                  {"BirthYear", 1850},
                                  {"DeathYear", 0},
                                  {"GrpName", "G"},
                                  {"StdSurname", standard}});
    }
    static qint64 Bearer(qint64 relativeId, const QString& standard) {
        return Bearer(relativeId, "Someone " + standard, standard, standard);
    }
    static Collected Load(const QVector<qint64>& ids) {
        const std::optional<Collected> collected = SurnameAnalysis::Collect(ids);
        // A failed load is reported here and goes on with empty lists, so that the caller's checks
        // still run.
        EXPECT_TRUE(collected.has_value());
        return collected.value_or(Collected());
    }
    static QStringList Dump() {
        QStringList lines;
        RowSet rows = App::db->Query("SELECT * FROM Ahnentafel ORDER BY Id");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            QStringList cells;
            // Nulls get a word of their own, so a change from null to empty shows in the
            // comparison.
            for (int i = 0; i < rows.ColumnCount(); ++i)
                cells.append(rows.Value(i).isNull() ? "NULL" : rows.Value(i).toString());
            lines.append(cells.join("|"));
        }
        return lines;
    }
};

TEST_F(SurnameAnalysisTest, TheModesCountRelativesNotEntriesAndIgnoreLetterCase) {
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob");
    const qint64 cy = Relative("Cy");
    const qint64 dan = Relative("Dan");
    // Jones appears twice for ann, which must not make it common.
    for (const char* surname : {"Smith", "Müller", "Jones", "Jones"}) Bearer(ann, surname);
    for (const char* surname : {"SMITH", "MÜLLER", "Brown"}) Bearer(bob, surname);
    Bearer(cy, "Green");
    Bearer(dan, "green");
    Add("ProfileSurnames", {{"ProfileId", 1}, {"Surname", "Müller"}});
    // Stored in lower case, and absent from the profile lists expected below although bob carries
    // "Brown"; Müller is listed, spelled here as ann has it.
    Add("ProfileSurnames", {{"ProfileId", 1}, {"Surname", "brown"}});
    Add("ProfileSurnames", {{"ProfileId", 2}, {"Surname", "Smith"}});

    const struct {
        QVector<qint64> ids;
        QStringList all;
        QStringList common;
        QStringList profile;
    } cases[] = {
        {{ann, bob}, {"Brown", "Jones", "Müller", "Smith"}, {"Müller", "Smith"}, {"Müller"}},
        // The first spelling met stands for its case variants.
        {{bob, ann}, {"Brown", "Jones", "MÜLLER", "SMITH"}, {"MÜLLER", "SMITH"}, {"MÜLLER"}},
        // Two entries from two relatives are common.
        {{cy, dan}, {"Green"}, {"Green"}, {}},
        // A relative passed twice, and one surname of one relative twice, are not.
        {{ann, ann}, {"Jones", "Müller", "Smith"}, {}, {"Müller"}},
        {{cy, cy}, {"Green"}, {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.all.join(",").toStdString());
        const Collected collected = Load(test.ids);
        EXPECT_EQ(SurnameAnalysis::AllSurnames(collected.surnames), test.all);
        EXPECT_EQ(SurnameAnalysis::CommonSurnames(collected.surnames, collected.relativeIds),
                  test.common);
        EXPECT_EQ(SurnameAnalysis::ProfileSurnames(collected.surnames, 1), test.profile);
    }
    EXPECT_EQ(Load({ann, ann}).surnames.size(), 8) << "every entry of a repeated relative counts";
}

TEST_F(SurnameAnalysisTest, EntriesStandSortedBySurnameWithTheirRelatives) {
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob");
    Bearer(ann, "Young");
    Bearer(ann, "adams");
    Bearer(bob, "Öberg");
    Bearer(bob, "Adams");
    const Collected collected = Load({ann, bob});
    // The two spellings of Adams are equal when folded and keep the order of reading, ann before
    // bob. Ö sorts after Y by character code, not by a language's alphabet.
    EXPECT_EQ(collected.surnames, QStringList({"adams", "Adams", "Young", "Öberg"}));
    EXPECT_EQ(collected.relativeIds, QVector<qint64>({ann, bob, ann, bob}));
}

TEST_F(SurnameAnalysisTest, LoadingFillsOnlyEmptyStandardSurnamesAndKeepsUnnamedRows) {
    App::MySurnames.tryInsert("Smyth", "Smith");
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob");
    // Stored "smyth" goes through MySurnames and becomes "Smith"; "jones" in the next row has no
    // entry there and only gets its capital.
    const qint64 filled = Bearer(ann, "John Smyth", "smyth", "");
    const qint64 missing = Bearer(ann, "Eve Jones", "jones", QVariant());
    const qint64 kept = Bearer(ann, "Carl Brown", "Brown", "Braun");
    const qint64 none = Bearer(ann, "Nobody", "", "");
    const qint64 unnamed = Bearer(bob, "", "Gray", "");
    // A null name counts as no name, so even the stored "Gray" is not collected.
    const qint64 nameless = Bearer(bob, QVariant(), "Gray", "Gray");
    // A blank name is not an empty one: this row is filled and collected.
    const qint64 blank = Bearer(bob, " ", "White", "");

    const Collected collected = Load({ann, bob});
    EXPECT_EQ(collected.surnames, QStringList({"Braun", "Jones", "Smith", "White"}));
    EXPECT_EQ(collected.relativeIds, QVector<qint64>({ann, ann, ann, bob}));
    const auto standard = [](qint64 id) {
        return Read("SELECT StdSurname FROM Ahnentafel WHERE Id = ?", {id});
    };
    EXPECT_EQ(standard(filled), "Smith");
    EXPECT_EQ(standard(missing), "Jones");
    EXPECT_EQ(standard(kept), "Braun");
    EXPECT_EQ(standard(none), "");
    EXPECT_EQ(standard(unnamed), "") << "a row without a name is passed over";
    EXPECT_EQ(standard(blank), "White");
    EXPECT_EQ(Count("Ahnentafel", "Id IN (?, ?)", {unnamed, nameless}), 2) << "nothing is deleted";
}

TEST_F(SurnameAnalysisTest, ADatabaseErrorStopsTheLoadAndChangesNoRow) {
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob");
    Bearer(ann, "John Smith", "Smith", "");
    Bearer(bob, "Eve Smith", "Smith", "");
    Bearer(bob, "Carl Brown", "Brown", "Brown");
    // Writes to the table are refused from here on; the rows of ann and bob with an empty standard
    // surname force Collect to write.
    RefuseWrites("Ahnentafel");
    const QStringList before = Dump();
    EXPECT_FALSE(SurnameAnalysis::Collect({ann, bob}).has_value());
    EXPECT_EQ(Dump(), before);
    // One message although two rows needed filling: the first error ends the load.
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(" Database Error: ")) << platform.messages[0].toStdString();
}

TEST_F(SurnameAnalysisTest, TheAncestorsOfASurnameAreEveryCaseVariantOfItsCarriers) {
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob");
    const qint64 cy = Relative("Cy");
    const qint64 lower = Bearer(ann, "müller");
    const qint64 upper = Bearer(bob, "MÜLLER");
    Bearer(bob, "Smith");
    const qint64 second = Bearer(ann, "Müller");
    Bearer(cy, "Müller");
    // Cy is left out of the load, and AncestorsOf looks among the collected relatives alone.
    const Collected collected = Load({ann, bob});
    const auto ancestors = SurnameAnalysis::AncestorsOf("Müller", collected.surnames,
                                                        collected.relativeIds);
    ASSERT_TRUE(ancestors.has_value());
    QVector<qint64> ids;
    for (const SurnameAnalysis::Ancestor& ancestor : *ancestors) ids.append(ancestor.id);
    // The order is that of the rows, so ann's two carriers stand on either side of bob's.
    EXPECT_EQ(ids, QVector<qint64>({lower, upper, second})) << "not Cy, who was not analysed";
    const SurnameAnalysis::Ancestor& first = ancestors->first();
    EXPECT_EQ(first.relativeId, ann);
    EXPECT_EQ(first.name, "Someone müller");
    EXPECT_EQ(first.birthYear, 1850);
    EXPECT_EQ(first.group, "G");
    // An unknown surname is no failure: the result has a value and the list is empty.
    EXPECT_TRUE(
        SurnameAnalysis::AncestorsOf("Nobody", collected.surnames, collected.relativeIds)->isEmpty());
}

TEST_F(SurnameAnalysisTest, EntriesMatchTheRowByRowFormWithStoredAndFilledSpellings) {
    App::MySurnames.tryInsert("Smyth", "Smith");
    // Stored and still-to-fill spellings of one surname, letter case beyond
    // ASCII, ß against SS, apostrophes, blanks, a number and a null.
    const QVariantList standards{"Smith", "", "SMITH", "O'Neil", "o'neil", "Straße", "STRASSE",
                                 "Öberg", "ÖBERG", " ", "", QVariant(), 1234, "d'Artois"};
    const QVariantList stored{"Smith", "Smyth", "smith", "O'Neil", "x", "Straße", "strasse",
                              "öberg", "x", "White", "", "Jones", "1234", "D'artois"};
    QVector<qint64> ids;
    for (int index = 0; index < 11; ++index) ids.append(Relative("R" + QString::number(index)));
    Picks picks(777);
    for (const qint64 id : ids)
        for (int row = 0, rows = 3 + picks.Below(12); row < rows; ++row) {
            // One pick indexes both lists, so they need equal length and order: pick 1 joins an
            // empty standard to "Smyth", which is filled as "Smith".
            const int pick = picks.Below(int(standards.size()));
            // About one row in eight has an empty name and must be passed over.
            Bearer(id, picks.Below(8) ? QVariant("Person") : QVariant(""), stored.at(pick),
                   standards.at(pick));
        }
    QVector<qint64> passed(ids.crbegin(), ids.crend());
    passed.append(ids.at(3));  // a relative passed twice

    // The row-by-row form, on the rows as they stand before the load fills them.
    QStringList surnames;
    QVector<qint64> owners;
    // Unlike the group entries, those of a repeated relative count again.
    for (const qint64 id : passed)
        App::EachRow("SELECT StdSurname, Surname FROM Ahnentafel WHERE RelativeId = ? AND Name <> "
                     "'' ORDER BY Id",
                     {id}, [&](const Statement& row) {
                         QString surname = row.Text(0);
                         // A null reads as empty and is filled; a single blank is not empty, so it
                         // is kept as it is and dropped by the next test.
                         if (surname.isEmpty()) surname = Globals::ToStdSurname(row.Text(1));
                         if (surname.trimmed().isEmpty()) return;
                         surnames.append(surname);
                         owners.append(id);
                     });
    QVector<qsizetype> order(surnames.size());
    for (qsizetype index = 0; index < order.size(); ++index) order[index] = index;
    // Sorting indexes instead of surnames keeps surnames and owners in step; stability leaves
    // equal keys in the order of reading.
    std::stable_sort(order.begin(), order.end(), [&surnames](qsizetype a, qsizetype b) {
        return SurnameAnalysis::Key(surnames.at(a)) < SurnameAnalysis::Key(surnames.at(b));
    });
    Collected plain;
    for (const qsizetype index : order) {
        plain.surnames.append(surnames.at(index));
        plain.relativeIds.append(owners.at(index));
    }
    ASSERT_GT(plain.surnames.size(), 50);

    // Comes after the row-by-row form because the load writes the missing standard surnames into
    // the rows read above.
    const Collected collected = Load(passed);
    EXPECT_EQ(collected.surnames, plain.surnames);
    EXPECT_EQ(collected.relativeIds, plain.relativeIds);
}

TEST_F(SurnameAnalysisTest, TheStatementsOfALoadDoNotGrowWithTheRelatives) {
    const auto statements = [](int relatives) {
        QVector<qint64> ids;
        for (int i = 0; i < relatives; ++i) {
            ids.append(Relative(QString("R%1").arg(i)));
            // The empty standard surname gives the load something to write, so the filling is
            // counted too.
            Bearer(ids.last(), "A Smith", "Smith", "");
            Bearer(ids.last(), "B Jones", "Jones", "Jones");
        }
        StatementCounter counter(*App::db);
        const Collected collected = Load(ids);
        // Relatives of the other run may be in the table as well, but are not in the collected
        // lists.
        EXPECT_EQ(SurnameAnalysis::AncestorsOf("smith", collected.surnames, collected.relativeIds)
                      ->size(),
                  relatives);
        return counter.CountBesidesListedIds();
    };
    EXPECT_EQ(statements(2), statements(25));
}

}  // namespace
