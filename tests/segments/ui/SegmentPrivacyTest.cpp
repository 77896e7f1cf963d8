/*
 * Checks that the privacy option hides the names of relatives and MRCAs wherever the segment map
 * and the segment browser show them, while the data underneath keep the real ones. The tests
 * gather shown texts, search them for any word of the stored names, and then compare the segments,
 * sort texts and database rows with the originals. Disguises are made anew by each load of the map
 * and stay the same within it, so texts may be compared just between places filled by one load.
 * Saving from the details window must write the stored names, never the disguises.
 */
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "SegmentMapFixture.h"
#include "segments/SegmentList.h"
#include "segments/ui/MatchGridFixture.h"
#include "segments/ui/SegmentDetails.h"
#include "support/TableRows.h"
#include "ui/CustomCheckBox.h"
#include "ui/ListBox.h"
#include "ui/PagePanel.h"

namespace {

// Group names are not private: the export must still show this one in clear.
const QString kGroup = "Maple-Oak";
const QString kPaternal = "Smithfield, Jonathan (3)";
const QString kMaternal = "Brownlee, Mariana (3)";
const QString kStoredPaternal = "Kitowner, Frederick (2)";
const QString kStoredMaternal = "Ancestorly, Hilda (2)";
// The words of the stored names of relatives and MRCAs below.
const QStringList kStoredWords = {"Annabel",   "Smithfield", "Bartholomew", "Jonesworth",
                                  "Jonathan",  "Brownlee",   "Mariana",     "Kitowner",
                                  "Frederick", "Ancestorly", "Hilda"};

// The stored words that the texts show, as whole words, letter case aside.
QStringList StoredWordsIn(const QStringList& texts) {
    // Joining with line breaks keeps the end of one text from merging with the start of the next,
    // which would hide a word from the whole-word search.
    const QString all = texts.join('\n');
    QStringList found;
    for (const QString& word : kStoredWords) {
        // The word boundaries keep a disguise from counting as a leak merely because a stored word
        // is part of a longer one.
        const QRegularExpression pattern("\\b" + QRegularExpression::escape(word) + "\\b",
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(all).hasMatch()) found.append(word);
    }
    return found;
}

// Flattens the shown cells row by row; the sort texts, which hold real names, are not among them.
QStringList Cells(const ListBox& list) {
    QStringList cells;
    for (int row = 0; row < list.RowCount(); ++row)
        for (int column = 0; column < list.ColumnCount(); ++column)
            cells.append(list.Cell(row, column));
    return cells;
}

// Two relatives whose DNA segments on chromosome 1 carry the same MRCAs, so
// that they make one temporary map segment that names both; a stored map
// segment with MRCAs on chromosome 2. The privacy option is on.
class SegmentMapPrivacyTest : public SegmentMapFixture {
  protected:
    void SetUp() override {
        SegmentMapFixture::SetUp();
        // The segments run from 10 to 20 and from 15 to 25. They overlap and share side, group and
        // MRCAs, which lets the load join them into one.
        for (const auto& [name, start] :
             {std::pair{"Annabel Smithfield", 10.0}, std::pair{"Bartholomew Jonesworth", 15.0}}) {
            // No Id is given here, because the base fixture has already used 1.
            const qint64 relative = App::db->InsertRow("Relatives", {"Relative_Name"}, {name});
            App::db->InsertRow(
                "Matches",
                {"ProfileId", "RelativeId", "Chr", "Start_Point", "End_Point", "Side", "Grp",
                 "Paternal_MRCA", "Maternal_MRCA"},
                {profile, relative, 1, start, start + 10, "P", kGroup, kPaternal, kMaternal});
        }
        stored = AddStored(2, 5, 30, "M", "Birch-Elm");
        App::db->Execute(
            "UPDATE Segments SET Paternal_Ancestor = ?, Maternal_Ancestor = ? WHERE Id = ?",
            {kStoredPaternal, kStoredMaternal, stored});
        // The option must be on before the load, since that is when the tooltips and list cells
        // get their texts.
        App::Options.Privatize = true;
        window->myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
        page->LoadSegmentMap();
    }

    // Returns the first tile, paternal before maternal, so it is clear which one is meant only
    // while a chromosome has a single segment. Null means that no tile was drawn; the strip itself
    // must exist.
    std::shared_ptr<SegmentControl> Tile(qint64 chr) const {
        const ChrSegmentContainer* strip = Strip(chr);
        for (const auto* tiles : {&strip->PaternalSegments, &strip->MaternalSegments})
            if (!tiles->isEmpty()) return tiles->first();
        return nullptr;
    }
    int ListRowOf(qint64 chr) const {
        // Column 2 holds the chromosome. The list's order is not assumed, hence the search; -1
        // means no row.
        for (int row = 0; row < page->SegmentList->RowCount(); ++row)
            if (page->SegmentList->Cell(row, 2) == QString::number(chr)) return row;
        return -1;
    }
    // The stored map segments as "paternal | maternal | description lines"; the
    // reload after a save adds the names of the relatives that a segment absorbs.
    static QStringList StoredRows() {
        QStringList rows;
        // Ordered by Id, the segment from SetUp is entry 0 and one that a test saves later is
        // entry 1.
        for (RowSet row = App::db->Query("SELECT * FROM Segments ORDER BY Id"); !row.AfterLastRow();
             row.MoveToNextRow())
            rows.append(row.Text("Paternal_Ancestor") + " | " + row.Text("Maternal_Ancestor") +
                        " | " + row.Text("Description").split('\n', Qt::SkipEmptyParts).join('/'));
        return rows;
    }

    qint64 stored = -1;
    QTemporaryDir folder;
};

TEST_F(SegmentMapPrivacyTest, TilesStatusLineListAndExportShowNoStoredName) {
    const auto temporary = Tile(1);
    const auto permanent = Tile(2);
    ASSERT_TRUE(temporary && permanent);
    // The segment itself must hold the real names; otherwise the search below would pass without
    // any disguise at work.
    ASSERT_EQ(temporary->mSegment->Notes, "Bartholomew Jonesworth\nAnnabel Smithfield");
    QStringList shown{temporary->toolTip, permanent->toolTip};
    for (const auto& tile : {temporary, permanent}) {
        // Entering a tile writes to the window's status line, another place where a name could
        // leak.
        tile->MouseEnter();
        shown.append(window->Status()->text());
    }
    ListBox& list = *page->SegmentList;
    ASSERT_EQ(list.RowCount(), 2);
    shown += Cells(list);
    const QString path = folder.filePath("map.csv");
    // This is the file name that the export receives when it asks where to save.
    platform.fileNames.push_back(path);
    list.SetListIndex(0);
    page->SegmentList_ContextualMenuAction("Export Displayed Data to .csv file");
    QFile exported(path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    shown.append(QString::fromUtf8(exported.readAll()));

    EXPECT_EQ(StoredWordsIn(shown), QStringList());
    EXPECT_EQ(temporary->toolTip.count('\n'), 1) << "one relative a line";
    // Column 11 shows the notes. It must equal the tooltip, so both places use the same disguise
    // for a relative.
    EXPECT_EQ(temporary->toolTip, list.Cell(ListRowOf(1), 11)) << "one disguise a load";
    EXPECT_TRUE(shown.last().contains(kGroup)) << "groups stay readable";
    EXPECT_EQ(permanent->toolTip, "stored Birch-Elm") << "a description is no name";
    // The list sorts by, and the details window reads, the stored names.
    const int row = ListRowOf(2);
    // Columns 5 and 6 hold the MRCAs. Their sort texts keep the real names, so the order of rows
    // does not depend on random-looking disguises.
    EXPECT_EQ(list.CellSortText(row, 5), kStoredPaternal);
    EXPECT_EQ(list.CellSortText(row, 6), kStoredMaternal);
    EXPECT_EQ(temporary->mSegment->PaternalMRCA, kPaternal);
}

TEST_F(SegmentMapPrivacyTest, DetailsShowTheDisguiseAndSaveTheStoredTexts) {
    // From the list, and from the tile, the temporary segment made permanent.
    const std::function<void(SegmentDetails&)> loaders[] = {
        [this](SegmentDetails& form) {
            page->SegmentList->SetListIndex(ListRowOf(1));
            form.LoadForm(qint64(ListRowOf(1)));
        },
        [this](SegmentDetails& form) { form.LoadForm(*Tile(1)->mSegment); },
    };
    const QString kNames = "Bartholomew Jonesworth/Annabel Smithfield";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Removes the row that the previous pass saved, so that the segment on chromosome 1 is
        // temporary again.
        App::db->Execute("DELETE FROM Segments WHERE Id <> ?", {stored});
        page->LoadSegmentMap();
        SegmentDetails form(*page, 1.0f);
        loaders[i](form);
        // An empty field would pass the search for stored words without proving anything.
        ASSERT_FALSE(form.MRCAs->text().isEmpty());
        EXPECT_EQ(StoredWordsIn({form.MRCAs->text(), form.ResearchNotes->toPlainText()}),
                  QStringList());
        EXPECT_EQ(form.ResearchNotes->toPlainText().isEmpty(), i == 1) << "a tile shows none";
        form.Permanent->setChecked(true);
        form.btnSave_MouseUp(0, 0);
        // value() gives an empty text for an index out of range, so a missing message fails the
        // comparison instead of crashing the test.
        EXPECT_EQ(platform.messages.value(platform.messages.size() - 1), "Segment Saved");
        // The map's load writes nothing, so the notes are what Details saved.
        EXPECT_EQ(StoredRows().value(1),
                  kPaternal + " | " + kMaternal + " | " + (i == 0 ? kNames : QString()));
    }
}

TEST_F(SegmentMapPrivacyTest, WithoutPrivacyTheListsNotesStayEditableAndAreSaved) {
    App::Options.Privatize = false;
    // The load in SetUp ran with privacy on, so the map must be loaded again for the real names to
    // appear.
    page->LoadSegmentMap();
    SegmentDetails form(*page, 1.0f);
    page->SegmentList->SetListIndex(ListRowOf(1));
    form.LoadForm(qint64(ListRowOf(1)));
    EXPECT_EQ(form.MRCAs->text(), kPaternal + " m. " + kMaternal);
    // With nothing disguised, the shown text is the stored text, so edits can be saved as typed.
    EXPECT_FALSE(form.ResearchNotes->isReadOnly());
    form.Permanent->setChecked(true);
    form.ResearchNotes->setPlainText("typed notes");
    form.btnSave_MouseUp(0, 0);
    EXPECT_TRUE(StoredRows().value(1).endsWith(" | typed notes"))
        << StoredRows().value(1).toStdString();
}

// A permanent segment that the relatives' segments widen: its description
// gains their names, one a line, and shows them disguised, also a name that it
// held in another letter case, as the same load shows each relative elsewhere;
// its other lines stay; the load writes nothing, and the stored description is
// what Details saves.
TEST_F(SegmentMapPrivacyTest, APermanentSegmentShowsTheNamesThatWidenedItDisguised) {
    // The stored range from 12 to 14 lies inside the first relative's 10 to 20, so the load widens
    // it.
    const qint64 widened = AddStored(1, 12, 14, "P", kGroup);
    App::db->Execute("UPDATE Segments SET Description = ? WHERE Id = ?",
                     {"Found at the reunion\nANNABEL SMITHFIELD", widened});
    const qint64 annabel =
        App::db->Query("SELECT Id FROM Relatives WHERE Relative_Name = 'Annabel Smithfield'")
            .Value(0)
            .toLongLong();
    // A segment of one relative alone on chromosome 3: its tooltip is exactly her disguise and
    // serves as the reference for the comparison below.
    App::db->InsertRow("Matches",
                       {"ProfileId", "RelativeId", "Chr", "Start_Point", "End_Point", "Side", "Grp",
                        "Paternal_MRCA"},
                       {profile, annabel, 3, 10.0, 20.0, "P", "Ash-Yew", kPaternal});
    page->LoadSegmentMap();
    // Just one name is added, in front. The other relative is already there in capitals and must
    // not be listed twice.
    const QString description = "Bartholomew Jonesworth\nFound at the reunion\nANNABEL SMITHFIELD";
    const auto Description = [widened] {
        return App::db->Query("SELECT Description FROM Segments WHERE Id = ?", {widened})
            .Value(0)
            .toString();
    };
    EXPECT_EQ(Description(), "Found at the reunion\nANNABEL SMITHFIELD") << "a load writes nothing";
    const auto tile = Tile(1);
    // The Id proves that the tile is the stored segment after widening and not a temporary one
    // beside it.
    ASSERT_TRUE(tile && tile->mSegment->Id == widened);
    const QStringList lines = tile->toolTip.split('\n');
    ASSERT_EQ(lines.size(), 3) << tile->toolTip.toStdString();
    EXPECT_EQ(StoredWordsIn(lines), QStringList());
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_EQ(lines[1], "Found at the reunion");
    EXPECT_EQ(lines[2], Tile(3)->toolTip) << "one disguise a load, letter case aside";
    EXPECT_EQ(page->SegmentList->Cell(ListRowOf(1), 11), tile->toolTip);
    EXPECT_EQ(tile->mSegment->Notes, description);

    const std::function<void(SegmentDetails&)> loaders[] = {
        [this](SegmentDetails& form) {
            page->SegmentList->SetListIndex(ListRowOf(1));
            form.LoadForm(qint64(ListRowOf(1)));
        },
        [this](SegmentDetails& form) { form.LoadForm(*Tile(1)->mSegment); },
    };
    // Each save reloads the map, and so shows new disguises.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SegmentDetails form(*page, 1.0f);
        loaders[i](form);
        // The tile is looked up again on each pass, because the save before it has replaced both
        // the tiles and their disguises.
        EXPECT_EQ(form.ResearchNotes->toPlainText(), Tile(1)->toolTip);
        // The notes show disguises here, so typing into them must not be possible.
        EXPECT_TRUE(form.ResearchNotes->isReadOnly());
        form.Confirmed->setChecked(true);
        form.btnSave_MouseUp(0, 0);
        EXPECT_EQ(platform.messages.value(platform.messages.size() - 1), "Segment Saved");
        // The first save writes the added name into the row. The second pass loads that row and
        // must neither add the name again nor store a disguise.
        EXPECT_EQ(Description(), description);
    }
}

using SegmentBrowserPrivacyTest = MatchGridFixture;

TEST_F(SegmentBrowserPrivacyTest, TheGroupHoverDisguisesTheMRCAsThatTheCellsKeep) {
    const qint64 relative = Relative("Annabel Smithfield");
    App::db->InsertRow("Matches",
                       {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point", "End_Point",
                        "cMs", "Paternal_MRCA", "Maternal_MRCA"},
                       {profile, relative, "M", kGroup, 1, 10.0, 20.0, 9.0, kPaternal, kMaternal});
    App::Options.Privatize = true;
    page->AddMatches();
    const ListBox& list = *page->MatchListBox;
    ASSERT_EQ(list.RowCount(), 1);
    const QString hover = page->MatchListBox_HoverText(0, kGroupColumn);
    EXPECT_EQ(StoredWordsIn({hover, list.Cell(0, 1)}), QStringList());
    // The general hint contains no name either, so it would pass the search above while saying
    // nothing about the MRCAs.
    EXPECT_NE(hover, "Right click for menu");
    EXPECT_TRUE(hover.contains(" and ")) << hover.toStdString();
    // The cells must go on holding the real names; the disguise is applied to the hover text
    // alone.
    EXPECT_EQ(list.Cell(0, kPaternalMRCAColumn), kPaternal);
    EXPECT_EQ(list.Cell(0, kMaternalMRCAColumn), kMaternal);
}

}  // namespace
