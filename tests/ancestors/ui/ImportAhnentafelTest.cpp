/*
 * Tests the window that imports a pasted ahnentafel, a numbered list of ancestors, into a
 * profile's tree or a relative's. The tests of a whole import queue their work with WhenShown and
 * then call the page or tab method that opens the window; the work fills the box and presses a
 * button, and once the window has closed the stored tree is read back. Other tests build the
 * window directly and look at its fields or call LoadAhnentafel. The platform object supplies
 * answers and clipboard content and records the questions and messages.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>

#include "ancestors/TreeFixture.h"
#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/AncestorRefreshPage.h"
#include "ancestors/ui/ImportAhnentafel.h"
#include "relatives/ui/RelativePageFixture.h"

namespace {

using Answer = Platform::Answer;
using Window = ImportAhnentafel;

// Works in the import window once its opener shows it; nothing without one.
void WhenShown(std::function<void(Window&)> work) {
    // The opening call returns only after the window has closed, so the work is queued beforehand
    // and runs from the event loop inside that call. A test must therefore call WhenShown before
    // it opens the window.
    QTimer::singleShot(0, [work] {
        auto* window = qobject_cast<Window*>(App::AhnentafelWindow);
        if (!window) return;
        work(*window);
        // A paste with nothing to import leaves the window open, and the opener would go on
        // waiting for it. After a good import or Cancel there is nothing left to close.
        if (window->isVisible()) window->close();
    });
}

void Import(Window& window, const QString& text) {
    window.PasteData->setPlainText(text);
    window.btnImport_MouseUp(0, 0);
}

void ReleaseKey(QWidget* box, const QString& text) {
    // Only a release is sent, with key code 0 and the character as its text. The box inserts
    // characters on a press, so any change to its content comes from what the window does on the
    // release.
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &release);
}

class ImportAhnentafelProfileTest : public TreeFixture {
  protected:
    void Tree(std::initializer_list<qint64> numbers) {
        // The number goes into the names too, so a row that an import left alone can be told from
        // a new one: person 3 still reads "Old3, Given 3" afterwards.
        for (const qint64 number : numbers)
            AddPerson(number, "Old" + QString::number(number), "Old" + QString::number(number));
    }
    AncestorRefreshPage page;
};

TEST_F(ImportAhnentafelProfileTest, TheWindowOpensAtTheScaledSizeInItsMode) {
    struct Case {
        double ratio;
        QSize size;
    };
    // The unscaled size is 600 by 412. A ratio of 1.5 gives 900 by 618, while 0.17 is not applied
    // and leaves the unscaled size.
    for (const Case& c : {Case{1.5, {900, 618}}, Case{0.17, {600, 412}}, Case{1.0, {600, 412}}}) {
        const Window window(nullptr, Window::Target::ProfileTree, Window::PasteKind::Text, c.ratio);
        EXPECT_EQ(window.size(), c.size) << c.ratio;
    }
    const Window profile(nullptr, Window::Target::ProfileTree, Window::PasteKind::Text, 1);
    EXPECT_TRUE(profile.AncestorTab);
    EXPECT_TRUE(profile.SetRelativeLists->isHidden());
    EXPECT_FALSE(profile.SetRelativeLists->isChecked());
    EXPECT_EQ(profile.Label1->text(), "Paste Data from Web Browser into Box Below");
    const Window relative(nullptr, Window::Target::RelativeTree, Window::PasteKind::Text, 1);
    EXPECT_FALSE(relative.AncestorTab);
    EXPECT_FALSE(relative.SetRelativeLists->isHidden());
    EXPECT_TRUE(relative.SetRelativeLists->isChecked());
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(ImportAhnentafelProfileTest, ATypedQuoteRemovesEveryQuoteAndPastingKeepsThem) {
    Window window(nullptr, Window::Target::ProfileTree, Window::PasteKind::Text, 1);
    platform.clipboardText = "1 Jo \"Bo\" Doe";
    window.btnPaste_MouseUp(0, 0);
    ReleaseKey(window.PasteData, "a");
    EXPECT_EQ(window.PasteData->toPlainText(), "1 Jo \"Bo\" Doe");
    // The release of a quote strips the pasted quotes as well, though the release of another key
    // just before left them alone.
    ReleaseKey(window.PasteData, "\"");
    EXPECT_EQ(window.PasteData->toPlainText(), "1 Jo Bo Doe");
}

TEST_F(ImportAhnentafelProfileTest, ATreePageOnTheClipboardFillsTheBoxOnlyInRelativeMode) {
    const auto item = [](const QString& title, const QString& content = "x") {
        return "<li title=\"" + title + "\" style=\"a\">" + content + "</li>";
    };
    // Eight items describe one person. The titles give the names, year and place, and the item
    // titled # holds the ahnentafel number, here 4, in its content.
    const QString person = item("ann") + item("ray") + item("1850") + item("York") + item("") +
                           item("") + item("#", "4") + item("");
    platform.clipboardHtml = "<ul>" + person + "</ul>";
    const Window page(nullptr, Window::Target::RelativeTree, Window::PasteKind::TreePage, 1);
    EXPECT_EQ(platform.messages, QStringList({"Copy One2Tree page then click Okay"}));
    EXPECT_EQ(page.PasteData->toPlainText(), "4.  Ann Ray born:  York,  1850 died:  ,  ");

    // Either condition alone is not enough: a text paste for a relative and a tree page for a
    // profile both skip the clipboard, so the message count stays at 1.
    const Window text(nullptr, Window::Target::RelativeTree, Window::PasteKind::Text, 1);
    const Window profile(nullptr, Window::Target::ProfileTree, Window::PasteKind::TreePage, 1);
    EXPECT_TRUE(text.PasteData->toPlainText().isEmpty());
    EXPECT_TRUE(profile.PasteData->toPlainText().isEmpty());
    EXPECT_EQ(platform.messages.size(), 1);

    // A ninth item after the eight of one person makes the page unreadable, and then not even the
    // complete person reaches the box.
    platform.clipboardHtml = "<ul>" + person + item("stray") + "</ul>";
    const Window broken(nullptr, Window::Target::RelativeTree, Window::PasteKind::TreePage, 1);
    EXPECT_EQ(platform.messages.last(), "TSK cannot process pasted data");
    EXPECT_TRUE(broken.PasteData->toPlainText().isEmpty());

    // With no HTML on the clipboard the prompt still appears, but no error follows it.
    platform.clipboardHtml.clear();
    platform.messages.clear();
    const Window none(nullptr, Window::Target::RelativeTree, Window::PasteKind::TreePage, 1);
    EXPECT_EQ(platform.messages, QStringList({"Copy One2Tree page then click Okay"}));
}

TEST_F(ImportAhnentafelProfileTest, NoOrCancelOrANothingPasteKeepsTheProfileTree) {
    Tree({1, 2, 3});
    bool opened = false;
    WhenShown([&](Window&) { opened = true; });
    page.ImportAncestorAhnentafel(1);
    // Lets the queued work run while no window exists. Without this, opened would be false
    // whatever happened, and the work would stay pending until a later window.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened) << "No opens no window";
    EXPECT_EQ(platform.questions.last().message,
              "Do you want to import an ahnentafel for Profile 1?");
    EXPECT_EQ(platform.questions.last().explanation,
              "If yes, it will replace all of their current ancestors.");

    for (const qint64 seq : {1, 2}) {
        // The second paste has no usable line: one lacks a number, and 0 and 32768 are both
        // refused as numbers.
        for (const QString paste : {"", "no number\n0. Zero\n32768 Too High"}) {
            platform.answers = {Answer::Action};
            bool stayedOpen = false;
            WhenShown([&](Window& window) {
                Import(window, paste);
                stayedOpen = window.isVisible();
            });
            page.ImportAncestorAhnentafel(seq);
            EXPECT_TRUE(stayedOpen) << seq;
            EXPECT_EQ(platform.messages.last(),
                      "No ahnentafel lines were found in the pasted data.");
            EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3})) << seq;
        }
        platform.answers = {Answer::Action};
        WhenShown([](Window& window) { window.btnCancel_MouseUp(0, 0); });
        page.ImportAncestorAhnentafel(seq);
        EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3})) << "Cancel after Yes";
    }
    // Person 1 is asked about as the profile itself, person 2 by the name in the tree.
    EXPECT_EQ(platform.questions.last().message,
              "Do you want to import an ahnentafel for Old2, Given 2?");
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_EQ(App::AhnentafelWindow, nullptr);
}

TEST_F(ImportAhnentafelProfileTest, AnImportReplacesTheAncestryAndRefreshesWhatFollowsTheTree) {
    Tree({1, 2, 3, 4, 5, 8, 9});
    QString title;
    platform.answers = {Answer::Action};
    WhenShown([&](Window& window) {
        title = window.windowTitle();
        Import(window, "1. Bob Gray born: 1820 York\n2. Tom Gray\n3. Ann Lee\n8. Cut Off");
    });
    page.ImportAncestorAhnentafel(2);
    EXPECT_EQ(title, "Add Ahnentafel");
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3, 4, 5}));
    EXPECT_EQ(Column("Name", 2), "Gray, Bob ");
    EXPECT_EQ(Column("Name", 3), "Old3, Given 3") << "outside the ancestry of 2";
    EXPECT_EQ(Column("GrpName", 2), "Old1-Lee")
        << "the group names follow the new parents (the male line keeps 1's standard surname)";
    EXPECT_EQ(page.calls, QStringList({"LoadAncestors", "UpdateDropDownList",
                                       "UpdateNewProfileSurnames", "LoadAncestors"}));
    EXPECT_EQ(App::AhnentafelWindow, nullptr);
}

class ImportAhnentafelRelativeTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        // The base class has to run first, since it provides the page whose tab is used here.
        RelativePageFixture::SetUp();
        tab = page->AhnentafelPage;
        relative = ShowLinkedRelative("Ann Smith");
    }
    void Tree(std::initializer_list<qint64> numbers) {
        // Rows are added to those already stored, and the list is loaded once after them because
        // the import starts from the row selected in it.
        for (const qint64 number : numbers)
            Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", number}, {"Name", "Old"}});
        tab->LoadListBox();
    }
    QStringList Stored() const {
        QStringList numbers;
        // Reads the table and not the list, so neither sorting nor a stale list can hide a row. A
        // number stored twice would appear twice.
        RowSet rows = App::db->Query(
            "SELECT Sequence FROM Ahnentafel WHERE RelativeId = ? ORDER BY Sequence", {relative});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) numbers.append(rows.Text("Sequence"));
        return numbers;
    }
    AhnentafelContainer* tab = nullptr;
    qint64 relative = -1;
};

TEST_F(ImportAhnentafelRelativeTest, TheTabsImportReplacesTheTreeAndRebuildsTheListsWhenTicked) {
    Tree({1, 2, 3, 4});
    tab->RelativeListBox->SetListIndex(0);
    platform.answers = {Answer::Action};
    WhenShown([](Window& window) {
        // These lines end in a carriage return and a line feed, as text copied on Windows does.
        Import(window, "1. Ann Smith born: 1900 Leeds\r\n2. Bob Smith born: 1870 Hull\r\n");
    });
    tab->ImportAhnentafel("Zovararu Vevir");
    EXPECT_EQ(Stored(), QStringList({"1", "2"}));
    EXPECT_EQ(Column(tab->RelativeListBox, AhnentafelContainer::kName),
              QStringList({"Ann Smith", "Bob Smith"}));
    EXPECT_EQ(StoredText(relative, "Ancestor_List"), "Smith, Ann  b. 1900;Smith, Bob  b. 1870");
    EXPECT_EQ(App::AhnentafelWindow, nullptr);

    // Persons 4 and 5 join 1 and 2 as the parents of 2. Importing at person 2 turns the pasted 1
    // and 2 into 2 and 4, so the old 5 disappears and 1 stays.
    Tree({4, 5});
    tab->RelativeListBox->SetListIndex(1);  // person 2
    platform.answers = {Answer::Action};
    WhenShown([](Window& window) {
        window.SetRelativeLists->setChecked(false);
        Import(window, "1. Carl Smith\n2. Dan Smith\n");
    });
    tab->ImportAhnentafel("Zovararu Vevir");
    EXPECT_EQ(Stored(), QStringList({"1", "2", "4"}));
    EXPECT_EQ(StoredText(relative, "Ancestor_List"), "Smith, Ann  b. 1900;Smith, Bob  b. 1870")
        << "the lists are rebuilt only when the box is ticked";
}

TEST_F(ImportAhnentafelRelativeTest, NothingToImportOrNoRelativeChangesNoTree) {
    Tree({1, 2, 3});
    for (const int row : {0, 1}) {
        tab->RelativeListBox->SetListIndex(row);
        platform.answers = {Answer::Action};
        bool stayedOpen = false;
        WhenShown([&](Window& window) {
            Import(window, "  \n#1 none");
            stayedOpen = window.isVisible();
        });
        tab->ImportAhnentafel("Zovararu Vevir");
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(Stored(), QStringList({"1", "2", "3"})) << row;
    }
    EXPECT_EQ(platform.messages.last(), "No ahnentafel lines were found in the pasted data.");

    // Built without the tab, the window has no relative yet, which counts as a failure even though
    // the pasted line is good.
    Window window(nullptr, Window::Target::RelativeTree, Window::PasteKind::Text, 1);
    window.StartingSeq = 1;
    window.PasteData->setPlainText("1 Someone");
    EXPECT_EQ(window.LoadAhnentafel(), Window::Outcome::Failed) << "no relative";
    window.RelativeId = relative;
    // A starting number of 0 is no position in a tree, so the same good line now gives nothing to
    // import.
    window.StartingSeq = 0;
    EXPECT_EQ(window.LoadAhnentafel(), Window::Outcome::NothingToImport);
    EXPECT_EQ(Stored(), QStringList({"1", "2", "3"}));

    // A line whose year and place lack "born:" is refused before anything is stored.
    window.StartingSeq = 1;
    window.PasteData->setPlainText(
        "1 Inga Carlsson born: 1950 Stockholm\n2 Per Carlsson 1920 Stockholm, Sweden\n3 Eva");
    EXPECT_EQ(window.LoadAhnentafel(), Window::Outcome::NothingToImport);
    EXPECT_EQ(Stored(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(platform.messages.last(),
              "The pasted ahnentafel was not imported: this line does not have the form of an "
              "ahnentafel line:\n2 Per Carlsson 1920 Stockholm, Sweden");
    EXPECT_TRUE(platform.explanations.last().contains(
        "3. Mary Ann Jones born: 1852 Boston died: 1920 Boston"));
}

}  // namespace
