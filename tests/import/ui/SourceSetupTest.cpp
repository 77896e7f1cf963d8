/*
 * Drives the source set-up box and its menu-item fields on a main window with a new database, and
 * compares the form, the stored rows and the recorded prompts. SourceSetupTest holds the helpers
 * that act as the user would, and the later fixtures store a source, relatives or templates before
 * the test starts. Rows inserted straight into the database reach the box only through a reload.
 * Answers and colours must be queued in the shared platform object before the action that asks for
 * them; a question without a queued answer counts as No, and a colour prompt without a colour as a
 * cancel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "common/SourceLookups.h"
#include "import/ui/SourceSetup.h"
#include "import/ui/TemplateFixture.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/TypedTexts.h"

namespace {

const QColor kRed{0xFF, 0x00, 0x00};
const QColor kBlue{0x00, 0x00, 0xFF};

// A main window on a new database whose built-in sources are stored, with the
// source set-up box loaded from them.
class SourceSetupTest : public TemplateFixture {
protected:
    void SetUp() override {
        TemplateFixture::SetUp();
        // The sources have to be in the table first, because the box fills its popups from there.
        App::SaveSources();
        Box().LoadSources();
    }

    SourceSetup& Box() { return *Page().AdvancedBox; }

    static QStringList Rows(const QComboBox& popup) {
        QStringList rows;
        for (int row = 0; row < popup.count(); ++row) rows.append(popup.itemText(row));
        return rows;
    }
    // Setting the index raises the box's change handling only if the index differs, so choosing
    // the current row again does nothing. The assertion leaves this helper alone, not the calling
    // test.
    void Choose(QComboBox& popup, const QString& row) {
        ASSERT_GE(popup.findText(row), 0) << row.toStdString();
        popup.setCurrentIndex(popup.findText(row));
    }
    void ChooseSource(const QString& row) { Choose(*Box().SourceList, row); }
    // Ticks a row as the user does, which raises the list's cell action.
    static void Tick(ListBox& list, const QString& word, bool ticked = true) {
        // The check box is in column 0 and the word in column 1. A word that the list lacks
        // changes nothing and raises no failure.
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.Cell(row, 1) == word)
                list.model()->setData(list.model()->index(row, 0),
                                      ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
    }
    // Gives the words in the list's row order, whatever order they were ticked in.
    static QStringList Ticked(const ListBox& list) {
        QStringList words;
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.CellCheck(row, 0)) words.append(list.Cell(row, 1));
        return words;
    }
    // Sends the release alone, without a press. sendEvent delivers at once, so the field has
    // handled the key when this returns.
    static void ReleaseReturn(QWidget* field) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &release);
    }
    // The colour is queued before the handler runs, because the handler opens the prompt and takes
    // its answer in the same call.
    void PickColor(const QColor& color) {
        platform.colors.push_back(color);
        Box().SetColor_MouseUp(0, 0);
    }
    // The box itself starts hidden, so isVisible would be false for its controls. isVisibleTo asks
    // whether a control would show if the box did.
    bool Shown(QWidget* control) { return control->isVisibleTo(&Box()); }
    // Joins nine columns with bars in a fixed order, so a whole row compares as one string. The
    // code is at position 0, the colour at 2, the data types at 4 and NoDelete at the end; a
    // missing source gives "(none)".
    static QString StoredSource(const QString& name) {
        const RowSet row = App::db->Query("SELECT * FROM Sources WHERE SourceName = ?", {name});
        if (row.AfterLastRow()) return "(none)";
        QStringList fields;
        for (const char* column :
             {"SourceCode", "ShortName", "ColorMe", "InputType", "DataType", "ProfileLocation",
              "IncludeRelativeData", "DivideBasePairs", "NoDelete"})
            fields.append(row.Text(column));
        return fields.join('|');
    }
    // The default condition is true for any row, so leaving it out counts the whole table.
    static qint64 Count(const QString& table, const QString& where = "1") {
        return TableRows::Count(table, where);
    }
};

TEST_F(SourceSetupTest, ThePopupsOfferTheStoredSourcesAndTheFormStartsLocked) {
    EXPECT_EQ(Rows(*Box().SourceList), QStringList({"Select Source", "23andMe", "FTDNA", "GedMatch",
                                                    "Archived", "MyHeritage", "ADD New Source"}))
        << "Combined and CoA are never offered";
    // The five sources carry true as item data and the closing add row carries nothing, which
    // tells them apart without comparing texts.
    for (int row = 1; row < 6; ++row) EXPECT_EQ(Box().SourceList->itemData(row), QVariant(true));
    EXPECT_FALSE(Box().SourceList->itemData(6).isValid());
    // Built-in sources cannot be deleted, so the popup has only its heading on a new database.
    EXPECT_EQ(Rows(*Box().DeleteSource), QStringList{"Select Source to Delete"});
    EXPECT_EQ(Box().SourceList->currentIndex(), 0);
    for (QWidget* control : std::initializer_list<QWidget*>{
             Box().SourceName, Box().Shortname, Box().SetColor, Box().InputType, Box().DataType,
             Box().ProfileLocation, Box().btnSave})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // A code of -1 means that no stored source is chosen.
    EXPECT_EQ(Box().SourceCode, -1);
    EXPECT_EQ(Box().SourceColor(), App::ColorBlack);
    EXPECT_FALSE(window->DetailedList()->areSourcesLoaded);
    EXPECT_TRUE(Page().AdvancedBox->isHidden());
}

TEST_F(SourceSetupTest, OpeningADatabaseRenamesAncestryAndRefillsThePopups) {
    // Puts the old name back in lower case, so the rename on opening has to find it.
    App::dbExecute("UPDATE Sources SET SourceName = 'ancestry' WHERE SourceCode = 5");
    // NoDelete is not given here, and the source is still offered for deletion below.
    App::db->InsertRow("Sources", {"SourceCode", "SourceName", "ShortName", "ColorMe"},
                       {7, "Acme", "AC", "#FF0000"});
    ASSERT_TRUE(App::OpenDatabase());
    EXPECT_EQ(Rows(*Box().SourceList),
              QStringList({"Select Source", "23andMe", "FTDNA", "GedMatch", "Archived",
                           "MyHeritage", "Acme", "ADD New Source"}));
    EXPECT_EQ(Rows(*Box().DeleteSource), QStringList({"Select Source to Delete", "Acme"}));
    EXPECT_EQ(Count("Sources", "SourceName = 'Archived' AND SourceCode = 5"), 1);
}

// One attempt to save: what is entered, the message expected, and the object name of the text
// field that the refusal clears.
struct FormCase {
    const char* name;
    const char* shortName;
    bool coloured;
    QStringList ticks;  // words of all three lists
    QString message;
    const char* emptiedField;  // nullptr: none
};

TEST_F(SourceSetupTest, ANewSourceIsRefusedUntilEveryCheckPasses) {
    const QStringList all{".csv", "Relatives", "Use Current Profile"};
    // The cases follow the order of the checks: name, abbreviation, colour, then the three lists.
    // The first three name clashes show that case is ignored and that Combined and CoA are taken
    // although the popup does not offer them. With only Paste ticked, the input type passes and
    // the save stops at the data type.
    const FormCase cases[] = {
        {"   ", "AC", true, all, "Please enter a Source Name", nullptr},
        {"ftdna", "AC", true, all, "Source name ftdna already in use", "SourceName"},
        {"Combined", "AC", true, all, "Source name Combined already in use", "SourceName"},
        {"coa", "AC", true, all, "Source name coa already in use", "SourceName"},
        {"Acme", "  ", true, all, "Please enter up to 3 characters for a source abbreviation",
         nullptr},
        {"Acme", "ft", true, all, "Abbreviation ft already in use", "Shortname"},
        {"Acme", "AC", false, all, "Please select a color other than Black for this Source",
         nullptr},
        {"Acme", "AC", true, {}, "Check at least 1 item in Input Type", nullptr},
        {"Acme", "AC", true, {"Paste"}, "Check at least 1 item in Data Type", nullptr},
        {"Acme",
         "AC",
         true,
         {"Paste", "ICWs"},
         "Check at least 1 item in Profile Location",
         nullptr},
    };
    for (const FormCase& test : cases) {
        // Going back to the heading first makes the next choice a real change, which clears the
        // entries of the previous case.
        ChooseSource("Select Source");
        ChooseSource("ADD New Source");
        Box().SourceName->setText(test.name);
        Box().Shortname->setText(test.shortName);
        if (test.coloured) PickColor(kRed);
        // The word is tried in all three lists, and only a list that has it reacts, so the cases
        // need not say where a word belongs.
        for (const QString& word : test.ticks)
            for (ListBox* list : {Box().InputType, Box().DataType, Box().ProfileLocation})
                Tick(*list, word);
        // Cleared just before the save, so the comparison sees the save's message alone. A single
        // message also shows that the checks stop at the first failure.
        platform.messages.clear();
        Box().btnSave_MouseUp(0, 0);
        EXPECT_EQ(platform.messages, QStringList{test.message}) << test.message.toStdString();
        if (test.emptiedField) {
            EXPECT_TRUE(Box().findChild<CustomTextField*>(test.emptiedField)->text().isEmpty())
                << test.message.toStdString();
        }
    }
    // The five sources in the popup plus Combined and CoA make seven, in the table and in memory,
    // so no refused case left a row behind.
    EXPECT_EQ(Count("Sources"), 7);
    EXPECT_EQ(App::SourceList.size(), 7);
    EXPECT_EQ(Box().Shortname->maxLength(), 3);
}

TEST_F(SourceSetupTest, ANewSourceIsStoredWithTheNextCodeAndShownAsStored) {
    ChooseSource("ADD New Source");
    EXPECT_TRUE(Box().SourceName->isEnabled());
    EXPECT_TRUE(Box().btnSave->isEnabled());
    // The blanks stay in the field until the save, which stores the name without them.
    Box().SourceName->setText(" Acme ");
    ReleaseReturn(Box().SourceName);
    EXPECT_EQ(Box().SourceName->text(), " Acme ") << "Return moves on and changes nothing";
    Box().Shortname->setText("AC");
    ReleaseReturn(Box().Shortname);
    PickColor(kRed);
    EXPECT_EQ(platform.colorPrompts, QStringList{"Select a Color"});
    Tick(*Box().InputType, ".csv");
    // Answers for the two questions that ticking DNA Segments asks: yes to the relative fields, no
    // to dividing. Ticking Relatives asks nothing, so the queue is still full when it is needed.
    platform.answers = {Platform::Answer::Action, Platform::Answer::Alternate};
    Tick(*Box().DataType, "Relatives");
    Tick(*Box().DataType, "DNA Segments");
    Tick(*Box().ProfileLocation, "Use Current Profile");
    Box().btnSave_MouseUp(0, 0);

    EXPECT_EQ(platform.messages, QStringList{"Acme source saved"});
    // Code 7 is the next one after the seven built-in sources. The data types come in list order
    // although Relatives was ticked first, and the closing 1, 0, 0 are the two answers and
    // NoDelete.
    EXPECT_EQ(StoredSource("Acme"),
              "7|AC|#FF0000|.csv|DNA Segments;Relatives|Use Current Profile|1|0|0");
    EXPECT_EQ(Rows(*Box().DeleteSource), QStringList({"Select Source to Delete", "Acme"}));
    EXPECT_EQ(Box().SourceList->currentText(), "Acme") << "the same position, now the new source";
    // The heading is at 0, the built-in sources at 1 to 5 and the new one at 6, which moves the
    // add row to 7.
    EXPECT_EQ(Box().SourceList->itemText(7), "ADD New Source");
    EXPECT_EQ(Box().SourceCode, 7);
    EXPECT_EQ(Box().SourceName->text(), "Acme");
    EXPECT_FALSE(Box().SourceName->isEnabled()) << "a stored source keeps its name";
    EXPECT_TRUE(Box().DataType->isEnabled());
    EXPECT_EQ(App::SourceList.last().Name, "Acme");
    EXPECT_GE(window->RelativePage()->ShowRelativeList->findText("Acme"), 0)
        << "the other pages' source lists follow";

    // Saving it again rewrites its row.
    Tick(*Box().InputType, "Paste");
    platform.messages.clear();
    Box().btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Acme source saved"});
    EXPECT_EQ(StoredSource("Acme"),
              "7|AC|#FF0000|.csv;Paste|DNA Segments;Relatives|Use Current Profile|1|0|0");
    // Still the seven built-in sources and one new row, so the second save updated the row and
    // inserted none.
    EXPECT_EQ(Count("Sources"), 8);
}

// A colour changed on the source-colours panel reloads the set-up box; what
// the user typed into the box's fields stays, for a new source and a stored one.
TEST_F(SourceSetupTest, AReloadFromTheColoursPanelKeepsTypedText) {
    App::db->InsertRow("Sources",
                       {"SourceCode", "SourceName", "ShortName", "ColorMe", "InputType", "DataType",
                        "ProfileLocation", "NoDelete"},
                       {7, "Acme", "AC", "#FF0000", ".csv", "Relatives", "Use Current Profile", 0});
    // The row was written past the box, so the popups need a reload to offer it.
    Box().LoadSources();
    OptionsContainer& options = *window->OptionsPage();
    for (const char* row : {"ADD New Source", "Acme"}) {
        ChooseSource(row);
        // Finds the fields that accept typing at this moment, so the set differs between a new
        // source and a stored one.
        const QList<QWidget*> typed = TypedTexts::Find(&Box());
        // A stored source keeps its name: only a new one takes typed names.
        ASSERT_EQ(typed.contains(Box().SourceName), QString(row) == "ADD New Source");
        ASSERT_FALSE(typed.isEmpty());
        QStringList texts;
        for (QWidget* field : typed) {
            TypedTexts::Type(field, "7");
            // Read back from the field instead of assumed, so the later comparison holds whatever
            // the field made of the typed character.
            texts.append(TypedTexts::Text(field));
        }
        int colours = -1;
        // The row is looked up by name, because the panel's order is not part of this test; -1 is
        // left if the name is missing.
        for (int listed = 0; listed < options.SourceListBox->RowCount(); ++listed)
            if (options.SourceListBox->Cell(listed, 1) == "FTDNA") colours = listed;
        ASSERT_GE(colours, 0);
        // The recoloured source is FTDNA, not the one being edited, so a change in the box's
        // fields could come only from the reload.
        platform.colors.push_back(kRed);
        ASSERT_TRUE(options.SourceListBox_CellClick(colours, 1));
        EXPECT_EQ(Box().SourceList->currentText(), row);
        for (int field = 0; field < typed.size(); ++field) {
            SCOPED_TRACE(TypedTexts::Name(typed.at(field)).toStdString() + " of " + row);
            EXPECT_EQ(TypedTexts::Text(typed.at(field)), texts.at(field));
        }
    }
}

TEST_F(SourceSetupTest, OnlyTheColourOfABuiltinSourceChanges) {
    // Keeps the whole row as it was, so that the save can be shown to change the colour and
    // nothing else.
    const QString before = StoredSource("FTDNA");
    ChooseSource("FTDNA");
    EXPECT_EQ(Box().SourceName->text(), "FTDNA");
    EXPECT_EQ(Box().SourceCode, 2);
    EXPECT_FALSE(Box().SourceName->isEnabled());
    EXPECT_FALSE(Box().DataType->isEnabled());
    EXPECT_FALSE(Box().IncludeRelativeData->isEnabled());
    EXPECT_TRUE(Box().SetColor->isEnabled());
    EXPECT_TRUE(Box().btnSave->isEnabled());

    Box().SetColor_MouseUp(0, 0);  // a cancel starts from the stored colour
    PickColor(App::ColorBlack);
    // The cancel before it said nothing, so the refusal of black is the only message. Neither
    // attempt touches the colour, which is still the stored one.
    EXPECT_EQ(platform.messages, QStringList{"Color selected cannot be black"});
    EXPECT_EQ(Box().SourceColor(), QColor(0x7E, 0x03, 0x03));
    PickColor(kBlue);
    EXPECT_FALSE(Box().DataType->isEnabled()) << "the lists stay locked";
    platform.messages.clear();
    Box().btnSave_MouseUp(0, 0);

    EXPECT_EQ(platform.messages, QStringList{"FTDNA source saved"});
    QStringList expected = before.split('|'), stored = StoredSource("FTDNA").split('|');
    // Position 2 is the colour in the string from StoredSource, and the only field expected to
    // differ.
    expected[2] = "#0000FF";
    // The ticked data types are written in the list's order.
    for (QStringList* fields : {&expected, &stored}) {
        // Position 4 holds the data types. Both sides are sorted, so only the set of words counts
        // and not its order.
        QStringList types = (*fields)[4].split(';');
        types.sort();
        (*fields)[4] = types.join(';');
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(Count("Sources"), 7);
    EXPECT_EQ(Rows(*Box().DeleteSource), QStringList{"Select Source to Delete"});
    EXPECT_EQ(Globals::ToMatchSourceCode("FTDNA"), 2);
    // The in-memory list is checked as well, since the save has to update it along with the table;
    // FTDNA's code 2 is also its index there.
    EXPECT_EQ(App::SourceList.at(2).ColorMe, kBlue);
}

TEST_F(SourceSetupTest, AStoredSourceLoadsItsTicksIgnoringCaseAndAsksNothing) {
    // Stored texts differ in case from the list words, one part ends in a blank, and the name has
    // an apostrophe, which a lookup has to cope with.
    App::db->InsertRow("Sources",
                       {"SourceCode", "SourceName", "ShortName", "ColorMe", "InputType", "DataType",
                        "ProfileLocation", "NoDelete", "IncludeRelativeData", "DivideBasePairs"},
                       {9, "O'Neil Labs", "ON", "#00FF00", "PASTE", "relatives;dna segments;ICWs ",
                        "Not Applicable", false, true, false});
    Box().LoadSources();
    ChooseSource("O'Neil Labs");
    EXPECT_EQ(Ticked(*Box().InputType), QStringList{"Paste"});
    EXPECT_EQ(Ticked(*Box().DataType), QStringList({"DNA Segments", "Relatives"}))
        << "a part with a trailing blank matches no row";
    EXPECT_EQ(Ticked(*Box().ProfileLocation), QStringList{"Not Applicable"});
    EXPECT_TRUE(Box().IncludeRelativeData->isChecked());
    EXPECT_FALSE(Box().DivideBasePairs->isChecked());
    EXPECT_TRUE(Shown(Box().IncludeRelativeData) && Shown(Box().DivideBasePairs));
    EXPECT_EQ(Box().SourceColor(), QColor(0x00, 0xFF, 0x00));
    // Loading ticks DNA Segments without asking the two questions that a user's tick raises, so
    // merely viewing a source cannot overwrite its flags.
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_TRUE(platform.messages.isEmpty());

    ChooseSource("Archived");  // no DNA segments
    // The two flags apply to DNA segments, so their check boxes are hidden for a source without
    // that data type.
    EXPECT_FALSE(Shown(Box().IncludeRelativeData) || Shown(Box().DivideBasePairs));
    EXPECT_EQ(Ticked(*Box().InputType), QStringList{".csv"});
    // Returning to the heading clears the ticks and the code and locks the form again.
    ChooseSource("Select Source");
    EXPECT_TRUE(Ticked(*Box().DataType).isEmpty());
    EXPECT_EQ(Box().SourceCode, -1);
    EXPECT_FALSE(Box().SetColor->isEnabled());
}

TEST_F(SourceSetupTest, TickingDnaSegmentsAsksBothQuestionsEveryTime) {
    ChooseSource("ADD New Source");
    platform.answers = {Platform::Answer::Action, Platform::Answer::Action};
    Tick(*Box().DataType, "DNA Segments");
    // Stops the test here if a question is missing, because the next lines read both entries.
    ASSERT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(platform.questions.at(0).title, "Show Relative Fields?");
    EXPECT_EQ(platform.questions.at(1).title, "Divide Start/End Point Values?");
    EXPECT_TRUE(Box().IncludeRelativeData->isChecked() && Box().DivideBasePairs->isChecked());
    Tick(*Box().DataType, "DNA Segments", false);
    EXPECT_EQ(platform.questions.size(), 2) << "unticking asks nothing";
    EXPECT_TRUE(Box().IncludeRelativeData->isChecked() && Box().DivideBasePairs->isChecked());
    // The answer queue is empty by now, so both questions get No, and that replaces the earlier
    // yes. The earlier answers are not reused.
    Tick(*Box().DataType, "DNA Segments");  // both answered No
    EXPECT_EQ(platform.questions.size(), 4);
    EXPECT_FALSE(Box().IncludeRelativeData->isChecked() || Box().DivideBasePairs->isChecked());
    // Unchecked is not hidden: the flags stay on view as long as DNA Segments is ticked.
    EXPECT_TRUE(Shown(Box().IncludeRelativeData) && Shown(Box().DivideBasePairs));

    // The other data types, the input type and the usual profile location ask nothing, so the
    // count of questions stays at 4.
    for (const char* word : {"Ahnentafel", "ICWs"}) Tick(*Box().DataType, word);
    Tick(*Box().InputType, "Paste");
    Tick(*Box().ProfileLocation, "Use Current Profile");
    EXPECT_EQ(platform.questions.size(), 4);
    EXPECT_TRUE(platform.messages.isEmpty());
    // This message is advice only. The tick stays, and so does the one on Use Current Profile, as
    // the last check shows.
    Tick(*Box().ProfileLocation, "Find Profile in File");
    EXPECT_EQ(platform.messages,
              QStringList{"It is recommended to select 'Use Current Profile' whenever possible"});
    EXPECT_EQ(Ticked(*Box().ProfileLocation),
              QStringList({"Use Current Profile", "Find Profile in File"}));
}

// A stored source with two relatives' sources beside it in the colours panel.
class SourceEditsTest : public SourceSetupTest {
protected:
    void SetUp() override {
        SourceSetupTest::SetUp();
        App::db->InsertRow("Sources",
                           {"SourceCode", "SourceName", "ShortName", "ColorMe", "InputType",
                            "DataType", "ProfileLocation", "NoDelete"},
                           {7, "Acme", "AC", "#FF0000", ".csv", "Relatives", "Use Current Profile",
                            0});
        Box().LoadSources();
        ChooseSource("Acme");
        // Drops what the set-up itself may have recorded, so the tests count only their own
        // prompts.
        platform.messages.clear();
        platform.questions.clear();
    }
    // A colour picked on the sidebar's colours panel, which reloads the box.
    void RecolourOnThePanel(const QString& source, const QColor& color) {
        OptionsContainer& options = *window->OptionsPage();
        int row = 0;
        // If the name is missing, the loop ends at the row count and the assertion after it stops
        // the helper before a click on a row that does not exist.
        while (row < options.SourceListBox->RowCount() &&
               options.SourceListBox->Cell(row, 1) != source)
            ++row;
        ASSERT_LT(row, options.SourceListBox->RowCount());
        platform.colors.push_back(color);
        ASSERT_TRUE(options.SourceListBox_CellClick(row, 1));
    }
    // Leaving the options page and coming back, which reloads the box.
    void LeaveAndComeBack() {
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
        window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
    }
    // What the user set, as the box shows it.
    QStringList Shown() {
        // The order matters, because tests read entries by position: colour 0, the three lists 1
        // to 3, the two flags 4 and 5. This method also hides the base fixture's Shown for a
        // single control within this class.
        return {Box().SourceColor().name(),
                Ticked(*Box().InputType).join(';'),
                Ticked(*Box().DataType).join(';'),
                Ticked(*Box().ProfileLocation).join(';'),
                QString::number(Box().IncludeRelativeData->isChecked()),
                QString::number(Box().DivideBasePairs->isChecked())};
    }
};

TEST_F(SourceEditsTest, UnsavedTicksFlagsAndColourSurviveEveryReloadAndAreSaved) {
    // Changes a value of each kind, the three lists, both flags and the colour, so a reload that
    // restores one of them from the table is noticed.
    Tick(*Box().InputType, "Paste");
    platform.answers = {Platform::Answer::Action, Platform::Answer::Action};
    Tick(*Box().DataType, "DNA Segments");
    Tick(*Box().ProfileLocation, "Use Current Profile", false);
    Tick(*Box().ProfileLocation, "Not Applicable");
    PickColor(kBlue);
    const QStringList edited = Shown();
    // Both flags must really be on before the reloads. Flags that had stayed off would match the
    // stored values and prove nothing.
    ASSERT_EQ(edited.at(4), "1");
    ASSERT_EQ(edited.at(5), "1");

    // Recolours a different source, so Acme's own row is unchanged while the whole box reloads.
    RecolourOnThePanel("FTDNA", kRed);
    EXPECT_EQ(Shown(), edited) << "after a colour change in the colours panel";
    LeaveAndComeBack();
    EXPECT_EQ(Shown(), edited) << "after leaving the page and coming back";
    EXPECT_EQ(Box().SourceList->currentText(), "Acme");

    platform.messages.clear();
    Box().btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Acme source saved"});
    // The reloads and the save add no question: Acme's row did not change meanwhile, so there is
    // nothing to confirm.
    EXPECT_EQ(platform.questions.size(), 2) << "only the two flags were asked";
    // Built from the edited lists, so the row has to hold what the box showed, with both flags at
    // 1 and NoDelete still 0.
    EXPECT_EQ(StoredSource("Acme"), "7|AC|#0000FF|" + edited.at(1) + "|" + edited.at(2) + "|" +
                                        edited.at(3) + "|1|1|0");
    EXPECT_EQ(Shown(), edited);
}

// A value that the user left takes what was stored meanwhile; a value that the
// user changed and that was changed meanwhile too is saved only after asking.
TEST_F(SourceEditsTest, ASaveOverAValueChangedMeanwhileAsksFirst) {
    Tick(*Box().InputType, "Paste");
    // The panel changes Acme's stored colour, which the user has not touched in the box, so the
    // box takes the blue and keeps the unsaved Paste tick.
    RecolourOnThePanel("Acme", kBlue);
    EXPECT_EQ(Box().SourceColor(), kBlue);
    Box().btnSave_MouseUp(0, 0);
    // The user changed the input types and the panel the colour. The two do not overlap, so the
    // save merges them without asking.
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(StoredSource("Acme"), "7|AC|#0000FF|.csv;Paste|Relatives|Use Current Profile|0|0|0");

    PickColor(kRed);
    Tick(*Box().InputType, "Paste", false);
    // Now both sides have changed the colour: red in the box, green in the table.
    RecolourOnThePanel("Acme", QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(Box().SourceColor(), kRed) << "the user's colour stays shown";
    platform.messages.clear();
    // No keeps the stored row and drops the user's edits. The box then shows the stored source
    // again, so Paste, which had been unticked, is ticked once more.
    platform.answers = {Platform::Answer::Alternate};
    Box().btnSave_MouseUp(0, 0);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Source Changed");
    EXPECT_EQ(StoredSource("Acme"), "7|AC|#008000|.csv;Paste|Relatives|Use Current Profile|0|0|0");
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(Box().SourceColor(), QColor(0x00, 0x80, 0x00)) << "the stored source is shown";
    EXPECT_EQ(Ticked(*Box().InputType), QStringList({".csv", "Paste"}));

    PickColor(kRed);
    RecolourOnThePanel("Acme", kBlue);
    // Yes writes the user's red over the blue that was stored meanwhile.
    platform.answers = {Platform::Answer::Action};
    Box().btnSave_MouseUp(0, 0);
    // The count runs on from the first conflict, so 2 means that this save asked once.
    EXPECT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(StoredSource("Acme"), "7|AC|#FF0000|.csv;Paste|Relatives|Use Current Profile|0|0|0");
    EXPECT_EQ(platform.messages, QStringList{"Acme source saved"});
}

// The source Acme (code 7) with three relatives, their keys and segments, and
// a template of the DNAGedcom menu.
class SourceSetupRemovalTest : public SourceSetupTest {
protected:
    void SetUp() override {
        SourceSetupTest::SetUp();
        App::db->InsertRow("Sources", {"SourceCode", "SourceName", "ShortName", "ColorMe"},
                           {7, "Acme", "AC", "#FF0000"});
        App::db->InsertRow("Profiles", {"Name"}, {"Me"});
        // Each relative gets one key and one match, so the removal has rows to clear in three
        // tables besides the template.
        for (int id = 1; id <= 3; ++id) {
            App::db->InsertRow("Relatives", {"Id", "Relative_Name", "Data_Source"},
                               {id, QString("R%1").arg(id), 7});
            App::db->InsertRow("MatchKeys", {"RelativeId", "MatchSource", "MatchKey"},
                               {id, 7, QString("k%1").arg(id)});
            App::db->InsertRow("Matches", {"RelativeId", "ProfileId", "Match_Source"}, {id, 1, 7});
        }
        App::db->InsertRow("Templates", {"Provider", "DataSource", "Description"},
                           {"DNAGedcom", "Acme", "Acme segments"});
        Box().LoadSources();
        // The template was inserted straight into the table, so the menu and the template list
        // must be rebuilt to know it.
        Page().UpdateTemplateList();
        platform.messages.clear();
    }
};

TEST_F(SourceSetupRemovalTest, RemovingASourceTakesItsDataAndRebuildsTheMenu) {
    ASSERT_EQ(Rows(*Box().DeleteSource), QStringList({"Select Source to Delete", "Acme"}));
    ASSERT_EQ(ImportMenuItems("DNAGedcom"), QStringList{"Acme segments"});
    platform.answers = {Platform::Answer::Action};
    Choose(*Box().DeleteSource, "Acme");

    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).message, "Are you sure you want to remove the Acme source?");
    // The first message reports how many relatives went, and the second comes once the source
    // itself has gone.
    EXPECT_EQ(platform.messages,
              QStringList({"3 Relatives removed", "Source and associated data removed"}));
    // Counts cannot be negative, so a sum of 0 means that the four tables are all empty.
    EXPECT_EQ(Count("Relatives") + Count("MatchKeys") + Count("Matches") + Count("Templates"), 0);
    EXPECT_EQ(Count("Sources"), 7);
    EXPECT_EQ(Box().DeleteSource->currentIndex(), 0);
    EXPECT_EQ(Rows(*Box().DeleteSource), QStringList{"Select Source to Delete"});
    EXPECT_EQ(Box().SourceList->findText("Acme"), -1);
    // The relatives page has its own source popup, which must lose the name too.
    EXPECT_EQ(window->RelativePage()->ShowRelativeList->findText("Acme"), -1);
    EXPECT_TRUE(ImportMenuItems("DNAGedcom").isEmpty());
    EXPECT_EQ(ListRowOf(List(), "Acme segments"), -1);
}

TEST_F(SourceSetupRemovalTest, NoOrAFailureRemovesNothingAndPutsThePopupBack) {
    Choose(*Box().DeleteSource, "Acme");  // answered No
    EXPECT_EQ(Count("Relatives"), 3);
    // The popup works as a command, so it returns to its heading after a refusal and the same row
    // can be chosen again.
    EXPECT_EQ(Box().DeleteSource->currentIndex(), 0);
    EXPECT_TRUE(platform.messages.isEmpty());

    // The refusal strikes after the relatives have been deleted within the same removal, so this
    // passes only if those deletions are undone.
    TableRows::RefuseWrites("Sources");  // deleted after the relatives
    platform.answers = {Platform::Answer::Action};
    Choose(*Box().DeleteSource, "Acme");
    EXPECT_EQ(platform.messages, QStringList{"RemoveSource Database Error: refused"});
    // Three relatives and one template, the same as before the attempt.
    EXPECT_EQ(Count("Relatives") + Count("Templates"), 4);
    EXPECT_EQ(Rows(*Box().DeleteSource), QStringList({"Select Source to Delete", "Acme"}));
    EXPECT_EQ(ImportMenuItems("DNAGedcom"), QStringList{"Acme segments"});
}

TEST_F(SourceSetupTest, AFailedWriteIsReportedAndNothingIsSaid) {
    ChooseSource("ADD New Source");
    Box().SourceName->setText("Acme");
    Box().Shortname->setText("AC");
    PickColor(kRed);
    Tick(*Box().InputType, ".csv");
    Tick(*Box().DataType, "ICWs");
    Tick(*Box().ProfileLocation, "Not Applicable");
    // Set only after the form is complete, so the save passes its checks and fails at the write
    // itself.
    TableRows::RefuseWrites("Sources");
    Box().btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Sources/AddToDatabase Database Error: refused"});
    // The name must not enter the in-memory list either, or the application would know a source
    // that the table lacks.
    EXPECT_EQ(Globals::ToMatchSourceCode("Acme"), -1);
}

class ProviderSetupTest : public SourceSetupTest {
protected:
    void SetUp() override {
        SourceSetupTest::SetUp();
        // Runs the page's own entry step, as when the user opens the options page, and then drops
        // any messages it left.
        window->OptionsPage()->OnPageChange();
        platform.messages.clear();
    }
    // Adds through the button. The other helper adds through the Return key, which words its
    // messages differently, so the two paths are told apart below.
    void Add(const QString& name) {
        Box().ProviderName->setText(name);
        Box().btnAdd_MouseUp(0, 0);
    }
    void AddWithReturn(const QString& name) {
        Box().ProviderName->setText(name);
        ReleaseReturn(Box().ProviderName);
    }
};

TEST_F(ProviderSetupTest, AProviderIsAddedOnceAndHeadsTheMenuWithItsTemplates) {
    EXPECT_EQ(Rows(*Box().DeleteProvider), QStringList{"Select Menu Item To Delete"});
    // The template is stored before its provider exists, so it can show up in the menu only once
    // the provider is added.
    App::db->InsertRow("Templates", {"Provider", "DataSource", "Description"},
                       {"Mine", "FTDNA", "My file"});
    Add("  Mine  ");
    EXPECT_EQ(platform.messages, QStringList{"Mine Menu item saved"});
    EXPECT_TRUE(Box().ProviderName->text().isEmpty());
    EXPECT_EQ(Count("Providers", "ProviderName = 'Mine' AND NoDelete = 0"), 1);
    EXPECT_EQ(Rows(*Box().DeleteProvider), QStringList({"Select Menu Item To Delete", "Mine"}));
    EXPECT_EQ(ImportMenuItems("Mine"), QStringList{"My file"}) << "the menu is rebuilt at once";

    platform.messages.clear();
    Add("MINE");
    AddWithReturn(" mine");
    Add("   ");
    AddWithReturn("   ");
    // Four attempts give three messages. The two used names are refused whatever their case or
    // blanks, and of the two empty attempts only one says anything.
    EXPECT_EQ(platform.messages,
              QStringList({"Menu item named MINE already in use",
                           "Provider name mine already in use", "Please enter a new Menu name"}));
    AddWithReturn("Abc");
    EXPECT_EQ(platform.messages.last(), "Abc Added");
    // Abc was added later but stands first, so the popup is sorted by name.
    EXPECT_EQ(Rows(*Box().DeleteProvider),
              QStringList({"Select Menu Item To Delete", "Abc", "Mine"}));
    // Ten preloaded providers plus Mine and Abc; the refused attempts stored nothing.
    EXPECT_EQ(Count("Providers"), 12);
}

TEST_F(ProviderSetupTest, RemovingAProviderTakesItsTemplatesOffTheMenu) {
    Add("Mine");
    App::db->InsertRow("Templates", {"Provider", "DataSource", "Description"},
                       {"Mine", "FTDNA", "My file"});
    // The template went straight into the table after the provider was added, so the menu has to
    // be rebuilt to list it.
    Page().UpdateTemplateList();
    ASSERT_EQ(ImportMenuItems("Mine"), QStringList{"My file"});
    Choose(*Box().DeleteProvider, "Mine");  // answered No
    // Without a queued answer the question counts as No, so the provider stays and the popup goes
    // back to its heading.
    EXPECT_EQ(Count("Providers", "ProviderName = 'Mine'"), 1);
    EXPECT_EQ(Box().DeleteProvider->currentIndex(), 0);

    platform.messages.clear();
    platform.answers = {Platform::Answer::Action};
    Choose(*Box().DeleteProvider, "Mine");
    EXPECT_EQ(platform.messages, QStringList{"Menu item removed"});
    // Both counts must be 0 for this sum, so the provider's template is deleted with it and not
    // just taken off the menu.
    EXPECT_EQ(Count("Providers", "ProviderName = 'Mine'") + Count("Templates"), 0);
    EXPECT_TRUE(ImportMenuItems("Mine").isEmpty());
    // The page's own template list has to drop the row as well as the menu.
    EXPECT_EQ(ListRowOf(List(), "My file"), -1);
    EXPECT_EQ(Rows(*Box().DeleteProvider), QStringList{"Select Menu Item To Delete"});
    EXPECT_EQ(Count("Providers"), 10) << "preloaded providers are never offered";
}

}  // namespace
