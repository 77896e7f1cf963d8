/*
 * Drives the segment details form by filling its widgets and calling its button handlers, then
 * reads the result from the widgets, the Segments and GroupNames tables and the page's map. A form
 * is loaded as a new segment, from a map tile or from a list row, and what it shows, locks and
 * stores depends on which. Dialogs go through the fixture's platform: answers and colours are
 * queued before a handler runs, while questions and messages are collected for checking. Tests
 * store their rows first and then call LoadSegmentMap, so that the page has segments to hand to
 * the form.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "SegmentMapFixture.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "db/RowSet.h"
#include "segments/ui/SegmentDetails.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/FittedLabel.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"
#include "ui/TypedTexts.h"
#include "ui/Windows.h"

namespace {

using TableRows::Count;
using TableRows::Read;

// Its length serves as the limit in the point checks: 48 is accepted and 48.1 refused. The form's
// chromosome list starts at 1, so the index to select is kChr21 - 1.
constexpr int kChr21 = 21;  // 48 Mb long
// Appears as "#123456" in the tables. No other colour in these tests has that value, so finding it
// proves that the picked colour was used.
const QColor kChosen{0x12, 0x34, 0x56};

// Gives each test one unloaded form at scale 1. Tests that need several loads or scales build
// further forms on the same page, so that nothing carries over from one case to the next.
class SegmentDetailsTest : public SegmentMapFixture {
  protected:
    void SetUp() override {
        // The form is built on *page, so the base fixture is set up before it and, in TearDown,
        // taken down after it.
        SegmentMapFixture::SetUp();
        details = std::make_unique<SegmentDetails>(*page, 1.0f);
    }
    void TearDown() override {
        details.reset();
        SegmentMapFixture::TearDown();
    }

    // A temporary map segment of a DNA segment with MRCAs.
    void AddTemporary(qint64 chr, double start, double end, const QString& group,
                      const QString& paternal, const QString& maternal = {}) const {
        // Writes to Matches and not to Segments, which is what makes the segment temporary: it has
        // no stored row and its Id is not that of one. The map has to be loaded afterwards for the
        // segment to appear.
        App::db->InsertRow("Matches",
                           {"ProfileId", "RelativeId", "Chr", "Start_Point", "End_Point", "Side",
                            "Grp", "Paternal_MRCA", "Maternal_MRCA"},
                           {profile, 1, chr, start, end, "P", group, paternal, maternal});
    }

    // Searches what the last load of the map left on the page. The first segment of the chromosome
    // wins, so callers keep to one segment per chromosome. Callers that dereference the result at
    // once rely on the segment being there, since null comes back when there is none.
    std::shared_ptr<MapSegment> Loaded(qint64 chr) const {
        for (const auto& segment : page->MapSegments)
            if (segment->Chr == chr) return segment;
        return nullptr;
    }

    // Selects the list row of the chromosome's segment and loads it.
    void LoadRowOf(SegmentDetails& form, qint64 chr) {
        // Column 2 holds the chromosome as a plain number, so X is looked up as 23. The row is
        // selected before the form is loaded, as it would be after a click in the list.
        for (int row = 0; row < page->SegmentList->RowCount(); ++row) {
            if (page->SegmentList->Cell(row, 2) != QString::number(chr)) continue;
            page->SegmentList->SetListIndex(row);
            form.LoadForm(qint64(row));
            return;
        }
        // FAIL returns from the function it stands in, which gtest allows only where the return
        // type is void; the helper therefore loads the form itself and does not hand back a row
        // number.
        FAIL() << "no row of chromosome " << chr;
    }

    // An added segment's form, filled in.
    static void FillNew(SegmentDetails& form, const QString& side, int chrIndex,
                        const QString& group, const QString& generation, const QString& start,
                        const QString& end) {
        // AddForm has to come first because it empties the fields. An empty side then leaves both
        // buttons unticked and an index of -1 leaves no chromosome selected, which the tests of
        // refused saves depend on.
        form.AddForm();
        if (side == "M") form.btnM->setChecked(true);
        if (side == "P") form.btnP->setChecked(true);
        form.btnChr->setCurrentIndex(chrIndex);
        form.GroupName->setEditText(group);
        form.Generation->setText(generation);
        form.StartPoint->setText(start);
        form.EndPoint->setText(end);
    }

    // Each stored row as "chr group generation start-end side static confirmed colour notes".
    static QStringList Stored() {
        // Points are printed with up to nine significant digits and no trailing zeros, so 48.0
        // reads 48. Empty texts keep their place: a row without a colour has two blanks before its
        // notes, and a row without notes ends in a blank. Expected strings must contain those
        // blanks.
        QStringList rows;
        for (RowSet row = App::db->Query("SELECT * FROM Segments ORDER BY Chr, Id");
             !row.AfterLastRow(); row.MoveToNextRow())
            rows.append(QString("%1 %2 %3 %4-%5 %6 %7 %8 %9 %10")
                            .arg(row.Integer("Chr"))
                            .arg(row.Text("SegmentName"))
                            .arg(row.Integer("Generation"))
                            .arg(row.Double("Start_Point"), 0, 'g', 9)
                            .arg(row.Double("End_Point"), 0, 'g', 9)
                            .arg(row.Text("Side"))
                            .arg(row.Integer("IsStatic"))
                            .arg(row.Integer("isConfirmed"))
                            .arg(row.Text("ColorMe"))
                            .arg(row.Text("Description")));
        return rows;
    }

    static QString GroupColor(const QString& group) {
        return Read("SELECT ColorMe FROM GroupNames WHERE GroupName = ?", {group}).toString();
    }

    std::unique_ptr<SegmentDetails> details;
};

// The design size is 700 by 204, so 1.5 gives 1050 by 306. A ratio of 0.1 falls back to the design
// size, while 0.5 is still honoured. A ratio of 3 would give 2100 by 612 but is held to 1904 by
// 555, about 2.72 times the design size in both directions, so the shape is kept.
TEST_F(SegmentDetailsTest, OpensAtTheMainWindowsScaleOfItsDesignSizeCentredOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        float ratio;
        QSize size;
    } cases[] = {{1.0f, {700, 204}},
                 {1.5f, {1050, 306}},
                 {0.1f, {700, 204}},
                 {0.5f, {350, 102}},
                 {3.0f, {1904, 555}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        SegmentDetails window(*page, c.ratio);
        EXPECT_EQ(window.size(), c.size);
        EXPECT_EQ(window.grab().size(), c.size);
        // Centred with the window manager's title bar and borders around it.
        const QRect frame(window.pos(), window.size() + Globals::FrameAllowance());
        // Centres of a QRect are whole pixels, so up to a pixel of rounding in each direction is
        // tolerated.
        EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2);
    }
    EXPECT_EQ(details->windowTitle(), "Segment Details");
}

TEST_F(SegmentDetailsTest, TheIdIsNeverShownAndTheMRCALineFitsItsPlace) {
    SegmentDetails window(*page, 1.0f);
    // A child of a window that is not shown counts as invisible anyway, so without this call the
    // check of Id would prove nothing.
    window.show();
    window.Id->setText("-1");
    EXPECT_FALSE(window.Id->isVisible());
    window.MRCAs->setText("Lars Erik Lindqvist 1862-1930 and Kerstin Margareta Andersdotter");
    const auto* line = qobject_cast<FittedLabel*>(window.MRCAs);
    ASSERT_NE(line, nullptr);
    // The text is measured in the font the label settled on, not in its nominal one, because the
    // label shrinks the font to make a long line fit.
    EXPECT_LE(QFontMetrics(line->FittedFont()).horizontalAdvance(line->text()),
              line->contentsRect().width());
}

TEST_F(SegmentDetailsTest, ThePageOpensOneWindowAndForgetsItWhenItCloses) {
    AddStored(3, 5, 10);
    page->LoadSegmentMap();
    window->ResizeRatio = 1.5;
    QString shownId;
    QSize shownSize;
    // Queued before the window is opened, since the menu action below blocks until the window
    // closes. The Id and the size are copied out because the window is no longer available once
    // the action has returned.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<SegmentDetails*>(App::SegmentWindow);
        ASSERT_NE(shown, nullptr);
        shownId = shown->Id->text();
        shownSize = shown->size();
        shown->btnClose_MouseUp(0, 0);
    });
    page->SegmentList->SetListIndex(0);
    page->SegmentList_ContextualMenuAction("Edit Map Segment");
    EXPECT_EQ(shownId, QString::number(page->MapSegments[0]->Id));
    EXPECT_EQ(shownSize, QSize(1050, 306));
    EXPECT_EQ(App::SegmentWindow, nullptr);
    EXPECT_EQ(Stored().size(), 1) << "closing stores nothing";
}

TEST_F(SegmentDetailsTest, TheGroupListHoldsEveryStoredNameInCaseBlindOrder) {
    for (const char* name : {"beta", "Alpha", "Alpha"})
        App::db->InsertRow("GroupNames", {"GroupName"}, {name});
    details->LoadGroupNames();
    QStringList entries;
    for (int row = 0; row < details->GroupName->count(); ++row)
        entries.append(details->GroupName->itemText(row));
    // Names are not merged: two stored rows of Alpha give two entries. No entry is selected after
    // loading, so the form does not start with a group nobody chose.
    EXPECT_EQ(entries, (QStringList{"Alpha", "Alpha", "beta"}));
    EXPECT_EQ(details->GroupName->currentIndex(), -1);
}

TEST_F(SegmentDetailsTest, AnAddedSegmentIsAnEmptyPermanentForm) {
    AddStored(3, 5, 10);
    page->LoadSegmentMap();
    page->SegmentList->SetListIndex(0);
    // Makes an existing segment current first, so that AddForm is seen to replace it. The copied
    // pointer keeps the old segment alive, so a new one cannot turn up at the same address and
    // pass for it.
    const auto earlier = page->CurrentSegment = page->MapSegments[0];
    details->AddForm();
    EXPECT_EQ(details->Id->text(), "-1");
    EXPECT_EQ(details->btnChr->currentIndex(), -1);
    // The entries are 1 to 22 followed by X, which puts X at index 22.
    EXPECT_EQ(details->btnChr->count(), 23);
    EXPECT_EQ(details->btnChr->itemText(22), "X");
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{details->Generation, details->StartPoint, details->EndPoint,
                             details->GroupName->lineEdit()})
        EXPECT_TRUE(field->text().isEmpty());
    // Ticked and locked at once: a new segment has no temporary form to go back to, so the box may
    // not be unticked.
    EXPECT_TRUE(details->Permanent->isChecked());
    EXPECT_FALSE(details->Permanent->isEnabled());
    EXPECT_FALSE(details->Confirmed->isChecked());
    for (QWidget* control : std::initializer_list<QWidget*>{
             details->SegmentColor, details->ResearchNotes, details->Confirmed, details->btnSave,
             details->btnChr, details->StartPoint, details->btnM})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    // The form is not shown in this test, so isVisible would be false for every widget. isHidden
    // tells the buttons that were hidden on purpose from the rest.
    for (QWidget* button : {details->btnDelete, details->btnMark, details->btnUnMark})
        EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(page->SegmentList->ListIndex(), -1);
    EXPECT_EQ(details->ShownColor(), App::ColorBlack);
    EXPECT_NE(page->CurrentSegment, earlier);
    EXPECT_TRUE(page->CurrentSegment->PaternalMRCA.isEmpty());
}

// Two separate rules meet here. The Id decides about saving, deleting and the Permanent box: 7
// stands for a stored segment, -1 for a temporary one. The MRCAs decide about the place, meaning
// chromosome, group, generation, points and side: with "Al Lee" it is locked, without a name it is
// open. A permanent segment with MRCAs can therefore be saved while its place stays fixed. No row
// is stored for Id 7, because LoadForm goes by the segment it is given.
TEST_F(SegmentDetailsTest, WhatMayBeEditedFollowsTheSegmentsKindAndMRCAs) {
    struct Case {
        const char* name;
        qint64 id;
        QString paternal;
        bool permanent, permanentEnabled, deleteEnabled, saveEnabled, colorEnabled, placeEditable;
    } cases[] = {
        {"permanent with MRCAs", 7, "Al Lee", true, false, true, true, true, false},
        {"permanent without", 7, "", true, false, true, true, true, true},
        {"temporary with MRCAs", -1, "Al Lee", false, true, false, false, false, false},
        {"temporary without", -1, "", false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentDetails form(*page, 1.0f);
        MapSegment segment;
        segment.Chr = 2;
        segment.Side = "P";
        segment.Id = c.id;
        segment.PaternalMRCA = c.paternal;
        form.LoadForm(segment);
        EXPECT_EQ(form.Permanent->isChecked(), c.permanent);
        EXPECT_EQ(form.Permanent->isEnabled(), c.permanentEnabled);
        EXPECT_EQ(form.btnDelete->isEnabled(), c.deleteEnabled);
        EXPECT_FALSE(form.btnDelete->isHidden());
        for (QWidget* control : std::initializer_list<QWidget*>{form.btnSave, form.Confirmed,
                                                                form.ResearchNotes})
            EXPECT_EQ(control->isEnabled(), c.saveEnabled) << control->objectName().toStdString();
        EXPECT_EQ(form.SegmentColor->isEnabled(), c.colorEnabled);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.btnChr, form.GroupName, form.Generation, form.StartPoint, form.EndPoint,
                 form.btnM, form.btnP})
            EXPECT_EQ(control->isEnabled(), c.placeEditable) << control->objectName().toStdString();
        EXPECT_TRUE(form.btnMark->isEnabled());
        EXPECT_TRUE(form.btnUnMark->isEnabled());
        EXPECT_TRUE(form.SegmentGroupBox->isEnabled());
        // A permanent segment's box is already ticked and locked, so there is no ticking left to
        // test.
        if (c.permanent) continue;
        // Ticking Permanent opens a temporary segment to saving.
        form.Permanent->setChecked(true);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.btnSave, form.Confirmed, form.ResearchNotes, form.SegmentColor})
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
}

// Points are shown with one decimal: 12.36 becomes 12.4, 0.04 becomes 0.0 and 245 becomes 245.0. A
// single MRCA stands without "and". The side is read whatever its letter case, so "m" ticks the
// maternal button, while the unknown "x" ticks neither.
TEST_F(SegmentDetailsTest, ASegmentIsShownWithItsChromosomePointsAndMRCAs) {
    struct Case {
        qint64 chr;
        double start, end;
        QString paternal, maternal, side;
        QString chrText, startText, endText, mrcas;
        bool paternalSide, maternalSide;
    } cases[] = {
        {1, 12.36, 245, "A", "B", "P", "1", "12.4", "245.0", "A and B", true, false},
        {23, 0.04, 20, "A", "", "m", "X", "0.0", "20.0", "A", false, true},
        {5, 1, 2, "", "B", "x", "5", "1.0", "2.0", "B", false, false},
        {6, 1, 2, "", "", "P", "6", "1.0", "2.0", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chr);
        SegmentDetails form(*page, 1.0f);
        MapSegment segment;
        segment.Chr = c.chr;
        segment.StartPoint = c.start;
        segment.EndPoint = c.end;
        segment.PaternalMRCA = c.paternal;
        segment.MaternalMRCA = c.maternal;
        segment.Side = c.side;
        segment.Generation = 4;
        segment.Notes = "tile notes";
        form.LoadForm(segment);
        EXPECT_EQ(form.btnChr->currentText(), c.chrText);
        EXPECT_EQ(form.StartPoint->text(), c.startText);
        EXPECT_EQ(form.EndPoint->text(), c.endText);
        EXPECT_EQ(form.MRCAs->text(), c.mrcas);
        EXPECT_EQ(form.btnP->isChecked(), c.paternalSide);
        EXPECT_EQ(form.btnM->isChecked(), c.maternalSide);
        EXPECT_EQ(form.Generation->text(), "4");
        EXPECT_EQ(form.Id->text(), "-1");
        // The segment does carry notes, but a tile with Id -1 must not put them into the form.
        EXPECT_TRUE(form.ResearchNotes->toPlainText().isEmpty()) << "a temporary tile's notes";
    }
}

TEST_F(SegmentDetailsTest, AListRowIsShownWithItsCellsAndStoredNotes) {
    const qint64 stored = AddStored(23, 5, 10, "M", "Lee-Doe", 3);
    // Set in the table before the map is loaded, so that the list cells carry the MRCAs and the
    // form can be checked against them.
    App::db->Execute("UPDATE Segments SET Paternal_Ancestor = 'A', Maternal_Ancestor = 'B', "
                     "isConfirmed = 1 WHERE Id = ?",
                     {stored});
    AddTemporary(4, 20, 30, "Ray-Fox", "", "Eve Fox");
    page->LoadSegmentMap();
    const QString temporaryNotes = Loaded(4)->Notes;
    ASSERT_EQ(page->SegmentList->RowCount(), 2);
    // The same text goes into the notes cell of both rows to tell the sources apart. The stored
    // segment has to ignore it and read its notes from the table; the temporary one has no row
    // there and has to take the cell.
    for (int row = 0; row < 2; ++row) page->SegmentList->SetCell(row, 11, "list notes");

    LoadRowOf(*details, 23);
    EXPECT_EQ(details->btnChr->currentText(), "X");
    // List rows join the MRCAs with " m. ", where a tile joins them with "and". The joint stays
    // when one name is missing, so the temporary row below reads " m. Eve Fox".
    EXPECT_EQ(details->MRCAs->text(), "A m. B");
    EXPECT_EQ(details->ResearchNotes->toPlainText(), "stored Lee-Doe");
    EXPECT_TRUE(details->Confirmed->isChecked());
    EXPECT_TRUE(details->btnM->isChecked());
    EXPECT_EQ(details->Id->text(), QString::number(stored));
    EXPECT_EQ(details->GroupName->currentText(), "Lee-Doe");
    EXPECT_EQ(details->Generation->text(), "3");

    SegmentDetails temporary(*page, 1.0f);
    LoadRowOf(temporary, 4);
    EXPECT_EQ(temporary.MRCAs->text(), " m. Eve Fox");
    EXPECT_EQ(temporary.ResearchNotes->toPlainText(), "list notes");
    EXPECT_FALSE(temporary.Permanent->isChecked());
    EXPECT_FALSE(temporary.btnChr->isEnabled()) << "\" m. \" locks the place";
    // Rules out that the form took its notes from the map segment, which would make the check
    // above meaningless if both texts were equal.
    EXPECT_NE(temporaryNotes, "list notes");
}

TEST_F(SegmentDetailsTest, LoadingWithoutASelectedRowLeavesTheFormAsCreated) {
    AddStored(3, 5, 10);
    page->LoadSegmentMap();
    page->SegmentList->SetListIndex(-1);
    // With -1 as the row there is nothing to show, and the form must keep its controls disabled
    // and its texts empty instead of presenting a blank segment for editing.
    details->LoadForm(qint64(-1));
    EXPECT_FALSE(details->SegmentGroupBox->isEnabled());
    EXPECT_TRUE(details->Id->text().isEmpty());
    EXPECT_TRUE(details->GroupName->currentText().isEmpty());
}

TEST_F(SegmentDetailsTest, LoadingATileReadsItsGroupColourWithoutWriting) {
    App::db->Execute("INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Lee-Doe', '#00FF00')");
    // Counted after the insert and compared at the end: looking up the colour of a group without a
    // row must not create that row.
    const qint64 groups = Count("GroupNames");
    MapSegment segment;
    segment.Chr = 1;
    segment.Grp = "Lee-Doe";
    details->LoadForm(segment);
    EXPECT_EQ(details->ShownColor(), QColor(0, 255, 0));
    EXPECT_EQ(details->ColorMe->FillColor(), QColor(0, 255, 0));
    segment.Grp = "No-Row";
    SegmentDetails other(*page, 1.0f);
    other.LoadForm(segment);
    // The group has no colour of its own, so the form falls back to the first generation colour.
    EXPECT_EQ(other.ShownColor(), App::GetColor(0));
    EXPECT_EQ(Count("GroupNames"), groups);
}

// The checks run in the order side, chromosome, group, generation, start, end, and start against
// end; the first fault ends the save. The first case shows this by lacking both side and
// chromosome yet reporting the side alone. The group text is cleaned when its check is reached, so
// " A, B " is untouched in the first two cases and reads "A B" in the fourth. Cleaning " , ,"
// leaves nothing, which counts as no name.
TEST_F(SegmentDetailsTest, SaveRefusesAFaultyFormInItsCheckOrderAndStoresNothing) {
    // Chromosome 21 is 48 long, so 48.1 is out of range for either point. An end of 0 is refused
    // by the end check itself, before it is compared with the start. With 48 and 48 both range
    // checks pass and the comparison fails, so equal points are refused as well.
    struct Case {
        const char* side;
        int chrIndex;
        QString group, generation, start, end, message, groupAfter;
    } cases[] = {
        {"", -1, " A, B ", "2", "1", "2", "Select either Maternal or Paternal", " A, B "},
        {"P", -1, " A, B ", "2", "1", "2", "Select Chromosome", " A, B "},
        {"P", 0, " , ,", "2", "1", "2", "Must enter a group name", ""},
        {"P", 0, "A, B", "0", "1", "2", "Invalid Generation", "A B"},
        {"P", 0, "A", "-3", "1", "2", "Invalid Generation", "A"},
        {"P", 0, "A", "abc", "1", "2", "Invalid Generation", "A"},
        {"P", 0, "A", "", "1", "2", "Invalid Generation", "A"},
        {"P", kChr21 - 1, "A", "2", "  ", "2", "Invalid Start Point", "A"},
        {"P", kChr21 - 1, "A", "2", "-1", "2", "Invalid Start Point", "A"},
        {"P", kChr21 - 1, "A", "2", "48.1", "2", "Invalid Start Point", "A"},
        {"P", kChr21 - 1, "A", "2", "0", "0", "Invalid End Point", "A"},
        {"P", kChr21 - 1, "A", "2", "0", "", "Invalid End Point", "A"},
        {"P", kChr21 - 1, "A", "2", "0", "abc", "Invalid End Point", "A"},
        {"P", kChr21 - 1, "A", "2", "0", "48.1", "Invalid End Point", "A"},
        {"P", kChr21 - 1, "A", "2", "30", "20", "Start must be below End", "A"},
        {"P", kChr21 - 1, "A", "2", "48", "48", "Start must be below End", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.start.toStdString());
        platform.messages.clear();
        SegmentDetails form(*page, 1.0f);
        FillNew(form, c.side, c.chrIndex, c.group, c.generation, c.start, c.end);
        form.btnSave_MouseUp(0, 0);
        // The whole list is compared, so a second message after the first fault would fail the
        // test.
        EXPECT_EQ(platform.messages, QStringList{c.message});
        EXPECT_EQ(form.GroupName->currentText(), c.groupAfter);
        EXPECT_EQ(Count("Segments"), 0);
        EXPECT_EQ(Count("GroupNames"), 0);
    }
}

// Numbers are read from the front of the text as far as they go: "12.3.4" gives 12.3 and "20abc"
// gives 20. The generation is cut to a whole number when stored, so 2.9 becomes 2, and 0.5 is
// accepted and stored as 0 although a typed 0 is refused. The points 0 and 48 are both ends of
// chromosome 21 and are allowed. Commas, double quotes and outer blanks leave the group name.
TEST_F(SegmentDetailsTest, SaveStoresANewSegmentAsTheFormReadsIt) {
    struct Case {
        QString group, generation, start, end, stored;
    } cases[] = {
        {"  Smith, Jones  ", "0.5", "0", "48", "21 Smith Jones 0 0-48 M 1 1 #123456 notes"},
        {"O\"Hara", "2.9", "12.3.4", "20abc", "21 OHara 2 12.3-20 M 1 1 #123456 notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        App::db->Execute("DELETE FROM Segments");
        platform.messages.clear();
        SegmentDetails form(*page, 1.0f);
        FillNew(form, "M", kChr21 - 1, c.group, c.generation, c.start, c.end);
        form.Confirmed->setChecked(true);
        form.ResearchNotes->setPlainText("notes");
        platform.colors = {kChosen};
        form.SegmentColor_MouseUp(0, 0);
        form.btnSave_MouseUp(0, 0);
        EXPECT_EQ(platform.messages, QStringList{"Segment Saved"});
        EXPECT_EQ(Stored(), QStringList{c.stored});
        // The form takes over the Id of the new row, so it no longer stands for an unsaved
        // segment.
        EXPECT_EQ(form.Id->text(), Read("SELECT Id FROM Segments").toString());
        // The group's own row is looked up under the cleaned name, since that is the name under
        // which the save stores the colour.
        EXPECT_EQ(GroupColor(Globals::CleanGroupName(c.group)), "#123456");
    }
}

// The window is modal, so a profile change, a database switch or a quit cannot
// reach it while it is open; these are its ways out. Each text the user can
// type into (group, generation, points, notes) is found in the window and typed.
TEST_F(SegmentDetailsTest, EveryWayOutAsksAboutAnyTypedTextAndANoKeepsIt) {
    AddStored(3, 5, 10);
    page->LoadSegmentMap();
    // Without MRCAs the group, generation and points can be edited, so that all five texts can be
    // typed into. A name here would lock four of them.
    page->MapSegments[0]->PaternalMRCA.clear();
    page->MapSegments[0]->MaternalMRCA.clear();
    enum class Way { CloseButton, CloseBox, Escape };
    const auto leave = [](SegmentDetails& form, Way way) {
        switch (way) {
            case Way::CloseButton: form.btnClose_MouseUp(0, 0); break;
            case Way::CloseBox: form.close(); break;
            case Way::Escape: TypedTexts::Escape(&form); break;
        }
    };
    int typedCount = 0;
    {
        // A form built just for counting, because the loop below needs the number of texts before
        // its own forms exist. The exact count makes a text field added to the window show up
        // here.
        SegmentDetails form(*page, 1.0f);
        form.LoadForm(*page->MapSegments[0]);
        typedCount = int(TypedTexts::Find(&form).size());
    }
    ASSERT_EQ(typedCount, 5) << "group, generation, start, end and notes";
    // Three ways out, six typing cases including none, and two answers make 36 runs. Each run has
    // a form of its own, because most ways through the loop close it.
    for (const Way way : {Way::CloseButton, Way::CloseBox, Way::Escape})
        for (int typed = -1; typed < typedCount; ++typed)  // -1: nothing typed
            for (const Platform::Answer answer :
                 {Platform::Answer::Alternate, Platform::Answer::Action}) {
                SegmentDetails form(*page, 1.0f);
                form.LoadForm(*page->MapSegments[0]);
                form.show();
                const TypedTexts::TypedCase typedCase =
                    TypedTexts::TypeInto(TypedTexts::Find(&form), typed, int(way));
                SCOPED_TRACE(typedCase.name);
                QWidget* const widget = typedCase.widget;
                const QString& typedText = typedCase.text;
                platform.questions.clear();
                // Alternate is the No that keeps the window open, Action the Yes that gives up the
                // typed text.
                platform.answers = {answer};
                leave(form, way);
                // Without a change the window has to close unasked, whichever answer is queued.
                ASSERT_EQ(platform.questions.size(), widget ? 1 : 0);
                if (widget) {
                    EXPECT_EQ(platform.questions.first().message,
                              "Segment details have changed.  Do you want to close without "
                              "saving?");
                }
                // The window may survive in one case only: something was typed and the answer was
                // No.
                const bool kept = widget && answer == Platform::Answer::Alternate;
                EXPECT_EQ(form.isVisible(), kept);
                if (kept) {
                    EXPECT_EQ(TypedTexts::Text(widget), typedText);
                }
            }
}

// Delete, Mark and UnMark end the window; what they ask comes before they act,
// and nothing is asked after. Delete takes the typed texts with the segment.
TEST_F(SegmentDetailsTest, CommandsThatEndTheWindowAskOnlyBeforeTheyAct) {
    const qint64 stored = AddStored(3, 5, 10);
    page->LoadSegmentMap();
    {
        SegmentDetails form(*page, 1.0f);
        form.LoadForm(*page->MapSegments[0]);
        form.show();
        form.ResearchNotes->setPlainText("typed notes");
        // One answer for one question: the typed notes must not lead to a second question about
        // unsaved changes, since they go with the deleted segment.
        platform.answers = {Platform::Answer::Action};
        form.btnDelete_MouseUp(0, 0);
        ASSERT_EQ(platform.questions.size(), 1);
        EXPECT_EQ(platform.questions.at(0).title, "Delete Segment?");
        EXPECT_EQ(Count("Segments", "Id = ?", {stored}), 0);
        EXPECT_FALSE(form.isVisible());
    }
    // With nothing typed, Mark and UnMark ask their own question only, and
    // close once they have acted.
    AddStored(3, 5, 10);
    page->LoadSegmentMap();
    // Mark comes first because it leaves the row stored, which gives UnMark something to remove in
    // the second pass.
    for (const bool mark : {true, false}) {
        SCOPED_TRACE(mark ? "Mark" : "UnMark");
        SegmentDetails form(*page, 1.0f);
        form.LoadForm(*page->MapSegments[0]);
        form.show();
        platform.questions.clear();
        platform.answers = {Platform::Answer::Action};
        mark ? form.btnMark_MouseUp(0, 0) : form.btnUnMark_MouseUp(0, 0);
        ASSERT_EQ(platform.questions.size(), 1);
        // The single question has to be the command's own and not the one about unsaved changes,
        // which would show that loading alone had counted as a change.
        EXPECT_NE(platform.questions.at(0).title, "Segment Details Changed");
        EXPECT_FALSE(form.isVisible());
    }
}

// Mark and UnMark store none of the typed generation, points and notes (Mark
// acts on the typed group), so once agreed to they ask about them as the
// window's other ways out do: a No keeps the window, the texts and every row.
TEST_F(SegmentDetailsTest, MarkAndUnMarkAskAboutTypedTextsTheyWouldDrop) {
    for (const bool mark : {true, false}) {
        // The number of texts is known once the form is built and searched, so the loop has no
        // condition of its own and ends at the break below.
        for (int typed = 0;; ++typed) {
            // Earlier passes may have confirmed or removed the row, so each one starts from a
            // newly stored segment.
            App::db->Execute("DELETE FROM Segments");
            AddStored(3, 5, 10);
            page->LoadSegmentMap();
            page->MapSegments[0]->PaternalMRCA.clear();
            page->MapSegments[0]->MaternalMRCA.clear();
            SegmentDetails form(*page, 1.0f);
            form.LoadForm(*page->MapSegments[0]);
            form.show();
            const QList<QWidget*> found = TypedTexts::Find(&form);
            ASSERT_EQ(found.size(), 5) << "group, generation, start, end and notes";
            if (typed >= found.size()) break;
            // An editable combo box keeps its text in an inner line edit, and that is the widget
            // the search returns for the group.
            const bool isGroup = found.at(typed) == form.GroupName->lineEdit();
            for (const Platform::Answer answer :
                 {Platform::Answer::Alternate, Platform::Answer::Action}) {
                const TypedTexts::TypedCase typedCase =
                    TypedTexts::TypeInto(found, typed, int(answer));
                SCOPED_TRACE((mark ? "Mark " : "UnMark ") + typedCase.name);
                // Ticked so that a completed Mark leaves a trace in the table, isConfirmed = 1,
                // while a Mark given up leaves the rows as they were.
                form.Confirmed->setChecked(true);  // what Mark stores
                const QStringList before = Stored();
                platform.questions.clear();
                // The first answer agrees to the command itself, the second replies to the
                // question about the typed text. Nothing may be written between the two, as the
                // comparison with the earlier rows shows.
                platform.answers = {Platform::Answer::Action, answer};
                mark ? form.btnMark_MouseUp(0, 0) : form.btnUnMark_MouseUp(0, 0);
                if (mark && isGroup) {
                    // The typed group is the one marked: nothing of it is dropped.
                    ASSERT_EQ(platform.questions.size(), 1);
                    EXPECT_FALSE(form.isVisible());
                    // The window has closed after the single question, so the second answer has no
                    // form left to be tried on.
                    break;
                }
                ASSERT_EQ(platform.questions.size(), 2);
                EXPECT_EQ(platform.questions.at(1).message,
                          "Segment details have changed.  Do you want to close without saving?");
                const bool kept = answer == Platform::Answer::Alternate;
                EXPECT_EQ(form.isVisible(), kept);
                if (kept) {
                    EXPECT_EQ(TypedTexts::Text(typedCase.widget), typedCase.text);
                    EXPECT_EQ(Stored(), before) << "nothing was marked or removed";
                } else if (mark) {
                    EXPECT_EQ(Read("SELECT isConfirmed FROM Segments").toInt(), 1);
                } else {
                    EXPECT_EQ(Count("Segments"), 0);
                }
                if (!kept) break;
                // The No kept the texts: type them back as loaded for the next answer.
                form.LoadForm(*page->MapSegments[0]);
            }
        }
    }
}

// Saving makes the typed texts the stored state, so the window closes itself without taking them
// for unsaved changes.
TEST_F(SegmentDetailsTest, SavedNotesCloseWithoutAQuestion) {
    SegmentDetails form(*page, 1.0f);
    FillNew(form, "M", kChr21 - 1, "Smith", "2", "1", "20");
    form.ResearchNotes->setPlainText("notes");
    form.show();
    form.btnSave_MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_FALSE(form.isVisible());
}

// The existing group hands its #00FF00 to the new segment. New-Group has no row, so the segment
// takes the colour of its generation, 3, and the group receives the same colour.
TEST_F(SegmentDetailsTest, ANewSegmentWithoutAColourChoiceTakesItsGroupsColour) {
    App::db->Execute("INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Lee-Doe', '#00FF00')");
    const struct {
        const char* group;
        QString colour;  // of the stored row and of the group afterwards
    } cases[] = {{"Lee-Doe", "#00FF00"}, {"New-Group", Globals::ColorToText(App::GetColor(3))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        App::db->Execute("DELETE FROM Segments");
        SegmentDetails form(*page, 1.0f);
        FillNew(form, "P", 0, c.group, "3", "8", "15");
        platform.colors = {kChosen};
        // FillNew calls AddForm again below, which has to drop this pick. If it stayed, both the
        // row and the group would be stored as #123456.
        form.SegmentColor_MouseUp(0, 0);  // picked, then a new form forgets it
        FillNew(form, "P", 0, c.group, "3", "8", "15");
        form.btnSave_MouseUp(0, 0);
        EXPECT_EQ(Stored(), QStringList{QString("1 %1 3 8-15 P 1 0 %2 ").arg(c.group, c.colour)});
        EXPECT_EQ(GroupColor(c.group), c.colour);
    }
}

// The new segment 8-15 shares chromosome, side, group and generation with the stored 5-10, so the
// save leaves one row, 5-15. That row keeps its own notes and its empty colour. No row was added,
// and the Id shown afterwards is 0 and not that of the widened row.
TEST_F(SegmentDetailsTest, ANewSegmentOverlappingAStoredOneWidensIt) {
    AddStored(1, 5, 10, "P", "Lee-Doe", 2);
    page->LoadSegmentMap();
    FillNew(*details, "P", 0, "Lee-Doe", "2", "8", "15");
    details->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Stored(), QStringList{"1 Lee-Doe 2 5-15 P 1 0  stored Lee-Doe"});
    EXPECT_EQ(details->Id->text(), "0");
}

// The fields show one decimal, so 12.345678 appears as 12.3. If a save read the points back from
// the fields, every change of colour would shift the segment. A point therefore has to come from
// the loaded segment unless its text was edited.
TEST_F(SegmentDetailsTest, ColourOnlySavesKeepTheExactPoints) {
    const qint64 stored = AddStored(1, 12.345678, 45.678901);
    AddTemporary(4, 20.123456, 30.654321, "Ray-Fox", "Al Ray", "Eve Fox");
    page->LoadSegmentMap();
    const qint64 groups = Count("GroupNames");

    // From the tile and from the list row, the stored segment's points stay.
    for (bool fromList : {false, true}) {
        SCOPED_TRACE(fromList);
        SegmentDetails form(*page, 1.0f);
        if (fromList)
            LoadRowOf(form, 1);
        else
            form.LoadForm(*Loaded(1));
        // Checked in the first pass only: the save that ends this pass may add a row for the
        // group.
        if (!fromList) {
            EXPECT_EQ(Count("GroupNames"), groups) << "loading writes no group row";
        }
        platform.colors = {kChosen};
        form.SegmentColor_MouseUp(0, 0);
        form.btnSave_MouseUp(0, 0);
        EXPECT_EQ(Read("SELECT Start_Point FROM Segments WHERE Id = ?", {stored}).toDouble(),
                  12.345678);
        EXPECT_EQ(Read("SELECT End_Point FROM Segments WHERE Id = ?", {stored}).toDouble(),
                  45.678901);
        EXPECT_EQ(Read("SELECT ColorMe FROM Segments WHERE Id = ?", {stored}).toString(),
                  "#123456");
        EXPECT_EQ(GroupColor("Lee-Doe"), "#123456");
    }

    // A temporary segment made permanent keeps its points and its own MRCAs,
    // whichever list row is selected.
    page->SegmentList->SetListIndex(0);
    SegmentDetails form(*page, 1.0f);
    form.LoadForm(*Loaded(4));
    form.Permanent->setChecked(true);
    form.btnSave_MouseUp(0, 0);
    const RowSet made = App::db->Query("SELECT * FROM Segments WHERE Chr = 4");
    ASSERT_FALSE(made.AfterLastRow());
    EXPECT_EQ(made.Double("Start_Point"), 20.123456);
    EXPECT_EQ(made.Double("End_Point"), 30.654321);
    EXPECT_EQ(made.Text("Paternal_Ancestor"), "Al Ray");
    EXPECT_EQ(made.Text("Maternal_Ancestor"), "Eve Fox");

    // An edited point is stored as typed.
    SegmentDetails edited(*page, 1.0f);
    edited.LoadForm(*Loaded(1));
    edited.StartPoint->setText("13");
    edited.btnSave_MouseUp(0, 0);
    // The two points are judged separately: the edited start is stored as 13, while the untouched
    // end keeps all its digits and not the 45.7 on display.
    EXPECT_EQ(Read("SELECT Start_Point FROM Segments WHERE Id = ?", {stored}).toDouble(), 13);
    EXPECT_EQ(Read("SELECT End_Point FROM Segments WHERE Id = ?", {stored}).toDouble(),
              45.678901);
}

// Setters work on disabled widgets too, so the locked group, start and side do change on the form.
// The save must still ignore them for a segment with MRCAs: the row stays Lee-Doe, 5-10 and P, and
// takes the confirmed flag, the colour and the notes.
TEST_F(SegmentDetailsTest, AStoredSegmentWithMRCAsKeepsItsPlaceAndFollowsTheFlags) {
    const qint64 stored = AddStored(2, 5, 10, "P", "Lee-Doe", 2);
    MapSegment segment;
    segment.Id = stored;
    segment.Chr = 2;
    segment.Grp = "Lee-Doe";
    segment.Generation = 2;
    segment.StartPoint = 5;
    segment.EndPoint = 10;
    segment.Side = "P";
    segment.PaternalMRCA = "Al Lee";
    details->LoadForm(segment);
    details->GroupName->setEditText("Other");
    details->StartPoint->setText("1");
    details->btnM->setChecked(true);
    details->Confirmed->setChecked(true);
    details->ResearchNotes->setPlainText("new notes");
    details->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Stored(), QStringList{"2 Lee-Doe 2 5-10 P 1 1 #000000 new notes"});

    // A row deleted meanwhile ends the save silently.
    App::db->Execute("DELETE FROM Segments");
    platform.messages.clear();
    SegmentDetails gone(*page, 1.0f);
    gone.LoadForm(segment);
    // The segment still carries its old Id, but the row behind it is gone. The save must neither
    // report success nor bring the row back.
    gone.btnSave_MouseUp(0, 0);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(Stored().isEmpty());
}

// A save touches the group's colour as well as the segment. When the segment's write fails, the
// group must keep its #00FF00 both in its row and in the colour used for painting, or the map
// would show a choice that was not stored.
TEST_F(SegmentDetailsTest, AFailedSaveKeepsNothingAndClaimsNothing) {
    App::db->Execute("INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Lee-Doe', '#00FF00')");
    const qint64 stored = AddStored(1, 5, 10);
    page->LoadSegmentMap();
    const QStringList before = Stored();
    for (bool isNew : {true, false}) {
        SCOPED_TRACE(isNew);
        TableRows::RefuseWrites("Segments");
        platform.messages.clear();
        SegmentDetails form(*page, 1.0f);
        if (isNew)
            FillNew(form, "P", 2, "Lee-Doe", "2", "1", "2");
        else
            form.LoadForm(*Loaded(1));
        platform.colors = {kChosen};
        form.SegmentColor_MouseUp(0, 0);
        form.btnSave_MouseUp(0, 0);
        // Exactly one message, the error itself; "Segment Saved" must not appear beside it.
        ASSERT_EQ(platform.messages.size(), 1);
        EXPECT_TRUE(platform.messages[0].contains("refused")) << platform.messages[0].toStdString();
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(GroupColor("Lee-Doe"), "#00FF00");
        EXPECT_EQ(Globals::GroupColorForPainting("Lee-Doe", 0), QColor(0, 255, 0));
        // Removed at the end of each pass so that the next one can set the triggers up again.
        for (const char* action : {"INSERT", "UPDATE", "DELETE"})
            App::db->Execute(QString("DROP TRIGGER refuse_Segments_%1").arg(action));
    }
    EXPECT_GE(stored, 0);
}

TEST_F(SegmentDetailsTest, DeleteRemovesOnlyAStoredSegment) {
    const qint64 stored = AddStored(1, 5, 10);
    page->LoadSegmentMap();
    // A new form has the Id -1, so Delete has nothing to act on and must leave the stored row
    // alone.
    details->AddForm();
    details->btnDelete_MouseUp(0, 0);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(Count("Segments"), 1);

    SegmentDetails form(*page, 1.0f);
    form.LoadForm(*Loaded(1));
    form.show();
    // No answer has been queued in this test so far, and the question then counts as a No. The
    // window and the row both stay, and the same button is tried again below with a Yes.
    form.btnDelete_MouseUp(0, 0);  // No
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Delete Segment?");
    EXPECT_EQ(platform.questions.at(0).message,
              "Delete the permanent segment of the group named " + Loaded(1)->Grp + "?");
    EXPECT_EQ(Count("Segments", "Id = ?", {stored}), 1);
    EXPECT_TRUE(form.isVisible());
    platform.answers.push_back(Platform::Answer::Action);
    form.btnDelete_MouseUp(0, 0);
    EXPECT_EQ(platform.messages,
              QStringList{"Segment deleted but may be replaced with a temporary one."});
    EXPECT_EQ(Count("Segments", "Id = ?", {stored}), 0);
    // No Matches row exists in this test, so nothing temporary can take the place of the deleted
    // segment and the repainted map is empty.
    EXPECT_TRUE(page->MapSegments.isEmpty()) << "the map was repainted";
    EXPECT_FALSE(form.isVisible());
}

// Stored "Müller" segments on 1 and 2, a temporary one on 4, "Other" on 3.
class SegmentDetailsMarkTest : public SegmentDetailsTest {
  protected:
    void SetUp() override {
        SegmentDetailsTest::SetUp();
        App::db->Execute("INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Müller', '#0000FF')");
        first = AddStored(1, 5, 10, "P", "Müller");
        // Spelled with a small letter on purpose: the tests of Mark and UnMark depend on this row
        // belonging to the same group as the one on chromosome 1.
        second = AddStored(2, 5, 10, "M", "müller");
        AddStored(3, 5, 10, "P", "Other");
        AddTemporary(4, 20, 30, "Müller", "Al Müller");
        // Loaded after all rows are in place, so that the page holds the three stored segments and
        // the temporary one. The messages are cleared next because the tests compare the full
        // list.
        page->LoadSegmentMap();
        platform.messages.clear();
    }

    // Each stored row as "chr static confirmed colour".
    static QStringList Flags() {
        // A row without a colour ends in a blank, as in "3 1 0 " for the group that stays
        // untouched.
        QStringList rows;
        for (RowSet row = App::db->Query("SELECT * FROM Segments ORDER BY Chr");
             !row.AfterLastRow(); row.MoveToNextRow())
            rows.append(QString("%1 %2 %3 %4")
                            .arg(row.Integer("Chr"))
                            .arg(row.Integer("IsStatic"))
                            .arg(row.Integer("isConfirmed"))
                            .arg(row.Text("ColorMe")));
        return rows;
    }

    // Goes through the whole command from the segment on chromosome 1: types the group, ticks
    // Confirmed, picks kChosen and agrees. The segment is loaded first, since loading would
    // overwrite the typed group. The single Yes is enough, because a typed group is what Mark acts
    // on and not a text it would drop.
    void Mark(const QString& group) {
        details->LoadForm(*Loaded(1));
        details->GroupName->setEditText(group);
        details->Confirmed->setChecked(true);
        platform.colors = {kChosen};
        details->SegmentColor_MouseUp(0, 0);
        platform.answers = {Platform::Answer::Action};
        details->btnMark_MouseUp(0, 0);
    }

    qint64 first = -1, second = -1;
};

// "MÜLLER" has to reach both "Müller" and "müller". SQLite's built-in case folding covers ASCII
// letters only, so a plain comparison there would miss the Ü. The temporary segment on chromosome
// 4 belongs to the group too and becomes a stored row, while "Other" on chromosome 3 keeps its
// flags.
TEST_F(SegmentDetailsMarkTest, MarkStoresTheGroupWhateverItsLetterCase) {
    const qint64 groups = Count("GroupNames");
    Mark("MÜLLER");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message,
              "Mark all segments with group named MÜLLER as permanent?");
    EXPECT_EQ(platform.messages, QStringList{"Segments Marked Permanent"});
    EXPECT_EQ(Flags(), (QStringList{"1 1 1 #123456", "2 1 1 #123456", "3 1 0 ", "4 1 1 #123456"}));
    // Still four: the segment on chromosome 4 is now stored and does not appear a second time as a
    // temporary one.
    EXPECT_EQ(page->MapSegments.size(), 4);
    // The group's rows take the colour chosen; none is added.
    EXPECT_EQ(Count("GroupNames"), groups);
    EXPECT_EQ(GroupColor("Müller"), "#123456");
}

// The typed name is not trimmed, as the two blanks in the question show, and so it equals none of
// the stored names. The command still runs to its end and reports as usual, although no row has
// changed.
TEST_F(SegmentDetailsMarkTest, MarkWithATrailingBlankMatchesNothing) {
    const QStringList before = Flags();
    Mark("Müller ");
    EXPECT_EQ(platform.questions[0].message,
              "Mark all segments with group named Müller  as permanent?");
    EXPECT_EQ(platform.messages, QStringList{"Segments Marked Permanent"});
    EXPECT_EQ(Flags(), before);
}

TEST_F(SegmentDetailsMarkTest, AMarkFailingHalfwayKeepsNothingAndSaysSo) {
    const QStringList before = Flags();
    // Refuses the update of the row on chromosome 2 only, so other rows of the group can be
    // written before the failure. RAISE(ABORT) takes back just the failing statement; the
    // unchanged flags and group colour below prove that the earlier writes were undone too.
    App::db->Execute(QString("CREATE TRIGGER refuse BEFORE UPDATE ON Segments WHEN OLD.Id = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(second));
    Mark("Müller");
    EXPECT_EQ(Flags(), before);
    EXPECT_EQ(GroupColor("Müller"), "#0000FF");
    EXPECT_EQ(Globals::GroupColorForPainting("Müller", 0), QColor(0, 0, 255));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].contains("refused")) << platform.messages[0].toStdString();
}

TEST_F(SegmentDetailsMarkTest, UnMarkRemovesTheStoredRowsOfTheShownSegmentsGroup) {
    details->AddForm();
    details->btnUnMark_MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty()) << "Id -1 does nothing";
    EXPECT_TRUE(platform.messages.isEmpty());

    SegmentDetails form(*page, 1.0f);
    // This segment's group is spelled "müller", and the question repeats that spelling. The
    // removal goes by the group whatever its letter case, so the row of "Müller" on chromosome 1
    // goes too and one of the three rows remains.
    form.LoadForm(*Loaded(2));
    platform.answers = {Platform::Answer::Alternate};
    form.btnUnMark_MouseUp(0, 0);
    EXPECT_EQ(Count("Segments"), 3) << "No changes nothing";

    platform.answers = {Platform::Answer::Action};
    form.btnUnMark_MouseUp(0, 0);
    EXPECT_EQ(platform.questions.last().message,
              "Remove all permanent segments for the group named müller?");
    EXPECT_EQ(platform.messages, QStringList{"Permanent Segments Removed"});
    EXPECT_EQ(Read("SELECT SegmentName FROM Segments").toString(), "Other");
    EXPECT_EQ(Count("Segments"), 1);
    // The temporary segment comes back on the repainted map.
    EXPECT_TRUE(Loaded(4));
}

// The typed generation is cut to a whole number, so 3.9 gives the colour of 3. An empty or
// unreadable text counts as 0. Numbers outside the colour range, such as 99 and -3, give black.
TEST_F(SegmentDetailsTest, UntickingPermanentShowsTheGenerationsColour) {
    const struct {
        const char* generation;
        QColor color;
    } cases[] = {{"3", App::GetColor(3)},  {"3.9", App::GetColor(3)}, {"", App::GetColor(0)},
                 {"abc", App::GetColor(0)}, {"99", App::ColorBlack},   {"-3", App::ColorBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generation);
        SegmentDetails form(*page, 1.0f);
        MapSegment segment;
        segment.Chr = 1;
        form.LoadForm(segment);
        // Ticked before the colour is picked, because the colour button of a temporary segment is
        // disabled until then.
        form.Permanent->setChecked(true);
        platform.colors = {kChosen};
        form.SegmentColor_MouseUp(0, 0);
        form.Generation->setText(c.generation);
        form.Permanent->setChecked(true);
        EXPECT_EQ(form.ShownColor(), kChosen) << "ticking keeps the colour";
        // Going back to temporary drops the picked colour in favour of the generation's, and locks
        // the colour, notes, Confirmed and Save again.
        form.Permanent->setChecked(false);
        EXPECT_EQ(form.ShownColor(), c.color);
        EXPECT_EQ(form.ColorMe->FillColor(), c.color);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.SegmentColor, form.ResearchNotes, form.Confirmed, form.btnSave})
            EXPECT_FALSE(control->isEnabled());
    }
}

TEST_F(SegmentDetailsTest, ACancelledColourChoiceKeepsTheColourAndEnablesSave) {
    details->AddForm();
    platform.colors = {kChosen};
    details->SegmentColor_MouseUp(0, 0);
    // Disabled by hand to show that the colour button enables Save even when the dialog is
    // cancelled.
    details->btnSave->setEnabled(false);
    // With no colour queued, the next prompt behaves like a cancelled dialog.
    platform.colors.clear();
    details->SegmentColor_MouseUp(0, 0);
    EXPECT_EQ(details->ShownColor(), kChosen);
    EXPECT_EQ(details->ColorMe->FillColor(), kChosen);
    EXPECT_TRUE(details->btnSave->isEnabled());
    EXPECT_EQ(platform.colorPrompts, (QStringList{"Select a Color", "Select a Color"}));
}

TEST_F(SegmentDetailsTest, ATypedDoubleQuoteLeavesTheGroupField) {
    QLineEdit* field = details->GroupName->lineEdit();
    const auto release = [field](const QString& text) {
        // Text set by the program brings no key events, so the release is sent by hand. sendEvent
        // delivers it at once and does not take ownership, so the event can live on the stack and
        // the field can be read right after the call.
        QKeyEvent key(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &key);
    };
    details->GroupName->setEditText("\"Lee\"-Doe");
    release("a");
    EXPECT_EQ(details->GroupName->currentText(), "\"Lee\"-Doe");
    // The release of the quote key triggers the clean-up, and it removes every double quote in the
    // field, not just the last one typed. The release of "a" before it left both in place.
    release("\"");
    EXPECT_EQ(details->GroupName->currentText(), "Lee-Doe");
}

}  // namespace
