/*
 * Tests the pedigree chart, 31 boxes that show five generations above a root person of a
 * relative's or a profile's tree. The boxes are filled from the rows of the tree's list, while a
 * click reads the chosen person from the database into a detail panel. Save writes that panel back
 * for a relative, then reloads the list and refills the boxes, so the tests compare box, panel and
 * table with each other. A test stores its people first, then loads the list and sets the tree
 * through RelativeChart or ProfileChart, and clicks after that. Later tests cover the window
 * around the chart: its size, painting, questions and opening from both lists.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QValidator>

#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeBoxPainter.h"
#include "ancestors/ui/PedigreeChart.h"
#include "ancestors/ui/PedigreeContainer.h"
#include "common/Surnames.h"
#include "relatives/ui/RelativePageFixture.h"
#include "ui/CustomButton.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/RectangleShape.h"
#include "ui/TypedTexts.h"

namespace {

using Answer = Platform::Answer;
using Tab = AhnentafelContainer;

class PedigreeChartTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        tab = page->AhnentafelPage;
        relative = ShowLinkedRelative("Ann Smith");
        // The chart has no parent or window here, so the tests drive it directly; PedigreeChart is
        // built where the window matters.
        chart = std::make_unique<Pedigree>(nullptr);
    }
    void TearDown() override {
        // The chart goes before the fixture is taken down, because it was given the tab's list and
        // a callback that uses this fixture.
        chart.reset();
        // The options are global. Resetting the flag here keeps a test that stops halfway from
        // leaving names disguised for the next one.
        App::Options.Privatize = false;
        RelativePageFixture::TearDown();
    }

    qint64 Person(qint64 seq, const QString& name, const QString& surname = {}, qint64 born = 0) {
        // Writes the table alone; the list shows the row after the next LoadListBox. A birth or
        // death year of 0 stands for an unknown year.
        return Add("Ahnentafel", {{"RelativeId", relative},
                                  {"Sequence", seq},
                                  {"Name", name},
                                  {"Surname", surname},
                                  {"BirthYear", born},
                                  {"DeathYear", 0}});
    }
    qint64 Ancestor(qint64 seq, const QString& name, bool paternal = true) {
        return Add("ProfileAhnentafel", {{"ProfileId", profile},
                                         {"Seq", seq},
                                         {"Name", name},
                                         {"Birth_Date", "12 Mar 1850"},
                                         {"Birth_Location", "Knox"},
                                         {"isPaternal", paternal},
                                         {"isMaternal", !paternal}});
    }
    // Loads the list before the chart is rooted, because the boxes are filled from its rows. The
    // callback is what brings a saved change back into the list. The helper must return void, as
    // ASSERT_TRUE leaves it without a value.
    void RelativeChart(qint64 root = 1) {
        tab->LoadListBox();
        chart->SetRelativeTree(tab->RelativeListBox, relative, [this] { tab->LoadListBox(); });
        ASSERT_TRUE(chart->AddSeqNums(root));
    }
    void ProfileChart(qint64 root = 1) {
        AncestorContainer& ancestors = *window->AncestorPage();
        ancestors.LoadAncestors();
        chart->SetProfileTree(ancestors.AncestorList, profile);
        ASSERT_TRUE(chart->AddAncestorSeqNums(root));
    }
    QVector<qint64> Numbers() const {
        QVector<qint64> numbers;
        for (int k = 1; k <= 31; ++k) numbers.append(chart->p(k)->Sequence);
        return numbers;
    }
    // Finds a box by the number it carries now, which changes with the root: under root 1 number 4
    // is box 4, under root 2 it is box 2. A number outside the chart gives a null pointer.
    PedigreeContainer* Box(qint64 seq) const {
        for (int k = 1; k <= 31; ++k)
            if (chart->p(k)->Sequence == seq) return chart->p(k);
        return nullptr;
    }
    void Click(qint64 seq) { chart->BoxClicked(Box(seq)); }
    void Type(CustomTextField* field, const QString& text) { field->setText(text); }
    QVariant Stored(const QString& column, qint64 seq) const {
        // The column name is joined into the text because SQL takes no parameter in its place.
        // Ordering by Id puts the row added first on top when a number occurs twice.
        return Read("SELECT " + column +
                        " FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ? ORDER BY Id",
                    {relative, seq});
    }
    int StoredCount(qint64 seq) const {
        return Read("SELECT COUNT(*) FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ?",
                    {relative, seq})
            .toInt();
    }

    Tab* tab = nullptr;
    qint64 relative = -1;
    std::unique_ptr<Pedigree> chart;
};

TEST_F(PedigreeChartTest, EachBoxCarriesItsPositionAboveTheRootOnBothTrees) {
    Person(1, "Ann Smith", "Smith");
    Ancestor(1, "Smith, Ann");
    // Box k of generation g (2^g <= k < 2^(g+1)) carries root * 2^g + k - 2^g.
    auto expected = [](qint64 root) {
        QVector<qint64> numbers;
        for (qint64 power = 1; power <= 16; power *= 2)
            for (qint64 k = power; k < 2 * power; ++k) numbers.append(root * power + k - power);
        return numbers;
    };
    // Checks the helper against numbers written out by hand, so that a mistake in the formula
    // cannot pass on both sides. For root 5 the last generation starts at 5 * 16 = 80 and ends at
    // 80 + 15 = 95.
    EXPECT_EQ(expected(5).mid(15),
              QVector<qint64>({80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}));
    for (const bool relativeTree : {true, false}) {
        relativeTree ? RelativeChart() : ProfileChart();
        for (const qint64 root : {1, 5, 6}) {
            ASSERT_TRUE(relativeTree ? chart->AddSeqNums(root) : chart->AddAncestorSeqNums(root));
            EXPECT_EQ(Numbers(), expected(root)) << root;
            for (int k = 1; k <= 31; ++k) EXPECT_EQ(chart->p(k)->isRelative, relativeTree);
        }
        // Zero, a negative number and one above the largest root are refused. The boxes must still
        // show root 6, the last one accepted by the loop above.
        for (const qint64 refused : {qint64(0), qint64(-3), Pedigree::kLargestRoot + 1}) {
            EXPECT_FALSE(relativeTree ? chart->AddSeqNums(refused)
                                      : chart->AddAncestorSeqNums(refused));
            EXPECT_EQ(Numbers(), expected(6)) << "a refused root changes nothing";
        }
    }
    // Box 31 carries root * 16 + 15. With the largest root, 2^59 - 1, that is exactly 2^63 - 1,
    // the highest qint64; a root one higher would overflow.
    ASSERT_TRUE(chart->AddSeqNums(Pedigree::kLargestRoot));
    EXPECT_EQ(chart->p(31)->Sequence, std::numeric_limits<qint64>::max());
}

TEST_F(PedigreeChartTest, BoxesShowTheListedRowsAndSplitTheirNames) {
    Person(1, "John Smith", "Smith", 1850);
    Person(2, "JOHN SMITH", "smith");
    Person(3, "ÉMILE MÜLLER", "Müller");
    Person(4, "Smithson Smith", "Smith");
    const qint64 first = Person(5, "First Jones", "Jones");
    Person(5, "Second Jones", "Jones");
    RelativeChart();
    struct Case {
        qint64 seq;
        QString pname, givenName, surname;
    };
    // The surname is taken off the end of the name whatever its case, also with accented letters,
    // and just once: "Smithson Smith" keeps "Smithson". Number 6 has no row, so its box stays
    // empty.
    const Case relativeCases[] = {
        {1, "John Smith", "John", "Smith"},     {2, "JOHN SMITH", "JOHN", "smith"},
        {3, "ÉMILE MÜLLER", "ÉMILE", "Müller"}, {4, "Smithson Smith", "Smithson", "Smith"},
        {5, "First Jones", "First", "Jones"},   {6, "", "", ""}};
    for (const Case& c : relativeCases) {
        const PedigreeContainer& box = *Box(c.seq);
        EXPECT_EQ(box.pname(), c.pname) << c.seq;
        EXPECT_EQ(box.GivenName, c.givenName) << c.seq;
        EXPECT_EQ(box.Surname, c.surname) << c.seq;
    }
    EXPECT_EQ(Box(1)->Born, "1850");
    EXPECT_EQ(Box(2)->Born, "") << "a year of 0 is listed empty";
    EXPECT_EQ(Box(5)->Id, first) << "of two rows of one number the first listed wins";
    EXPECT_EQ(Box(6)->Id, -1);
    // Rows sorted any other way are found alike.
    ListBox& list = *tab->RelativeListBox;
    for (const auto& [column, order] :
         {std::pair{Tab::kNumber, Qt::DescendingOrder}, std::pair{Tab::kName, Qt::AscendingOrder},
          std::pair{Tab::kName, Qt::DescendingOrder}}) {
        list.SetSortedColumn(column, order);
        list.Sort();
        // The boxes take their rows at the moment of this call, so the chart has to be filled
        // again after each sort.
        chart->AddSeqNums(1);
        // The two rows numbered 5 may change places with the sort. The box must hold the one now
        // listed first, so the expected Id comes from the tag of that row and not from the order
        // of adding.
        const int firstFive = int(Column(&list).indexOf("5"));
        EXPECT_EQ(Box(5)->Id, list.RowTag(firstFive).toLongLong()) << column << order;
        EXPECT_EQ(Box(3)->pname(), "ÉMILE MÜLLER") << column << order;
        EXPECT_EQ(Box(6)->pname(), "") << column << order;
    }

    Ancestor(1, "Smith, John, Jr.");
    Ancestor(2, "Smith, John");
    Ancestor(3, "Mary Brown");
    ProfileChart();
    // Names in a profile's tree put the surname before the first comma; the parts after it form
    // the given name, so "Smith, John, Jr." gives "John Jr.". Without a comma the whole text is
    // the given name.
    const Case profileCases[] = {{1, "Smith, John, Jr.", "John Jr.", "Smith"},
                                 {2, "Smith, John", "John", "Smith"},
                                 {3, "Mary Brown", "Mary Brown", ""}};
    for (const Case& c : profileCases) {
        const PedigreeContainer& box = *Box(c.seq);
        EXPECT_EQ(box.pname(), c.pname) << c.seq;
        EXPECT_EQ(box.GivenName, c.givenName) << c.seq;
        EXPECT_EQ(box.Surname, c.surname) << c.seq;
    }
    EXPECT_EQ(Box(1)->Born, "1850") << "as the list shows the date";
    EXPECT_EQ(Box(1)->BirthPlace, "Knox");
}

TEST_F(PedigreeChartTest, AFilteredListLeavesBoxesEmptyButAClickFindsTheStoredPerson) {
    Ancestor(1, "Smith, Ann");
    Ancestor(2, "Smith, John", true);
    Ancestor(3, "Brown, Mary", false);
    AncestorContainer& ancestors = *window->AncestorPage();
    // The filter is set before ProfileChart loads the list, so the mother is left out of the rows
    // that fill the boxes.
    ancestors.btnPaternal->setChecked(true);
    ProfileChart();
    EXPECT_EQ(Box(2)->pname(), "Smith, John");
    EXPECT_EQ(Box(3)->pname(), "") << "the list's filter hides the mother";
    // The click looks up the stored person by number, so the hidden mother appears in the panel
    // although her box is empty.
    Click(3);
    EXPECT_EQ(chart->Name->text(), "Mary");
    EXPECT_EQ(chart->Surname->text(), "Brown");
    EXPECT_EQ(chart->Birth->text(), "12 Mar 1850") << "the view shows the whole date";
    EXPECT_EQ(chart->BoxTitle->text(), "View Ancestor Details");
    // An ancestor of a profile can be viewed but not changed here: the fields are disabled and
    // Save is hidden.
    EXPECT_FALSE(chart->UpdateBox->isEnabled());
    EXPECT_FALSE(chart->Name->isEnabled());
    EXPECT_TRUE(chart->btnSave->isHidden());
    EXPECT_EQ(chart->Instruction->text(), "Click on Ancestor to view details");
    EXPECT_EQ(chart->SeqSelected->text(), "3");
    ancestors.btnBoth->setChecked(true);
}

TEST_F(PedigreeChartTest, SaveAddsAMissingAncestorUnderTheClickedNumber) {
    Person(1, "Ann Smith", "Smith");
    RelativeChart();
    EXPECT_FALSE(chart->UpdateBox->isEnabled()) << "nothing chosen yet";
    // With no box chosen there is no number to save under, so Save adds no row.
    chart->btnSave_MouseUp();
    EXPECT_EQ(StoredCount(10), 0);

    Click(10);
    EXPECT_EQ(chart->BoxTitle->text(), "Update Ancestor Details");
    EXPECT_TRUE(chart->UpdateBox->isEnabled() && chart->Name->isEnabled());
    EXPECT_FALSE(chart->btnSave->isHidden());
    EXPECT_EQ(chart->Instruction->text(), "Click on Ancestor to update details");
    EXPECT_EQ(chart->SeqSelected->text(), "10");
    // The spaces around the names test how they are joined: the stored full name is "Mary Jones",
    // while the surname column keeps its trailing space.
    Type(chart->Name, " Mary ");
    Type(chart->Surname, "Jones ");
    Type(chart->Birth, "1850");
    chart->btnSave_MouseUp();
    ASSERT_EQ(StoredCount(10), 1);
    EXPECT_EQ(Stored("Name", 10).toString(), "Mary Jones");
    EXPECT_EQ(Stored("Surname", 10).toString(), "Jones ") << "the surname as typed";
    EXPECT_EQ(Stored("BirthYear", 10).toLongLong(), 1850);
    EXPECT_EQ(Stored("DeathYear", 10).toLongLong(), 0);
    // An added row gets its standard surname worked out from the typed surname, but no group name.
    EXPECT_EQ(Stored("StdSurname", 10).toString(), Globals::ToStdSurname("Jones "));
    EXPECT_TRUE(Stored("GrpName", 10).isNull());
    EXPECT_EQ(Box(10)->pname(), "Mary Jones") << "refilled from the reloaded list";
    EXPECT_EQ(Column(tab->RelativeListBox), QStringList({"1", "10"}));
    EXPECT_EQ(chart->Name->text(), " Mary ") << "the panel keeps what was typed";

    // The panel still belongs to number 10, which now has a row, so this Save must update it and
    // not insert a second one.
    Type(chart->Death, "1901");
    chart->btnSave_MouseUp();
    EXPECT_EQ(StoredCount(10), 1) << "the second Save changes the row it added";
    EXPECT_EQ(Stored("DeathYear", 10).toLongLong(), 1901);
    EXPECT_TRUE(platform.messages.isEmpty() && platform.questions.isEmpty());
}

TEST_F(PedigreeChartTest, SaveChangesTheStoredRowAndKeepsWhatThePanelDoesNotEdit) {
    Person(1, "Ann Smith", "Smith");
    const qint64 id = Person(2, "Bob Smithson Smith", "Smith", 1820);
    // Fills columns that the panel has no field for, to show that a Save leaves them as they were.
    App::db->Execute(
        "UPDATE Ahnentafel SET StdSurname = 'SMITH', GrpName = 'Smith-Lee', "
        "isBold = 'True' WHERE Id = ?",
        {id});
    const qint64 other = Person(3, "Cy Lee", "Lee");
    RelativeChart();
    Click(2);
    // Only the last "Smith" is split off as the surname, so the "Smith" inside "Smithson" stays in
    // the given name.
    EXPECT_EQ(chart->Name->text(), "Bob Smithson");
    Type(chart->Death, "1890");
    chart->btnSave_MouseUp();
    EXPECT_EQ(Stored("Name", 2).toString(), "Bob Smithson Smith") << "names not edited stay";
    EXPECT_EQ(Stored("DeathYear", 2).toLongLong(), 1890);

    Type(chart->Surname, "Smyth");
    Type(chart->Birth, "");
    chart->btnSave_MouseUp();
    // A changed surname rebuilds the full name from both fields: "Bob Smithson" and "Smyth".
    EXPECT_EQ(Stored("Name", 2).toString(), "Bob Smithson Smyth");
    EXPECT_EQ(Stored("Surname", 2).toString(), "Smyth");
    EXPECT_EQ(Stored("BirthYear", 2).toLongLong(), 0) << "an empty year is 0";
    // Unlike an added row, a changed one keeps its standard surname and group name, even though
    // the surname is now "Smyth".
    EXPECT_EQ(Stored("StdSurname", 2).toString(), "SMITH");
    EXPECT_EQ(Stored("GrpName", 2).toString(), "Smith-Lee");
    EXPECT_EQ(Stored("isBold", 2).toString(), "True");
    EXPECT_EQ(Read("SELECT Name FROM Ahnentafel WHERE Id = ?", {other}).toString(), "Cy Lee");
}

// Under privacy the box shows a disguise and the panel no name at all: its
// name fields are read-only, and Save keeps the stored name while it writes
// the years and places.
TEST_F(PedigreeChartTest, UnderPrivacyThePanelShowsNoNameAndSaveKeepsTheStoredOne) {
    // The option is set before the list is loaded, because the disguise is in the listed names
    // from which the boxes are filled.
    App::Options.Privatize = true;
    Person(1, "Ann Smith", "Smith");
    Person(2, "John Smith", "Smith", 1820);
    RelativeChart();
    // Stops the test if the name is not disguised, since the checks below would then prove nothing
    // about privacy.
    ASSERT_NE(Box(2)->pname(), "John Smith") << "the list shows a scramble";
    Click(2);
    for (const CustomTextField* field : {chart->Name, chart->Surname}) {
        EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
    }
    EXPECT_EQ(chart->Birth->text(), "1820");
    EXPECT_FALSE(chart->BirthPlace->isReadOnly());
    Type(chart->BirthPlace, "Knox");
    chart->btnSave_MouseUp();
    EXPECT_EQ(Stored("Name", 2).toString(), "John Smith");
    EXPECT_EQ(Stored("Surname", 2).toString(), "Smith");
    EXPECT_EQ(Stored("BirthPlace", 2).toString(), "Knox");

    App::Options.Privatize = false;
    // The option takes effect on the panel at the next click, which loads the stored name and
    // unlocks its fields.
    Click(2);
    EXPECT_FALSE(chart->Name->isReadOnly()) << "the option off makes the names editable again";
    EXPECT_EQ(chart->Name->text(), "John");
}

TEST_F(PedigreeChartTest, ReRootingForgetsTheChosenBoxSoSaveWritesNothing) {
    Person(1, "Ann Smith", "Smith");
    Person(2, "John Smith", "Smith");
    RelativeChart();
    Click(2);
    Type(chart->Name, "Jack");
    // The typed "Jack" makes the re-rooting ask first, and this answer lets it go on.
    platform.answers = {Answer::Action};  // drop the typed name
    ASSERT_TRUE(Box(2)->Event_ContextualMenuAction("Show Pedigree Chart"));
    EXPECT_EQ(chart->p(1)->Sequence, 2);
    EXPECT_EQ(chart->TheContainer, nullptr);
    EXPECT_EQ(chart->Name->text(), "");
    EXPECT_EQ(chart->SeqSelected->text(), "#");
    // The box that was chosen now carries 4, not 2. If the chart still remembered it, this Save
    // could write the details under the wrong number, hence the checks on both 2 and 4.
    chart->btnSave_MouseUp();
    EXPECT_EQ(Stored("Name", 2).toString(), "John Smith");
    EXPECT_EQ(StoredCount(4), 0);

    EXPECT_TRUE(Box(4)->Event_ConstructContextualMenu().isEmpty()) << "an empty box";
    EXPECT_EQ(chart->p(1)->Event_ConstructContextualMenu(),
              QStringList({"Show Pedigree Chart", "Reset Pedigree Chart"}));
    // Resetting goes back to root 1, where the last box again carries its own position, 31.
    ASSERT_TRUE(chart->p(1)->Event_ContextualMenuAction("Reset Pedigree Chart"));
    EXPECT_EQ(chart->p(31)->Sequence, 31);
}

// The chart is modal: its ways out are another box, the same box again, a
// re-rooting, Close, the close box and Escape. Each asks about any detail
// typed into the panel, found in the window, and a No keeps the panel.
TEST_F(PedigreeChartTest, EveryWayOutOfTypedDetailsAsksAndANoKeepsThem) {
    Person(1, "Ann Smith", "Smith");
    Person(2, "John Smith", "Smith");
    tab->LoadListBox();
    enum class Way { OtherBox, SameBox, ReRoot, CloseButton, CloseBox, Escape };
    // Performs one way out. SameBox clicks box 2, which is already chosen: loading it again would
    // overwrite the typed text, so it must ask as well.
    const auto leave = [](PedigreeChart& window, Way way) {
        Pedigree& pedigree = *window.ThePedigree;
        switch (way) {
            case Way::OtherBox:
                pedigree.BoxClicked(pedigree.p(1));
                break;
            case Way::SameBox:
                pedigree.BoxClicked(pedigree.p(2));
                break;
            case Way::ReRoot:
                pedigree.p(1)->Event_ContextualMenuAction("Reset Pedigree Chart");
                break;
            case Way::CloseButton:
                pedigree.btnClose_MouseUp();
                break;
            case Way::CloseBox:
                window.close();
                break;
            case Way::Escape:
                TypedTexts::Escape(pedigree.Birth);
                break;
        }
    };
    // Each case gets a fresh window with box 2 chosen, so nothing typed or answered earlier
    // carries over. The reload callback is empty because these cases save nothing.
    const auto open = [this] {
        auto window = std::make_unique<PedigreeChart>(nullptr, 1.0);
        window->ThePedigree->SetRelativeTree(tab->RelativeListBox, relative, [] {});
        window->ThePedigree->AddSeqNums(1);
        window->show();
        window->ThePedigree->BoxClicked(window->ThePedigree->p(2));
        return window;
    };
    const int typedCount = int(TypedTexts::Find(open().get()).size());
    // Fixes the number of fields found in the window: two names, two years and two places. A new
    // field in the panel fails here and then has to be counted in.
    ASSERT_EQ(typedCount, 6) << "names, years and places";
    // Six ways out, seven choices of field (none, or one of six) and two answers make 84 windows.
    // With nothing typed no question may appear, whatever the answer.
    for (const Way way :
         {Way::OtherBox, Way::SameBox, Way::ReRoot, Way::CloseButton, Way::CloseBox, Way::Escape})
        for (int typed = -1; typed < typedCount; ++typed)  // -1: nothing typed
            for (const Answer answer : {Answer::Alternate, Answer::Action}) {
                auto window = open();
                const TypedTexts::TypedCase typedCase =
                    TypedTexts::TypeInto(TypedTexts::Find(window.get()), typed, int(way));
                SCOPED_TRACE(typedCase.name);
                QWidget* const widget = typedCase.widget;
                const QString& typedText = typedCase.text;
                platform.questions.clear();
                platform.answers = {answer};
                leave(*window, way);
                ASSERT_EQ(platform.questions.size(), widget ? 1 : 0);
                if (!widget) continue;
                EXPECT_EQ(platform.questions.first().message,
                          "Ancestor details have changed.  Do you want to go on without saving?");
                // Alternate is the No. The window, the chosen box, the root and the typed text
                // must all be as before; after a Yes just the question is checked.
                if (answer == Answer::Alternate) {
                    EXPECT_TRUE(window->isVisible());
                    EXPECT_EQ(window->ThePedigree->TheContainer, window->ThePedigree->p(2));
                    EXPECT_EQ(window->ThePedigree->p(1)->Sequence, 1);
                    EXPECT_EQ(TypedTexts::Text(widget), typedText);
                }
            }
    EXPECT_EQ(Stored("Name", 2).toString(), "John Smith") << "nothing was saved";
}

TEST_F(PedigreeChartTest, SavedDetailsLeaveWithoutAQuestion) {
    Person(1, "Ann Smith", "Smith");
    Person(2, "John Smith", "Smith");
    RelativeChart();
    Click(2);
    Type(chart->BirthPlace, "Knox");
    // Save makes the typed text the new starting point, so leaving the box afterwards counts as no
    // change.
    chart->btnSave_MouseUp();
    Click(1);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(chart->TheContainer, Box(1));
}

TEST_F(PedigreeChartTest, SaveOverARowTheListHidAsksFirst) {
    Person(1, "Ann Smith", "Smith");
    Person(2, "John Smith", "Smith", 1820);
    RelativeChart();
    // Takes person 2 out of the list while the row stays in the table. The boxes are then filled
    // again, so box 2 looks empty although someone is stored there.
    tab->RelativeListBox->RemoveRow(1);  // as the X-path view leaves rows out
    chart->AddSeqNums(1);
    ASSERT_EQ(Box(2)->pname(), "");
    Click(2);
    EXPECT_EQ(chart->Name->text(), "John") << "the stored person, not an empty box";
    Type(chart->Birth, "1821");
    platform.answers = {Answer::Alternate};
    chart->btnSave_MouseUp();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Replace Ancestor?");
    // The question must not give away the name of a person whom the list leaves out.
    EXPECT_FALSE(platform.questions.first().message.contains("John"));
    EXPECT_EQ(Stored("BirthYear", 2).toLongLong(), 1820);
    // The first answer kept 1820 in the table and 1821 in the panel, so a second Save needs no new
    // typing. It changes the stored row, and the count stays at 1.
    platform.answers = {Answer::Action};
    chart->btnSave_MouseUp();
    EXPECT_EQ(Stored("BirthYear", 2).toLongLong(), 1821);
    EXPECT_EQ(Stored("Name", 2).toString(), "John Smith");
    EXPECT_EQ(StoredCount(2), 1);
}

TEST_F(PedigreeChartTest, AFailedReadOrWriteIsReportedAndAddsNothing) {
    Person(1, "Ann Smith", "Smith");
    RelativeChart();
    Click(3);
    Type(chart->Name, "Mary");
    // Renaming the table makes the Save fail on a missing table. The name is put back before the
    // checks, because StoredCount reads the same table.
    App::db->Execute("ALTER TABLE Ahnentafel RENAME TO Hidden");
    chart->btnSave_MouseUp();
    App::db->Execute("ALTER TABLE Hidden RENAME TO Ahnentafel");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().contains("Database Error"));
    EXPECT_EQ(StoredCount(3), 0);

    // The table can be read again, but the trigger aborts each insert, so this Save gets as far as
    // writing and fails there. That is the second message.
    App::db->Execute(
        "CREATE TRIGGER NoAdds BEFORE INSERT ON Ahnentafel BEGIN SELECT "
        "RAISE(ABORT, 'refused'); END");
    chart->btnSave_MouseUp();
    EXPECT_EQ(platform.messages.size(), 2);
    EXPECT_EQ(StoredCount(3), 0);
    // After a failed Save the panel and its chosen box are kept, so the user can try again.
    EXPECT_EQ(chart->Name->text(), "Mary") << "the typed details stay";
    EXPECT_EQ(chart->TheContainer, Box(3));
}

TEST_F(PedigreeChartTest, YearFieldsTakeUpToFourDigits) {
    for (CustomTextField* field : {chart->Birth, chart->Death}) {
        const QValidator* validator = field->validator();
        ASSERT_NE(validator, nullptr);
        struct Case {
            QString text;
            bool accepted;
        };
        for (const Case& c : {Case{"", true}, Case{"1850", true}, Case{"18", true},
                              Case{"18a0", false}, Case{"18500", false}, Case{"-185", false}}) {
            // A validator may change both the text and the position it is given, so it gets copies
            // and not the constant case.
            QString text = c.text;
            int position = 0;
            // Acceptable is the only state that passes; text that is merely unfinished counts as
            // refused. "-185" has four characters but is refused for its sign, and an empty year
            // is allowed.
            EXPECT_EQ(validator->validate(text, position) == QValidator::Acceptable, c.accepted)
                << c.text.toStdString();
        }
    }
}

TEST_F(PedigreeChartTest, TheWindowOpensAtTheMainWindowsScale) {
    struct Case {
        double ratio;
        QSize size;
    };
    // Fractions are cut off: 513 * 1.25 = 641.25 gives 641, and 513 * 0.5 = 256.5 gives 256. At
    // 0.19 the ratio is no longer applied and the window opens at its full size.
    const Case cases[] = {{1.0, {1020, 513}},
                          {1.25, {1275, 641}},
                          {0.5, {510, 256}},
                          {0.2f, {204, 102}},
                          {0.19f, {1020, 513}}};
    for (const Case& c : cases) {
        PedigreeChart window(nullptr, c.ratio);
        EXPECT_EQ(window.size(), c.size) << c.ratio;
        EXPECT_EQ(window.windowTitle(), "Pedigree Chart");
    }
}

TEST_F(PedigreeChartTest, ABoxIsPaintedWithItsBorderFaceAndName) {
    auto render = [](const QString& name) {
        QImage image(190, 26, QImage::Format_RGB32);
        // The blue ground would show through at any checked pixel that the painter left out.
        image.fill(Qt::blue);
        QPainter painter(&image);
        PedigreeBoxPainter::Paint(painter, image.rect(), name, QFont());
        return image;
    };
    auto darkPixels = [](const QImage& image) {
        int dark = 0;
        // Counts dark pixels in the inner area only. The left and top border has a grey value of
        // 106, below the limit of 128, and would otherwise be counted as text.
        for (int y = 3; y < 23; ++y)
            for (int x = 8; x < 183; ++x) dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    const QImage empty = render({});
    // The left and top edges are the darker colour, the right and bottom edges the lighter one.
    // Column 189 and row 25 are the last of the 190 by 26 image.
    EXPECT_EQ(QColor(empty.pixel(0, 10)), QColor(64, 128, 128));
    EXPECT_EQ(QColor(empty.pixel(10, 0)), QColor(64, 128, 128));
    EXPECT_EQ(QColor(empty.pixel(189, 10)), QColor(141, 199, 199));
    EXPECT_EQ(QColor(empty.pixel(10, 25)), QColor(141, 199, 199));
    EXPECT_EQ(QColor(empty.pixel(100, 12)), QColor(232, 232, 232));
    EXPECT_EQ(darkPixels(empty), 0);
    // The exact count depends on the font, so the test asks just for clearly more than the empty
    // box has.
    EXPECT_GT(darkPixels(render("John Smith")), 20);
}

TEST_F(PedigreeChartTest, TheTreeTabOpensTheChartOnTheRelativesTreeAndReloadsAfterIt) {
    Person(1, "Ann Smith", "Smith");
    tab->LoadListBox();
    tab->RelativeListBox->SetListIndex(0);
    // Queued before the chart is opened, since the menu action returns only after the window has
    // closed.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<PedigreeChart*>(App::PedigreeWindow);
        ASSERT_NE(shown, nullptr);
        Pedigree& pedigree = *shown->ThePedigree;
        EXPECT_TRUE(pedigree.p(1)->isRelative);
        pedigree.BoxClicked(pedigree.p(2));
        pedigree.Name->setText("Bob");
        pedigree.Surname->setText("Smith");
        pedigree.btnSave_MouseUp();
        // Emptying the list after the Save means that the rows checked below can come from nowhere
        // but the reload after the close.
        tab->RelativeListBox->DeleteAllRows();
        shown->close();
    });
    EXPECT_TRUE(tab->RelativeListBox_ContextualMenuAction("Pedigree Chart"));
    EXPECT_EQ(Column(tab->RelativeListBox), QStringList({"1", "2"})) << "reloaded after the close";
    EXPECT_EQ(App::PedigreeWindow, nullptr);

    // A cell that is not a number gives no root. The action still reports itself handled, but
    // shows a message and opens no chart.
    tab->RelativeListBox->SetCell(0, Tab::kNumber, "x");
    tab->RelativeListBox->SetListIndex(0);
    EXPECT_TRUE(tab->RelativeListBox_ContextualMenuAction("Pedigree Chart"));
    EXPECT_EQ(platform.messages, QStringList({"The selected row has no ahnentafel number."}));
    EXPECT_EQ(App::PedigreeWindow, nullptr);
}

TEST_F(PedigreeChartTest, TheAncestorsListOpensTheChartOnTheProfilesTree) {
    Ancestor(1, "Smith, Ann");
    Ancestor(2, "Smith, John");
    AncestorContainer& ancestors = *window->AncestorPage();
    ancestors.LoadAncestors();
    ancestors.AncestorList->SetListIndex(1);
    QVector<qint64> seen;
    QString name;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<PedigreeChart*>(App::PedigreeWindow);
        ASSERT_NE(shown, nullptr);
        // The values are copied out here because the window is gone by the time the menu action
        // returns. The selected second row is person 2, so the first two boxes carry 2 and 2 * 2 =
        // 4.
        seen = {shown->ThePedigree->p(1)->Sequence, shown->ThePedigree->p(2)->Sequence};
        name = shown->ThePedigree->p(1)->pname();
        EXPECT_FALSE(shown->ThePedigree->p(1)->isRelative);
        shown->ThePedigree->btnClose->MouseUp(0, 0);
    });
    EXPECT_TRUE(
        ancestors.AncestorList_ContextualMenuAction(AncestorContainer::MenuAction::PedigreeChart));
    EXPECT_EQ(seen, QVector<qint64>({2, 4}));
    EXPECT_EQ(name, "Smith, John");
    EXPECT_EQ(App::PedigreeWindow, nullptr);

    // Spoils the number of the selected row, in the list alone. As on the relative's tab, the
    // message takes the place of the chart.
    ancestors.AncestorList->SetCell(1, 0, "x");
    EXPECT_TRUE(
        ancestors.AncestorList_ContextualMenuAction(AncestorContainer::MenuAction::PedigreeChart));
    EXPECT_EQ(platform.messages, QStringList({"The selected row has no ahnentafel number."}));
    EXPECT_EQ(App::PedigreeWindow, nullptr);
}

}  // namespace
