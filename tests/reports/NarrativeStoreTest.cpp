/*
 * Saves a QTextDocument as a row of WorkingDocuments or Narratives, inspects the row with SQL, and
 * loads it back to compare text, alignment letters and character styles. The tests share one
 * document: narrative writes into it, ann saves and loads it under profile 1 and number 6, and
 * reports use a group name as their key instead. They pin down how the two kinds differ, in what
 * counts as too empty to save and in what happens to stored text that is not RTF. The last test
 * makes the database refuse writes to see what a failure leaves behind.
 */
#include <gtest/gtest.h>

#include <QTextDocument>

#include "common/RecordFixture.h"
#include "reports/NarrativeDocument.h"
#include "reports/NarrativeStore.h"
#include "reports/Rtf.h"
#include "reports/RtfDocuments.h"

namespace {

using namespace RtfDocuments;
using Saved = NarrativeStore::Saved;

class NarrativeStoreTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        Prepare(document);
    }
    // Column and table names are joined into the SQL because a placeholder can stand for a value
    // but not for a name; the id is bound. NULL and empty text both come back equal to "", so a
    // check against "" does not tell them apart.
    static QString Column(const QString& column, qint64 id,
                          const QString& table = "WorkingDocuments") {
        return Read("SELECT " + column + " FROM " + table + " WHERE Id = ?", {id}).toString();
    }

    // Must stay above narrative, which takes a reference to it: members are initialised in the
    // order of their declaration.
    QTextDocument document;
    NarrativeDocument narrative{document};
    const NarrativeStore ann = NarrativeStore::WorkingDocument(1, 6);
};

TEST_F(NarrativeStoreTest, AWorkingDocumentIsSavedReloadedAndDeletedUnderItsProfileAndNumber) {
    EXPECT_FALSE(ann.Load(document));
    EXPECT_FALSE(ann.Exists());
    narrative.AddNarrativeTitle({"Ann Doe", "Working Document"});
    narrative.AlignIt("R", 2);
    EXPECT_EQ(ann.Save(document, "Ann Doe"), Saved::Stored);
    const qint64 id = Read("SELECT Id FROM WorkingDocuments").toLongLong();
    EXPECT_EQ(Column("ProfileId", id), "1");
    EXPECT_EQ(Column("Seq", id), "6");
    EXPECT_EQ(Column("ColumnAlignments", id), "C~R~R");
    EXPECT_TRUE(Rtf::IsRtf(Column("WorkingDocument", id)));

    narrative.Append("more");
    EXPECT_EQ(ann.Save(document, "Renamed"), Saved::Stored);
    EXPECT_EQ(Count("WorkingDocuments"), 1);
    EXPECT_EQ(Column("AncestorName", id), "Ann Doe");  // the first save's name stays

    QTextDocument loaded;
    // Styles are worked out against the document's default font, so both documents need the same
    // one before they are compared.
    Prepare(loaded);
    // One key differs from the stored one in the profile and the next in the number, so a match on
    // half of the key would show here.
    EXPECT_FALSE(NarrativeStore::WorkingDocument(2, 6).Load(loaded));
    EXPECT_FALSE(NarrativeStore::WorkingDocument(1, 7).Load(loaded));
    ASSERT_TRUE(ann.Load(loaded));
    EXPECT_EQ(Text(loaded), "Ann Doe\nWorking Document\n\nmore");
    // The two title lines are centred, the empty third paragraph is the one AlignIt("R", 2) set,
    // counting from 0, and the appended text is left.
    EXPECT_EQ(Letters(loaded), "CCRL");
    EXPECT_TRUE(Styles(loaded) == Styles(document));

    EXPECT_TRUE(ann.Delete());
    EXPECT_EQ(Count("WorkingDocuments"), 0);
    EXPECT_TRUE(ann.Delete());  // nothing stored: nothing to delete
}

TEST_F(NarrativeStoreTest, OnlyTheFirstRowOfAKeyIsUsedAndADocumentWithoutParagraphsIsSaved) {
    const qint64 first = Add("WorkingDocuments",
                             {{"ProfileId", 1}, {"Seq", 6}, {"WorkingDocument", "{\\rtf1 first}"}});
    const qint64 second = Add(
        "WorkingDocuments", {{"ProfileId", 1}, {"Seq", 6}, {"WorkingDocument", "{\\rtf1 second}"}});
    ASSERT_TRUE(ann.Load(document));
    EXPECT_EQ(Text(document), "first");
    // Leaves a document without text. A working document is still stored then, while a report is
    // refused below.
    document.clear();
    EXPECT_EQ(ann.Save(document), Saved::Stored);
    EXPECT_EQ(Column("ColumnAlignments", first), "");
    EXPECT_EQ(Column("WorkingDocument", second), "{\\rtf1 second}");
    // Removes the first of the two rows, so the second becomes the first of its key and is what
    // Exists and Load find next.
    EXPECT_TRUE(ann.Delete());
    EXPECT_TRUE(ann.Exists());
    ASSERT_TRUE(ann.Load(document));
    EXPECT_EQ(Text(document), "second");
}

TEST_F(NarrativeStoreTest, AReportIsFoundInAnyCaseAndRefusedWithoutParagraphs) {
    const NarrativeStore report = NarrativeStore::Report("doe-roe");
    EXPECT_EQ(report.Save(document), Saved::Refused);
    EXPECT_EQ(Count("Narratives"), 0);
    narrative.Append("Doe-Roe\n");
    EXPECT_EQ(report.Save(document), Saved::Stored);
    EXPECT_EQ(Read("SELECT GrpName FROM Narratives").toString(), "doe-roe");
    EXPECT_TRUE(NarrativeStore::Report("DOE-ROE").Exists());
    // The key differs from the stored doe-roe in case alone, and the count of 1 shows that the row
    // was updated and no second one added.
    EXPECT_EQ(NarrativeStore::Report("Doe-Roe").Save(document), Saved::Stored);
    EXPECT_EQ(Count("Narratives"), 1);
    EXPECT_FALSE(NarrativeStore::Report("doe-smith").Exists());
}

TEST_F(NarrativeStoreTest, AnOlderPlainReportIsRebuiltAndAnRtfReportWithoutARecordIsNot) {
    // The older form separates paragraphs with a carriage return and carries no RTF header.
    Add("Narratives",
        {{"GrpName", "Doe-Roe"},
         {"Narrative", "Doe-Roe\rJohn Doe and Ann Roe\rDNA Confirmation\r\rComments"}});
    const NarrativeStore report = NarrativeStore::Report("doe-roe");
    ASSERT_TRUE(report.Load(document));
    EXPECT_EQ(Text(document), "Doe-Roe\nJohn Doe and Ann Roe\nDNA Confirmation\n\nComments\n");
    // Three title lines are centred, the blank line is left, the Comments heading is centred, and
    // the empty paragraph added at the end is left.
    EXPECT_EQ(Letters(document), "CCCLCL");

    // With the record emptied, the alignments can come from the RTF alone: \qc centres the title
    // and the second \pard sets the body back to left.
    App::db->Execute("UPDATE Narratives SET Narrative = ?, ColumnAlignments = ''",
                     {"{\\rtf1\\pard\\qc Title\\par\\pard body}"});
    ASSERT_TRUE(report.Load(document));
    EXPECT_EQ(Text(document), "Title\nbody");
    EXPECT_EQ(Letters(document), "CL");

    // The rebuilding of plain text is for reports. Here Load returns true, yet the document, which
    // still held Title and body, ends up empty.
    Add("WorkingDocuments", {{"ProfileId", 1}, {"Seq", 6}, {"WorkingDocument", "plain text"}});
    EXPECT_TRUE(ann.Load(document));
    EXPECT_TRUE(document.isEmpty());
}

TEST_F(NarrativeStoreTest, AFailedSaveOrDeleteIsReportedAfterItsTransactionAndChangesNothing) {
    const qint64 id = Add("WorkingDocuments",
                          {{"ProfileId", 1}, {"Seq", 6}, {"WorkingDocument", "{\\rtf1 kept}"}});
    RefuseWrites("WorkingDocuments");
    narrative.Append("new text");
    EXPECT_EQ(ann.Save(document), Saved::Failed);
    EXPECT_FALSE(ann.Delete());
    EXPECT_EQ(Column("WorkingDocument", id), "{\\rtf1 kept}");
    // One message for the failed save and one for the failed delete.
    ASSERT_EQ(platform.messages.size(), 2);
    EXPECT_TRUE(
        platform.messages.at(0).startsWith("DocumentAncestor.btnSave_MouseUp Database Error: "));
    EXPECT_EQ(Text(document), "new text");
}

}  // namespace
