/*
 * Drives the advanced search window against a relative list and checks which relatives the list
 * shows afterwards. SetUp stores nine relatives whose names, surnames, haplogroups, notes, groups
 * and keys differ just enough to tell the search rules apart. Found fills the fields, picks any or
 * all mode, presses search and reads the names back from the list; other tests use the window
 * directly to check typing, its size, and how it opens and closes. The list outlives the windows,
 * so the rows of one search stay until the next.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <utility>
#include <vector>

#include "relatives/ui/AdvanceSearch.h"
#include "relatives/ui/RelativeListFixture.h"
#include "support/StatementCounter.h"
#include "ui/CustomRadioButton.h"

namespace {

using Field = CustomTextField* const AdvanceSearch::*;
using Criteria = std::vector<std::pair<Field, const char*>>;

class AdvanceSearchTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        RelativeListFixture::SetUp();
        // Ann meets all three criteria of the second worked example: smith in the name, Jones and
        // Brown as whole surnames, and a haplogroup beginning with H. Of the relatives below only
        // Gus does so too; Bob, for one, fails on Jonesy.
        ann = Relative("Ann Smith", 50,
                       {{"Contact_Email", "ann@mail.org"},
                        {"Surname_List", "Jones;Brown"},
                        {"Maternal_Haplogroup", "H1"},
                        {"Research_Notes", "adopted in 1950"}});
        AddGroupSegment(ann, "miller-Lee");
        bob = Relative("Bob Smith", 50,
                       {{"Contact_Email", "bob@mail.org"},
                        {"Surname_List", "Jonesy;Brown"},
                        {"Maternal_Haplogroup", "H2"}});
        // A note page without the searched text, so that merely having a page is not enough to be
        // found.
        Add("RelativeNotes", {{"RelativeId", bob}, {"Research_Notes", "nothing here"}});
        // The surname lists of Ann, Cat and Dan use a semicolon, a bar, and a semicolon with a
        // blank, and must all split into the same whole names.
        cat = Relative("Cat Jones", 0,
                       {{"Contact_Email", "cat@MAIL.org"},
                        {"Surname_List", "Brown|Jones"},
                        {"Research_Notes", "adopted too"}});
        dan = Relative("Dan Smithers", 50,
                       {{"Contact_Email", "dan@post.net"},
                        {"Surname_List", "Brown; Jones"},
                        {"Maternal_Haplogroup", "U3"},
                        {"Research_Notes", "not adopted"}});
        eve = Relative("Eve Lee", 50);
        AddGroupSegment(eve, "MILLER-Gray");
        // Eve's note is on a separate page and not on the relative, which matters in the example
        // where note pages add to the list.
        Add("RelativeNotes", {{"RelativeId", eve}, {"Research_Notes", "Adoption papers"}});
        fay = Relative("Fay Smith", 50);
        gus = Relative("Gus Smith", 50,
                       {{"Surname_List", "Lee;Jones;Brown"}, {"Maternal_Haplogroup", "hv"}});
        ray = Relative("Jones Ray", 50);
        // The upper-case umlaut is there for a lower-case search beyond ASCII, and the underscore
        // in the key for a search that takes it literally.
        max = Relative(QString::fromUtf8("Max MÜLLER"), 50, {{"Contact_Email", ""}});
        Add("MatchKeys", {{"RelativeId", max}, {"MatchSource", 2}, {"MatchKey", "K_42"}});
        Add("Ahnentafel", {{"RelativeId", fay},
                           {"Sequence", 2},
                           {"Name", "Otto Weber"},
                           {"DeathPlace", "Bremen"}});
    }

    void AddGroupSegment(qint64 relativeId, const QString& group) {
        // The segment helper is given no group, so the group is set afterwards through the
        // returned id.
        const qint64 id = AddSegment(relativeId, profile, 1, 10.0);
        App::db->Execute("UPDATE Matches SET Grp = ? WHERE Id = ?", {group, id});
    }

    // The names listed after a search with the criteria typed into their fields.
    QStringList Found(const Criteria& criteria, bool all) {
        // A new window for each search starts with empty fields, so no criterion carries over from
        // the previous one.
        AdvanceSearch search(*list, 1.0f);
        // Each criterion names its field by a pointer to member, which lets the tables be written
        // before a window exists.
        for (const auto& [field, text] : criteria)
            (search.*field)->setText(QString::fromUtf8(text));
        (all ? search.btnAll : search.btnAny)->setChecked(true);
        // Messages left by earlier searches would otherwise spoil the comparison below.
        platform.messages.clear();
        search.btnSearch_MouseUp(0, 0);
        const QStringList names = SortedNames();
        // A finished search reports exactly once, and its number must be that of the relatives
        // really listed, after any filter. Without a loaded database it says nothing.
        if (App::AppLoaded)
            EXPECT_EQ(platform.messages,
                      QStringList({QString("%1 Relatives found").arg(names.size())}));
        else
            EXPECT_TRUE(platform.messages.isEmpty());
        return names;
    }

    static void ReleaseKey(QWidget* field, Qt::Key key, const QString& text) {
        // Only the release is sent, so the event itself types nothing and the text is what the
        // test has set. sendEvent delivers it before returning, which lets the event live on the
        // stack.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &release);
    }

    qint64 ann = -1, bob = -1, cat = -1, dan = -1, eve = -1, fay = -1, gus = -1, ray = -1, max = -1;
};

TEST_F(AdvanceSearchTest, TheWorkedExamples) {
    // Any mode joins the finds: Eve comes in by her group alone. All mode keeps the overlap,
    // except that a field finding nobody, like zed, is passed over. In the last example smith and
    // adopt overlap in Ann and Dan, and Eve is added for her note page although her name has no
    // smith.
    const struct {
        const char* example;
        Criteria criteria;
        bool all;
        QStringList names;
    } cases[] = {
        {"any: names or group names, each relative once",
         {{&AdvanceSearch::NameList, "smith; jones"}, {&AdvanceSearch::GroupNameList, "miller-%"}},
         false,
         {"Ann Smith", "Bob Smith", "Cat Jones", "Dan Smithers", "Eve Lee", "Fay Smith",
          "Gus Smith", "Jones Ray"}},
        {"all: a name, two whole surnames and a haplogroup",
         {{&AdvanceSearch::NameList, "smith"},
          {&AdvanceSearch::SurnameList, "Jones;Brown"},
          {&AdvanceSearch::MaternalHaploList, "h%"}},
         true,
         {"Ann Smith", "Gus Smith"}},
        {"all: a field finding nobody restricts nothing",
         {{&AdvanceSearch::NameList, "zed"}, {&AdvanceSearch::EmailList, "mail"}},
         true,
         {"Ann Smith", "Bob Smith", "Cat Jones"}},
        {"all: the note pages add to the list",
         {{&AdvanceSearch::NameList, "smith"}, {&AdvanceSearch::ResearchNotesList, "adopt"}},
         true,
         {"Ann Smith", "Dan Smithers", "Eve Lee"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.criteria, c.all), c.names) << c.example;
}

TEST_F(AdvanceSearchTest, TermsFollowTheStepRules) {
    const QStringList everyone = {"Ann Smith", "Bob Smith", "Cat Jones", "Dan Smithers", "Eve Lee",
                                  "Fay Smith", "Gus Smith", "Jones Ray", "Max MÜLLER"};
    // One blank after a semicolon belongs to the separator, so "ray;  jones" looks for " jones"
    // with its blank, which Jones Ray lacks. An empty term would match everyone, which is why
    // "post;;" must still give Dan alone.
    const struct {
        const char* what;
        Criteria criteria;
        bool all;
        QStringList names;
    } cases[] = {
        {"every field empty", {}, false, {}},
        {"every field empty, all mode", {}, true, {}},
        {"only blanks find every name holding a blank",
         {{&AdvanceSearch::NameList, " "}},
         false,
         everyone},
        {"terms joined by ';'", {{&AdvanceSearch::NameList, "ray;jones"}}, true, {"Jones Ray"}},
        {"terms joined by '; '", {{&AdvanceSearch::NameList, "ray; jones"}}, true, {"Jones Ray"}},
        {"a second blank belongs to the term",
         {{&AdvanceSearch::NameList, "ray;  jones"}},
         true,
         {}},
        {"a leading ';' beside other terms in all mode changes nothing",
         {{&AdvanceSearch::NameList, ";ray"}},
         true,
         {"Jones Ray"}},
        {"a trailing ';' beside other terms in all mode changes nothing",
         {{&AdvanceSearch::EmailList, "mail;"}},
         true,
         {"Ann Smith", "Bob Smith", "Cat Jones"}},
        {"a doubled ';' in any mode adds no empty term",
         {{&AdvanceSearch::EmailList, "post;;"}},
         false,
         {"Dan Smithers"}},
        {"a field of ';' alone finds nobody", {{&AdvanceSearch::EmailList, ";"}}, false, {}},
        {"'%' in surnames finds nobody", {{&AdvanceSearch::SurnameList, "Jon%"}}, false, {}},
        {"surnames are whole entries",
         {{&AdvanceSearch::SurnameList, "jones"}},
         false,
         {"Ann Smith", "Cat Jones", "Dan Smithers", "Gus Smith"}},
        {"'_' stands for itself", {{&AdvanceSearch::MatchKeyList, "k_4"}}, false, {"Max MÜLLER"}},
        {"'_' is no wildcard", {{&AdvanceSearch::NameList, "sm_th"}}, false, {}},
        {"case is ignored beyond ASCII",
         {{&AdvanceSearch::NameList, "müller"}},
         false,
         {"Max MÜLLER"}},
        {"two fields finding one relative list it once",
         {{&AdvanceSearch::NameList, "ann"}, {&AdvanceSearch::EmailList, "ann@"}},
         false,
         {"Ann Smith"}},
        {"ancestors by name and by place",
         {{&AdvanceSearch::AhnentafelName, "weber"}, {&AdvanceSearch::AhnentafelLocation, "brem"}},
         true,
         {"Fay Smith"}},
    };
    for (const auto& c : cases) {
        // The list is filled first, so an empty result shows that the search cleared it and not
        // that it was empty from the start.
        ListAll();
        const QStringList found = Found(c.criteria, c.all);
        EXPECT_EQ(found, c.names) << c.what;
        // Counting the rows of the box itself checks that nothing but the found relatives is left
        // in it.
        EXPECT_EQ(list->RelativeListBox->RowCount(), c.names.size()) << c.what;
    }
}

TEST_F(AdvanceSearchTest, TheSideFilterAndTheProfileOptionNarrowWhatIsListed) {
    // Five relatives have smith in their names, but only these two are to pass the side filter.
    App::db->Execute("UPDATE RelativeToProfile SET Side = 'P' WHERE RelativeId IN (?, ?)",
                     {ann, fay});
    ListAll();
    {
        // Blocked signals keep the new choice from reaching the handlers connected to it, so the
        // search itself must read the side.
        const QSignalBlocker quiet(list->btnSelectSide);
        list->btnSelectSide->setCurrentIndex(list->btnSelectSide->findText("P"));
    }
    EXPECT_EQ(Found({{&AdvanceSearch::NameList, "smith"}}, false),
              QStringList({"Ann Smith", "Fay Smith"}));
    {
        const QSignalBlocker quiet(list->btnSelectSide);
        // Back to the first entry, so that the side no longer narrows the searches below.
        list->btnSelectSide->setCurrentIndex(0);
    }

    // Cat shares no DNA with the current profile; Bob only with the other one.
    App::db->Execute("UPDATE RelativeToProfile SET ProfileId = ? WHERE RelativeId = ?",
                     {otherProfile, bob});
    EXPECT_EQ(Found({{&AdvanceSearch::EmailList, "mail"}}, false),
              QStringList({"Ann Smith", "Bob Smith", "Cat Jones"}));
    App::Options.ProfileSpecificSearchResults = true;
    // Bob now belongs to the other profile and Cat shares no DNA, so of the three only Ann is
    // left.
    EXPECT_EQ(Found({{&AdvanceSearch::EmailList, "mail"}}, false), QStringList({"Ann Smith"}));
    // In all mode smith and mail overlap in Ann and Bob, and the option still removes Bob.
    EXPECT_EQ(
        Found({{&AdvanceSearch::NameList, "smith"}, {&AdvanceSearch::EmailList, "mail"}}, true),
        QStringList({"Ann Smith"}));
    App::Options.ProfileSpecificSearchResults = false;
}

TEST_F(AdvanceSearchTest, WithoutALoadedDatabaseNothingIsSearchedAndTheListStays) {
    ListAll();
    const QStringList listed = SortedNames();
    // If nothing were listed, the comparison below would hold even for a search that cleared the
    // list.
    ASSERT_FALSE(listed.isEmpty());
    App::AppLoaded = false;
    // Counting starts after ListAll, so the zero covers building the window, the search and
    // reading the names back.
    StatementCounter counter(*App::db);
    EXPECT_EQ(Found({{&AdvanceSearch::NameList, "smith"}}, false), listed);
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(AdvanceSearchTest, TheFoundRowsAreReadTogether) {
    auto statementsFor = [this](const char* name) {
        // A counter of its own for each search keeps the two counts apart.
        StatementCounter counter(*App::db);
        Found({{&AdvanceSearch::NameList, name}}, false);
        return counter.CountBesidesListedIds();
    };
    const int forOne = statementsFor("max");
    const int forFive = statementsFor("smith");
    // The search for smith has to run last, because the names are read from the list it leaves
    // behind.
    EXPECT_EQ(Names().size(), 5);
    // Five relatives cost no more statements than one, so a query added per found row would fail
    // here.
    EXPECT_EQ(forFive, forOne);
}

TEST_F(AdvanceSearchTest, ATypedDoubleQuoteRemovesEveryDoubleQuoteOfItsField) {
    AdvanceSearch search(*list, 1.0f);
    for (CustomTextField* field : {search.NameList, search.AhnentafelLocation}) {
        field->setText("say \"hi\"");
        // The release of another key leaves the quotes alone; that of the quote key strips all of
        // them, not just the typed one.
        ReleaseKey(field, Qt::Key_A, "a");
        EXPECT_EQ(field->text(), "say \"hi\"") << "pasted quotes stay";
        ReleaseKey(field, Qt::Key_QuoteDbl, "\"");
        EXPECT_EQ(field->text(), "say hi");
    }
    search.EmailList->setText("\"x\"");
    EXPECT_EQ(search.EmailList->text(), "\"x\"") << "other fields are left alone";
}

TEST_F(AdvanceSearchTest, OpensAtTheMainWindowsScaleOfItsDesignSize) {
    // The design size is 700 by 508, and a ratio of 1.5 gives 1050 by 762. At 0.125 the ratio is
    // not applied and the window opens at the design size.
    const struct {
        float ratio;
        QSize size;
    } cases[] = {
        {1.0f, {700, 508}}, {1.5f, {1050, 762}}, {0.25f, {175, 127}}, {0.125f, {700, 508}}};
    for (const auto& c : cases) {
        AdvanceSearch search(*list, c.ratio);
        EXPECT_EQ(search.size(), c.size) << c.ratio;
    }
}

TEST_F(AdvanceSearchTest, TheButtonOpensOneFreshWindowThatASearchCloses) {
    window->ResizeRatio = 1.5;
    QSize shownSize;
    bool startedEmpty = false;
    // The button call below returns only after the window has closed, so the timer is queued first
    // and its code runs while the window is open.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<AdvanceSearch*>(App::AdvancedSearch);
        ASSERT_NE(shown, nullptr);
        shownSize = shown->size();
        startedEmpty = shown->NameList->text().isEmpty() && shown->btnAny->isChecked();
        EXPECT_EQ(shown->windowTitle(), "Advanced Search");
        shown->NameList->setText("ray");
        // The search closes the window, which lets the button call return.
        shown->btnSearch_MouseUp(0, 0);
    });
    list->btnAdvancedSearch_MouseUp(0, 0);
    // The global pointer leads to the window only while it is open and must be null again
    // afterwards.
    EXPECT_EQ(App::AdvancedSearch, nullptr);
    EXPECT_EQ(shownSize, QSize(1050, 762));
    EXPECT_TRUE(startedEmpty);
    EXPECT_EQ(Names(), QStringList({"Jones Ray"}));
    EXPECT_FALSE(App::SearchOn);

    // The second window is closed without a search; its name field must not show the ray typed
    // into the first.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<AdvanceSearch*>(App::AdvancedSearch);
        ASSERT_NE(shown, nullptr);
        startedEmpty = shown->NameList->text().isEmpty();
        shown->btnClose_MouseUp(0, 0);
    });
    list->btnAdvancedSearch_MouseUp(0, 0);
    EXPECT_TRUE(startedEmpty) << "nothing is kept between openings";
    EXPECT_EQ(Names(), QStringList({"Jones Ray"})) << "closing changes nothing";
    EXPECT_EQ(App::AdvancedSearch, nullptr);
}

// The steps yield to events; a field changed meanwhile does not change the search.
TEST_F(AdvanceSearchTest, TextTypedDuringASearchBelongsToTheNextOne) {
    AdvanceSearch search(*list, 1.0f);
    search.NameList->setText("Jones Ray");
    bool typed = false;
    // Queued before the search starts, this runs when the search first lets events through. The
    // window is in any mode, so the late texts would add Ann by e-mail and others by their notes
    // if each step read its field anew.
    QTimer::singleShot(0, [&] {
        search.EmailList->setText("ann@mail.org");
        search.ResearchNotesList->setText("%adopt%");
        typed = true;
    });
    search.btnSearch_MouseUp(0, 0);
    // If the timer had not fired during the search, the check below would hold without testing
    // anything.
    ASSERT_TRUE(typed);
    EXPECT_EQ(SortedNames(), QStringList({"Jones Ray"}));
}

}  // namespace
