// The relative page told of a write elsewhere to the relative it shows: it
// reads the relative again at once, or, while the user has edits pending,
// keeps them and reads the relative again once they are saved or dropped.

#include "app/MainLink.h"
#include "maintenance/NotesReplacement.h"
#include "relatives/ui/RelativePageFixture.h"

namespace {

// Each test starts with the page showing a relative whose stored note reads "met at the fair", so
// replacing "fair" with "market" is the write from elsewhere. AppLoaded is static and outlives the
// fixture, so TearDown sets it back.
class RelativeChangeNoticeTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::AppLoaded = true;
        App::Options.ShowRelativeSaveMsg = true;
        id = ShowLinkedRelative("Ann Smith");
        App::db->Execute("UPDATE Relatives SET Short_Note = 'met at the fair' WHERE Id = ?", {id});
        // The note was written behind the page's back, so the page has to read the record again
        // before a test can rely on it.
        page->LoadRelativeRecord(id, -1);
    }
    void TearDown() override {
        App::AppLoaded = false;
        RelativePageFixture::TearDown();
    }
    // A failed ASSERT leaves only this helper; the calling test runs on.
    void ReplaceInNotes() { ASSERT_TRUE(NotesReplacement::ReplaceInNotes("fair", "market")); }

    qint64 id = -1;
};

}  // namespace

TEST_F(RelativeChangeNoticeTest, APageWithoutEditsShowsTheWriteAtOnce) {
    ReplaceInNotes();
    EXPECT_EQ(page->Note->toPlainText(), "met at the market");
    EXPECT_FALSE(page->isDataChanged);
    EXPECT_TRUE(platform.questions.isEmpty()) << "nothing to save, nothing asked";
}

TEST_F(RelativeChangeNoticeTest, PendingEditsStayAndTheRelativeIsReadAgainAfterTheirSave) {
    struct Case {
        const char* name;
        bool saved;
    };
    for (const Case& c : {Case{"saved", true}, Case{"dropped", false}}) {
        page->Contact->setText(QString("Bo ") + c.name);
        ASSERT_TRUE(page->isDataChanged);
        ReplaceInNotes();
        EXPECT_EQ(page->Contact->text(), QString("Bo ") + c.name) << "the typed text stays";
        EXPECT_EQ(platform.questions.size(), 0) << c.name;

        // The answer is queued before CheckForChange asks for it: Action saves the typed contact,
        // Alternate drops it.
        platform.answers.push_back(c.saved ? Platform::Answer::Action
                                           : Platform::Answer::Alternate);
        EXPECT_TRUE(page->CheckForChange(false));
        // Saving must not put the page's older note, "fair", back over the replaced one, so both
        // rounds expect "market".
        EXPECT_EQ(StoredText(id, "Short_Note"), "met at the market") << c.name;
        EXPECT_EQ(page->Note->toPlainText(), "met at the market") << c.name;
        EXPECT_EQ(StoredText(id, "Contact_Name"), c.saved ? "Bo saved" : "") << c.name;
        EXPECT_EQ(page->Contact->text(), StoredText(id, "Contact_Name")) << c.name;
        EXPECT_FALSE(page->isDataChanged) << c.name;
        // Puts the stored row back for the second round, which again needs "fair" to replace and
        // an empty list of questions.
        App::db->Execute(
            "UPDATE Relatives SET Short_Note = 'met at the fair', Contact_Name = '' WHERE Id = ?",
            {id});
        page->LoadRelativeRecord(id, -1);
        platform.questions.clear();
    }
}
