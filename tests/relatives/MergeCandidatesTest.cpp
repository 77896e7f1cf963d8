/*
 * Checks the search for relatives who may be the same person, by name and by email. Each test
 * stores rows that should match next to near misses, then compares the ids found. Names are
 * compared whole and emails by the pieces between semicolons, both without regard to letter case,
 * including letters such as ü and Å. Two tests also count statements, so a search that asks the
 * database once per piece or per row would fail.
 */
#include <QSet>

#include "common/RecordFixture.h"
#include "relatives/MergeCandidates.h"
#include "support/StatementCounter.h"

namespace {

class MergeCandidatesTest : public RecordFixture {
  protected:
    // Without an email argument the column is stored as NULL, which differs from the empty text
    // that some tests store on purpose.
    static qint64 Relative(const QString& name, const QVariant& email = {}) {
        return Add("Relatives",
                   {{"Relative_Name", name}, {"Contact_Email", email}, {"Data_Source", 2}});
    }

    // Sorting makes the comparison independent of the order of the rows found. Repeated ids are
    // kept, because the email search lists a relative once for each piece that matches.
    static QVector<qint64> Ids(const QVector<MergeCandidate>& found) {
        QVector<qint64> ids;
        for (const MergeCandidate& candidate : found) ids.append(candidate.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// Blanks are significant: a doubled or trailing one makes another name. An empty name finds
// nobody.
TEST_F(MergeCandidatesTest, NamesMatchWholeUnderTheSharedFold) {
    const qint64 mixed = Relative("Ann Müller");
    const qint64 lower = Relative("ann müller");
    const qint64 upper = Relative("ANN MÜLLER");
    Relative("Ann  Müller");  // a doubled blank
    Relative("Ann Müller ");  // a trailing blank
    Relative("Ann Müllers");
    const qint64 percent = Relative("Ann%");
    const qint64 underscore = Relative("A_n");
    Relative("Anna");
    Relative("Ann");

    // Created after the rows are stored, so that their inserts are not counted with the search.
    StatementCounter counter(*App::db);
    const QVector<MergeCandidate> found = MergeCandidates::IdenticalNames("Ann Müller");
    EXPECT_EQ(counter.Count(), 1);
    EXPECT_EQ(Ids(found), (QVector<qint64>{mixed, lower, upper}));
    EXPECT_EQ(found.first().dataSource, 2);
    // Wildcards in a stored name match only themselves.
    EXPECT_EQ(Ids(MergeCandidates::IdenticalNames("Ann%")), QVector<qint64>{percent});
    EXPECT_EQ(Ids(MergeCandidates::IdenticalNames("A_n")), QVector<qint64>{underscore});
    EXPECT_TRUE(MergeCandidates::IdenticalNames("").isEmpty());
}

// One import keeps the apostrophe of a name, a filtering one drops it: the
// two spellings are one person's.
TEST_F(MergeCandidatesTest, NamesMatchWhetherAnImportKeptTheirApostropheOrNot) {
    const qint64 kept = Relative("Patrick O'Neil");
    const qint64 dropped = Relative("Patrick ONeil");
    const qint64 folded = Relative("PATRICK ONEIL");
    // A blank in place of the apostrophe is a different spelling and is not found, and neither is
    // the doubled l.
    Relative("Patrick O Neil");
    Relative("Patrick O'Neill");
    for (const char* name : {"Patrick O'Neil", "Patrick ONeil"})
        EXPECT_EQ(Ids(MergeCandidates::IdenticalNames(name)),
                  (QVector<qint64>{kept, dropped, folded}))
            << name;
}

TEST_F(MergeCandidatesTest, EmailPiecesAreFoundInsideAddressesOncePerPiece) {
    const qint64 second = Relative("Second", "BOB@Y.ORG");
    const qint64 longer = Relative("Longer", "jann@x.org");
    const qint64 both = Relative("Both", "ann@x.org; bob@y.org");
    const qint64 folded = Relative("Folded", "ÅSA@Z.ORG");
    Relative("Other", "carl@x.org");
    Relative("Empty", "");
    Relative("None", QVariant());
    const qint64 wild = Relative("Wild", "a%b_c@w.org");
    Relative("Tame", "axxbyc@w.org");

    StatementCounter counter(*App::db);
    const QVector<MergeCandidate> found =
        MergeCandidates::IdenticalEmail("ann@x.org;bob@y.org;åsa@z.org");
    EXPECT_EQ(counter.Count(), 1);
    EXPECT_EQ(Ids(found), (QVector<qint64>{second, longer, both, both, folded}));
    EXPECT_EQ(Ids(MergeCandidates::IdenticalEmail("a%b_c@w.org")), QVector<qint64>{wild});
}

// An empty piece is contained in any text, so searching for it would bring in "Empty" as well.
// "Some" may be listed at most once, even where extra semicolons surround its address.
TEST_F(MergeCandidatesTest, EmptyEmailPiecesFindNobody) {
    Relative("Empty", "");
    Relative("Some", "ann@x.org");
    for (const char* text : {"", ";", ";;", " ; ", "ann@x.org;;", ";ann@x.org;"}) {
        const QVector<MergeCandidate> found = MergeCandidates::IdenticalEmail(text);
        EXPECT_LE(found.size(), 1) << text;
        for (const MergeCandidate& candidate : found) EXPECT_EQ(candidate.name, "Some") << text;
    }
}

}  // namespace
