/*
 * Drives the NewRelativeAdd window on top of the fixture's page and database and checks what it
 * shows on opening, how its source, key and capitals controls act on one another, what the ICW
 * list accepts, and what saving or leaving does. Tests put rows in the tables, let the page load a
 * relative where one is wanted, and then call Open, because the window takes its starting state
 * from the page. Results are read from the form's widgets, from the messages and questions that
 * the platform object records, and from SQL. The recorded messages are cleared before a step whose
 * whole message list is compared, so that the comparison covers that step alone.
 */
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>
#include <functional>
#include <memory>

#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/WordMatch.h"
#include "ui/UiEvents.h"

namespace {

// These codes are stored in MatchKeys.MatchSource and are also the item data of the source list,
// which is how SourceRow finds a row. The combined code can be stored but has no row in the list.
constexpr qint64 k23andMe = 1;
constexpr qint64 kFTDNA = 2;
constexpr qint64 kCombined = 0;
// Compared as a whole string, so the double space after the first sentence counts.
const QString kNotFound = "Relative Key not found for selected source.  Please enter.";

class NewRelativeAddTest : public RelativePageFixture {
  protected:
    // The base set-up runs first because it provides the page, window and profile used below. The
    // App settings are global and outlive a test, so they are set here instead of assumed: the
    // context menu test, for one, expects a single item until it turns Delta on itself.
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::SaveSources();
        App::Options.ShowRelativeSaveMsg = false;
        App::Delta = false;
    }
    void TearDown() override {
        // The window was built from the page and the main window, so it has to go before the base
        // class tears those down.
        dialog.reset();
        App::Delta = false;
        RelativePageFixture::TearDown();
    }

    // Opens the window as the page's Add button does, without showing it.
    NewRelativeAdd& Open() {
        // The new window is built first and the assignment then destroys the one from an earlier
        // call. A reference returned by an earlier Open therefore dangles after the next one.
        dialog = std::make_unique<NewRelativeAdd>(*page, window.get());
        dialog->ShowPageRelative();
        return *dialog;
    }
    // MatchName gets a fixed filler because the tests compare keys and sources, not this name.
    qint64 AddKey(qint64 relativeId, qint64 source, const QString& key) {
        return Add("MatchKeys", {{"RelativeId", relativeId},
                                 {"MatchSource", source},
                                 {"MatchKey", key},
                                 {"MatchName", "x"}});
    }
    // findData gives -1 for a code that has no row, and selecting index -1 would leave the list
    // without a selection. Callers therefore pass only codes that the list offers.
    static int SourceRow(const NewRelativeAdd& form, qint64 code) {
        return form.SourceList->findData(code);
    }
    // Names come in list order, so a comparison with the result fixes the order of the sources as
    // well as their presence.
    static QStringList SourceNames(const NewRelativeAdd& form) {
        QStringList names;
        for (int row = 0; row < form.SourceList->count(); ++row)
            names.append(form.SourceList->itemText(row));
        return names;
    }

    // Owns the window under test; Open replaces it and TearDown releases it.
    std::unique_ptr<NewRelativeAdd> dialog;
};

// The relative has both a link row for the current profile and a key, so both halves of the form
// can be filled: cMs and segments from RelativeToProfile, source and key from MatchKeys. The
// stored 123.46 is shown with one decimal, as 123.5. Name and key are locked because they belong
// to a stored relative.
TEST_F(NewRelativeAddTest, OpensOnTheShownRelativeWithTheSourceOfItsKey) {
    const qint64 relative = Add("Relatives", {{"Relative_Name", "Ann Smith"}});
    Add("RelativeToProfile", {{"RelativeId", relative},
                              {"ProfileId", profile},
                              {"DNA_Shared", 123.46},
                              {"Segments", 7}});
    AddKey(relative, kFTDNA, "B200");
    page->LoadRelativeRecord(relative, -1);
    platform.messages.clear();

    NewRelativeAdd& form = Open();
    EXPECT_EQ(SourceNames(form),
              QStringList({"Source", "23andMe", "Archived", "FTDNA", "GedMatch", "MyHeritage"}))
        << "Combined and CoA are left out";
    EXPECT_EQ(form.SourceList->currentIndex(), SourceRow(form, kFTDNA));
    EXPECT_EQ(form.RelativeKey->text(), "B200");
    EXPECT_FALSE(form.RelativeKey->isEnabled());
    EXPECT_FALSE(form.RelativeName->isEnabled());
    EXPECT_EQ(form.RelativeName->text(), "Ann Smith");
    EXPECT_EQ(form.TotalCMS->text(), "123.5");
    EXPECT_EQ(form.NumSegments->text(), "7");
    EXPECT_EQ(form.Id, relative);
    EXPECT_FALSE(form.RelativeId->isVisibleTo(&form)) << "the id label is for the logic only";
    EXPECT_TRUE(form.isOpen);
    EXPECT_EQ(form.ICWListbox->RowCount(), 0);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(form.windowTitle(), "Add/Update Relative ICWs for profile Pat")
        << "the save links the relative to this profile";

    // The page is set to no relative first; otherwise the check below would pass even if Close did
    // nothing to the page.
    page->RelativeId = -1;
    form.btnClose_MouseUp(0, 0);
    EXPECT_EQ(page->RelativeId, relative) << "Close shows the relative on the page";
}

// An id of -1 stands for no relative; the label carries it as text and Id as a number. With no
// stored relative behind the form, the fields start empty and open for typing, and Close hands -1
// back to the page.
TEST_F(NewRelativeAddTest, OpensEmptyAndEditableWhenThePageShowsNoRelative) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    EXPECT_EQ(form.SourceList->currentIndex(), 0);
    EXPECT_EQ(form.RelativeId->text(), "-1");
    for (CustomTextField* field : {form.RelativeKey, form.TotalCMS, form.NumSegments}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(field->isEnabled());
    }
    EXPECT_TRUE(form.RelativeName->isEnabled());
    EXPECT_EQ(form.Id, -1);
    form.btnClose_MouseUp(0, 0);
    EXPECT_EQ(page->RelativeId, -1);

    // The title without a profile is checked on a second window, opened once the profile is gone.
    // That Open destroys the window behind form, which must not be used from here on.
    window->ClearCurrentProfile();
    EXPECT_EQ(Open().windowTitle(), "Add/Update Relative ICWs (no profile selected)");
}

// The only key has the combined source, which the list leaves out, so the window has no row to
// select. It stays on the heading row with Id at -1 and the key field locked, although the page
// does show a relative.
TEST_F(NewRelativeAddTest, ARelativeWithoutAListedKeyKeepsSourceAndNoId) {
    const qint64 relative = Add("Relatives", {{"Relative_Name", "Bo"}});
    AddKey(relative, kCombined, "C1");
    page->LoadRelativeRecord(relative, -1);
    platform.messages.clear();
    NewRelativeAdd& form = Open();
    EXPECT_EQ(form.SourceList->currentIndex(), 0);
    EXPECT_TRUE(form.RelativeKey->text().isEmpty());
    EXPECT_FALSE(form.RelativeKey->isEnabled());
    EXPECT_TRUE(form.TotalCMS->text().isEmpty()) << "no link row for the current profile";
    EXPECT_EQ(form.Id, -1);
    EXPECT_TRUE(platform.messages.isEmpty());

    // Any source then takes the Id from the label, found or not.
    form.SourceList->setCurrentIndex(SourceRow(form, k23andMe));
    EXPECT_EQ(form.Id, relative);
    EXPECT_EQ(platform.messages, QStringList({kNotFound}));
    EXPECT_TRUE(form.RelativeKey->isEnabled());
}

// One window goes through a failed lookup, the heading row and a successful lookup in turn, so
// each step starts from the state the one before left. A failed lookup empties and unlocks the key
// field and shows the message; a successful one fills the field silently.
TEST_F(NewRelativeAddTest, ChangingTheSourceLooksUpTheKeyOrAsksForIt) {
    const qint64 relative = Add("Relatives", {{"Relative_Name", "Cy"}});
    AddKey(relative, k23andMe, "A100");
    page->LoadRelativeRecord(relative, -1);
    platform.messages.clear();
    NewRelativeAdd& form = Open();

    form.SourceList->setCurrentIndex(SourceRow(form, kFTDNA));
    EXPECT_EQ(platform.messages, QStringList({kNotFound}));
    EXPECT_TRUE(form.RelativeKey->text().isEmpty());
    EXPECT_TRUE(form.RelativeKey->isEnabled());

    // The typed text makes a difference visible: a lookup would have emptied the field or replaced
    // its text.
    form.RelativeKey->setText("typed");
    form.SourceList->setCurrentIndex(0);
    EXPECT_EQ(form.RelativeKey->text(), "typed") << "choosing Source does nothing";

    form.SourceList->setCurrentIndex(SourceRow(form, k23andMe));
    EXPECT_EQ(form.RelativeKey->text(), "A100");
    EXPECT_TRUE(form.RelativeKey->isEnabled()) << "nothing disables the field again";
    // The one message is still that of the FTDNA lookup; neither the heading row nor the found key
    // added another.
    EXPECT_EQ(platform.messages.size(), 1);
}

// The loaded relative, the added ICW row and the ticked capitals button give New something to
// clear and something to keep. The fields are unlocked as well as emptied, since the form no
// longer stands for a stored relative.
TEST_F(NewRelativeAddTest, NewEmptiesTheFormAndKeepsTheSource) {
    const qint64 relative = Add("Relatives", {{"Relative_Name", "Di"}});
    Add("RelativeToProfile",
        {{"RelativeId", relative}, {"ProfileId", profile}, {"DNA_Shared", 50.0}});
    AddKey(relative, k23andMe, "A100");
    page->LoadRelativeRecord(relative, -1);
    NewRelativeAdd& form = Open();
    form.ICWListbox_ContextualMenuAction("Add ICW");
    form.btnCaps->setChecked(true);

    form.btnNew_MouseUp(0, 0);
    EXPECT_EQ(form.Id, -1);
    EXPECT_EQ(form.RelativeId->text(), "-1");
    EXPECT_EQ(form.SourceList->currentIndex(), SourceRow(form, k23andMe));
    EXPECT_TRUE(form.btnCaps->isChecked());
    EXPECT_EQ(form.ICWListbox->RowCount(), 0);
    for (CustomTextField* field :
         {form.RelativeName, form.RelativeKey, form.TotalCMS, form.NumSegments}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(field->isEnabled());
    }

    platform.messages.clear();
    // A key is typed first so that the empty field below can only come from the failed lookup, not
    // from New.
    form.RelativeKey->setText("K1");
    form.SourceList->setCurrentIndex(SourceRow(form, kFTDNA));
    EXPECT_EQ(platform.messages, QStringList({kNotFound})) << "relative -1 has no keys";
    EXPECT_TRUE(form.RelativeKey->text().isEmpty());
}

// Ticking the button converts the keys already present. While it stays ticked, the key field
// converts each new text as it is set, and a list cell is converted when its CellAction runs.
// Names keep their case throughout.
TEST_F(NewRelativeAddTest, CapitalizeKeysUpperCasesTheKeyFieldAndKeyCellsOnly) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    for (const QStringList& row :
         {QStringList{"ann", "k1a", "", "", ""}, QStringList{"bo", "k2b", "", "", ""}})
        form.ICWListbox->AddRow(row);
    form.RelativeKey->setText("ab12c");

    form.btnCaps->setChecked(true);
    EXPECT_EQ(form.RelativeKey->text(), "AB12C");
    EXPECT_EQ(Column(form.ICWListbox, NewRelativeAdd::colKey), QStringList({"K1A", "K2B"}));
    EXPECT_EQ(Column(form.ICWListbox, NewRelativeAdd::colName), QStringList({"ann", "bo"}));

    form.RelativeKey->setText("xy");
    EXPECT_EQ(form.RelativeKey->text(), "XY") << "typing while ticked";
    form.ICWListbox->SetCell(0, NewRelativeAdd::colKey, "x9y");
    form.ICWListbox->SetCell(0, NewRelativeAdd::colName, "cy");
    // The action is called for both columns because the handler is told which cell was edited and
    // has to pick out the key column: "x9y" becomes "X9Y" while "cy" stays.
    form.ICWListbox_CellAction(0, NewRelativeAdd::colKey);
    form.ICWListbox_CellAction(0, NewRelativeAdd::colName);
    EXPECT_EQ(form.ICWListbox->Cell(0, NewRelativeAdd::colKey), "X9Y");
    EXPECT_EQ(form.ICWListbox->Cell(0, NewRelativeAdd::colName), "cy");

    form.btnCaps->setChecked(false);
    EXPECT_EQ(form.RelativeKey->text(), "XY") << "clearing changes nothing";
    // With the button cleared, new text passes through both routes unchanged, the field as well as
    // the cell action.
    form.RelativeKey->setText("lower");
    form.ICWListbox->SetCell(1, NewRelativeAdd::colKey, "q1");
    form.ICWListbox_CellAction(1, NewRelativeAdd::colKey);
    EXPECT_EQ(form.RelativeKey->text(), "lower");
    EXPECT_EQ(form.ICWListbox->Cell(1, NewRelativeAdd::colKey), "q1");
}

TEST_F(NewRelativeAddTest, ContextMenuAddsEmptyRowsAndOffersThePasteOnlyWithDelta) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    EXPECT_EQ(form.ICWListbox_ConstructContextualMenu(), QStringList({"Add ICW"}));
    // The menu is put together at each call, so changing the flag takes effect on a window that is
    // already open.
    App::Delta = true;
    EXPECT_EQ(form.ICWListbox_ConstructContextualMenu(), QStringList({"Add ICW", "Copy/Paste"}));

    EXPECT_TRUE(form.ICWListbox_ContextualMenuAction("Add ICW"));
    // The action name is matched without regard to case, so this adds a second row. The added row
    // also becomes the selected one, hence list index 1 with two rows.
    EXPECT_TRUE(form.ICWListbox_ContextualMenuAction("add icw"));
    EXPECT_EQ(form.ICWListbox->RowCount(), 2);
    EXPECT_EQ(form.ICWListbox->ListIndex(), 1);
    for (int column = 0; column < 5; ++column)
        EXPECT_TRUE(form.ICWListbox->Cell(1, column).isEmpty());
}

// Each case clicks a cell of the same row, asks the editor's validator about a text and removes
// the editor again. A name may hold anything, a cM cell takes "1234" but not "12a", and "12345" is
// too long for a segment cell. A click on the hint column is handled too, but opens no editor.
TEST_F(NewRelativeAddTest, CellClicksOpenEditorsWithDigitsOnlyForTheTotals) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    form.ICWListbox_ContextualMenuAction("Add ICW");
    struct Case {
        int column;
        bool opens;
        QString text;
        QValidator::State expected;
    };
    for (const Case& c : {Case{NewRelativeAdd::colName, true, "Ann 2", QValidator::Acceptable},
                          Case{NewRelativeAdd::colCMs, true, "1234", QValidator::Acceptable},
                          Case{NewRelativeAdd::colCMs, true, "12a", QValidator::Invalid},
                          Case{NewRelativeAdd::colSegments, true, "12345", QValidator::Invalid},
                          Case{NewRelativeAdd::colHint, false, "", QValidator::Invalid}}) {
        SCOPED_TRACE(c.column);
        EXPECT_TRUE(form.ICWListbox_CellClick(0, c.column));
        auto* editor = form.ICWListbox->findChild<QLineEdit*>();
        ASSERT_EQ(editor != nullptr, c.opens);
        // The hint case ends here, so its expected state is only a filler.
        if (!editor) continue;
        // validate takes text and position by reference and may change them, so it works on local
        // copies.
        QString text = c.text;
        int position = 0;
        const QValidator* validator = editor->validator();
        // An editor without a validator accepts any text and so counts as Acceptable.
        const QValidator::State state =
            validator ? validator->validate(text, position) : QValidator::Acceptable;
        EXPECT_EQ(state, c.expected);
        // Qt leaves the deletion of a closed editor to the event loop, which does not run between
        // the cases. Deleting it at once keeps findChild from returning this editor in the next
        // case, or in the hint case, where none may exist.
        form.ICWListbox->closePersistentEditor(form.ICWListbox->currentIndex());
        delete editor;
    }
}

// The total cMs field takes a decimal point, which the rounded display such as "123.5" needs,
// while segments are whole numbers. Invalid is the state in which a line edit refuses the input,
// as opposed to Intermediate, which lets the user go on typing.
TEST_F(NewRelativeAddTest, TotalFieldsTakeADecimalCMsAndWholeSegments) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    struct Case {
        CustomTextField* field;
        QString text;
        QValidator::State expected;
    };
    for (const Case& c : {Case{form.TotalCMS, "123.5", QValidator::Acceptable},
                          Case{form.TotalCMS, "1234", QValidator::Acceptable},
                          Case{form.TotalCMS, "12a", QValidator::Invalid},
                          Case{form.NumSegments, "999", QValidator::Acceptable},
                          Case{form.NumSegments, "3.9", QValidator::Invalid}}) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        int position = 0;
        EXPECT_EQ(c.field->validator()->validate(text, position), c.expected);
    }
}

TEST_F(NewRelativeAddTest, EveryExistingRowIsPaintedInTheGridColour) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    form.ICWListbox_ContextualMenuAction("Add ICW");
    form.ICWListbox_ContextualMenuAction("Add ICW");
    // Rows 0 and 1 exist, 2 is one past the end and -1 is no row. For the last two the handler has
    // to return false and leave the image white.
    for (const int row : {0, 1, 2, -1}) {
        SCOPED_TRACE(row);
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const bool painted = form.ICWListbox_CellBackgroundPaint(painter, image.rect(), row, 0);
        painter.end();
        EXPECT_EQ(painted, row == 0 || row == 1) << "row 1 is the selected one";
        EXPECT_EQ(QColor(image.pixel(5, 5)), painted ? App::ColorGrid : QColor(Qt::white));
    }
}

// The first save is refused for want of a source and leaves the window open. The second stores the
// list row and the typed key, reports the number of ICWs added and closes the window.
TEST_F(NewRelativeAddTest, SaveNeedsASourceThenStoresShowsTheCountAndCloses) {
    const qint64 relative = Add("Relatives", {{"Relative_Name", "Ann Smith"}});
    Add("RelativeToProfile", {{"RelativeId", relative},
                              {"ProfileId", profile},
                              {"DNA_Shared", 123.46},
                              {"Segments", 7}});
    page->LoadRelativeRecord(relative, -1);
    platform.messages.clear();
    NewRelativeAdd& form = Open();
    form.show();
    form.ICWListbox->AddRow({"Nia", "N1", "45", "3", ""});

    form.btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"Select Source"}));
    EXPECT_TRUE(form.isVisible());

    // The relative has no FTDNA key, so this selection sets Id from the label, empties the key
    // field and shows a message. The key therefore has to be typed after the source is chosen, and
    // the messages cleared after that.
    form.SourceList->setCurrentIndex(SourceRow(form, kFTDNA));
    form.RelativeKey->setText("A100");
    platform.messages.clear();
    // Put out of step on purpose, so that the check after the save shows that Save itself brings
    // the relative back to the page.
    page->RelativeId = -1;
    form.btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"ICWs added: 1"}));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(page->RelativeId, relative);
    EXPECT_EQ(Read("SELECT DNA_Shared FROM RelativeToProfile WHERE RelativeId = ? AND "
                   "ProfileId = ?",
                   {relative, profile})
                  .toDouble(),
              123.46)
        << "the shown, unedited total is not written back rounded";
    EXPECT_EQ(Read("SELECT count(*) FROM MatchKeys WHERE RelativeId = ? AND MatchKey = 'A100'",
                   {relative})
                  .toLongLong(),
              1);
}

// Under the privacy option the key field shows the found key disguised, and the
// save stores the key it stands for, also when the capitals button has
// upper-cased the disguise.
TEST_F(NewRelativeAddTest, ThePrivateKeyFieldShowsADisguiseAndSavesTheStoredKey) {
    const qint64 relative = Add("Relatives", {{"Relative_Name", "Ann Smith"}});
    AddKey(relative, kFTDNA, "BKEY9999");
    page->LoadRelativeRecord(relative, -1);
    App::Options.Privatize = true;
    // The second round finds the key already stored, so the concatenated keys must still be
    // exactly "BKEY9999". A disguise saved by mistake, in either case, would appear as a second
    // entry after a bar.
    for (const bool capitals : {false, true}) {
        SCOPED_TRACE(capitals ? "capitals" : "as shown");
        NewRelativeAdd& form = Open();
        form.show();
        form.SourceList->setCurrentIndex(SourceRow(form, kFTDNA));
        EXPECT_FALSE(ContainsWord(form.RelativeKey->text(), "BKEY9999"))
            << form.RelativeKey->text().toStdString();
        form.btnCaps->setChecked(capitals);
        // Each round adds a different match, because the row of the first round is already stored
        // when the second one saves and "ICWs added: 1" is expected both times.
        form.ICWListbox->AddRow({capitals ? "Ola" : "Nia", capitals ? "O2" : "N1", "45", "3", ""});
        platform.messages.clear();
        form.btnSave_MouseUp(0, 0);
        EXPECT_EQ(platform.messages, QStringList({"ICWs added: 1"}));
        EXPECT_TRUE(platform.questions.isEmpty());
        EXPECT_EQ(Read("SELECT group_concat(MatchKey, '|') FROM MatchKeys WHERE RelativeId = ?",
                       {relative}),
                  "BKEY9999");
    }
    // The option is global, so it is put back for whatever runs next.
    App::Options.Privatize = false;
}

// The row starts without a key, and the key exists only in the open cell editor when the button is
// pressed. The save goes through a click on the button instead of a direct call of its handler, so
// that what a click does to an open editor is part of the test.
TEST_F(NewRelativeAddTest, AKeyTypedInARowWithoutEnterReachesSave) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    form.show();
    form.SourceList->setCurrentIndex(SourceRow(form, kFTDNA));
    form.RelativeKey->setText("A100");
    form.ICWListbox->AddRow({"Nia", "", "45", "3", ""});
    ASSERT_TRUE(form.ICWListbox_CellClick(0, NewRelativeAdd::colKey));
    auto* cell = qobject_cast<QLineEdit*>(form.ICWListbox->OpenEditor());
    ASSERT_TRUE(cell);
    cell->setText("N1");
    platform.messages.clear();
    UiEvents::Click(form.btnSave);
    EXPECT_EQ(platform.messages, QStringList({"ICWs added: 1"}));
    EXPECT_EQ(Read("SELECT count(*) FROM MatchKeys WHERE MatchKey = 'N1' AND MatchSource = ?",
                   {kFTDNA})
                  .toLongLong(),
              1);
}

// Three pastes run on one window: an empty clipboard, a page that cannot be used and a good page.
// The row typed beforehand has to survive all three, and the pasted row goes after it.
TEST_F(NewRelativeAddTest, CopyPasteAppendsThePagesMatchesOrReportsTheFormat) {
    page->RelativeId = -1;
    NewRelativeAdd& form = Open();
    App::Delta = true;
    // Capitals stay on during every paste. They apply to the owner's key put in the key field,
    // where "own-1" turns into "OWN-1", but not to the keys pasted into the list, where "kA"
    // stays.
    form.btnCaps->setChecked(true);
    form.ICWListbox->AddRow({"Typed", "T1", "", "", ""});
    const QString link = "<a href=\"" + App::ICWDomain + "/discoveryui-matches/compare/o/with/";
    // One complete match: a link that ends in the key, followed by the relationship, shared DNA
    // and additional info blocks. The second paste adds a bare link without those blocks, which
    // gives two links but details for only one.
    const QString match = link + "kA\">Ann</a><div class=\"relationshipCol\"></div>" +
                          "<div class=\"s\">Shared DNA: 57 cM across 4 segments</div>" +
                          "<div class=\"additionalInfoCol\"></div>";
    // The owner's key is taken from the last part of the source address in the clipboard header.
    const QString header = "Version:0.9\r\nSourceURL:https://site/list/own-1/\r\n<html>";

    platform.clipboardHtml.clear();
    form.ICWListbox_ContextualMenuAction("Copy/Paste");
    EXPECT_EQ(platform.messages, QStringList({"Copy page then hit Okay", "Data format issue"}));
    EXPECT_EQ(form.ICWListbox->RowCount(), 1);
    EXPECT_TRUE(form.RelativeKey->text().isEmpty());

    // A page that does not pair up still names its owner, but adds no row.
    platform.messages.clear();
    platform.clipboardHtml = header + match + link + "kB\">Bo</a>";
    form.ICWListbox_ContextualMenuAction("Copy/Paste");
    EXPECT_EQ(platform.messages, QStringList({"Copy page then hit Okay", "Data format issue"}));
    EXPECT_EQ(form.ICWListbox->RowCount(), 1);
    EXPECT_EQ(form.RelativeKey->text(), "OWN-1");

    platform.messages.clear();
    // The search box placeholder supplies the relative's name: what follows "Search for " ends up
    // in the name field.
    platform.clipboardHtml = header + "<input placeholder=\"Search for Kim Orr\">" + match;
    form.ICWListbox_ContextualMenuAction("Copy/Paste");
    // Only the prompt is left, so the paste went through without a format message.
    EXPECT_EQ(platform.messages, QStringList({"Copy page then hit Okay"}));
    EXPECT_EQ(Column(form.ICWListbox, NewRelativeAdd::colKey), QStringList({"T1", "kA"}))
        << "pasted keys keep their case";
    EXPECT_EQ(form.ICWListbox->Cell(1, NewRelativeAdd::colHint), "No");
    EXPECT_EQ(form.RelativeName->text(), "Kim Orr");
}

// Close, the close box and Escape ask before an unsaved ICW row or a typed
// field goes; No keeps the window and what was typed, Yes closes it.
TEST_F(NewRelativeAddTest, EveryWayOutAsksBeforeTypedICWsGo) {
    // The ways out are held as callables so that all of them go through the same checks. Three
    // ways, two kinds of typed input and two answers make twelve cases, each on a window of its
    // own.
    const std::pair<const char*, std::function<void(NewRelativeAdd&)>> ways[] = {
        {"Close", [](NewRelativeAdd& form) { form.btnClose_MouseUp(0, 0); }},
        {"the close box", [](NewRelativeAdd& form) { form.close(); }},
        {"Escape", [](NewRelativeAdd& form) { UiEvents::Key(&form, Qt::Key_Escape); }},
    };
    for (const auto& [name, leave] : ways)
        for (const bool typedRow : {true, false})
            for (const Platform::Answer answer :
                 {Platform::Answer::Alternate, Platform::Answer::Action}) {
                SCOPED_TRACE(std::string(name) + (typedRow ? ", ICW row" : ", total cMs"));
                NewRelativeAdd& form = Open();
                form.show();
                // Only one kind of input is made per case, so a row and a field each have to raise
                // the question on their own.
                if (typedRow)
                    form.ICWListbox->AddRow({"Bo", "K1", "20", "1", ""});
                else
                    form.TotalCMS->setText("42");
                platform.questions.clear();
                platform.answers = {answer};
                leave(form);
                ASSERT_EQ(platform.questions.size(), 1);
                // Alternate is the No answer and Action the Yes. The row count is the same after
                // either, since closing hides the window without emptying its list.
                const bool kept = answer == Platform::Answer::Alternate;
                EXPECT_EQ(form.isVisible(), kept);
                EXPECT_EQ(form.ICWListbox->RowCount(), typedRow ? 1 : 0);
            }
    // With nothing typed the window closes unasked.
    NewRelativeAdd& form = Open();
    form.show();
    platform.questions.clear();
    form.btnClose_MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
