/*
 * Checks the application's menu bar: its fixed File and Edit menus, the Import Data menu that is
 * rebuilt from the database, and the commands behind the items. Most tests build a main window,
 * look up menus and items by name through the shared bar, and trigger them as a user would. The
 * import tests first fill the Providers and Templates tables and then call AddImportMenu, since
 * the menu shows what the tables held at that call. The last two tests use no window and pass
 * controls straight to EditCommands, with a scripted platform standing in for the clipboard.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app/App.h"
#include "support/AppFixture.h"
#include "ui/EditCommands.h"
#include "ui/ImportMenuItem.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/MainMenuBar.h"

namespace {

using EditCommands::Command;

// Lookup names for MainMenuBar::Item, not the captions that the user sees.
const QStringList kDatabaseItems = {"NewMenu",       "OpenMenu",        "BackupDatabase",
                                    "SaveAs",        "RestoreDatabase", "DecryptDatabase"};

// Turns a menu into a list that can be compared in one step, with separators written as "-". A
// separator's own text is dropped here, so a test that cares about it must look at the action
// itself.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions)
        captions << (action->isSeparator() ? "-" : action->text());
    return captions;
}

// Builds the window without installing it as the core's link. The window is created after the
// application state and destroyed before it, so it never outlives what it uses.
class MainMenuBarTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        window = std::make_unique<Main>();
    }
    void TearDown() override {
        window.reset();
        AppFixture::TearDown();
    }

    MainMenuBar& Bar() { return MainMenuBar::Instance(); }

    // Provider names, then templates as provider, data source and description.
    static void AddTemplates(const QStringList& providers, const QVector<QVariantList>& templates) {
        for (const QString& provider : providers)
            App::db->Execute("INSERT INTO Providers (ProviderName, NoDelete) VALUES (?, 1)",
                             {provider});
        // A row must hold three values, one for each placeholder, in the order of the columns. An
        // invalid QVariant is bound as NULL, which one of the tests uses for a missing
        // description.
        for (const QVariantList& row : templates)
            App::db->Execute(
                "INSERT INTO Templates (Provider, DataSource, Description) VALUES (?, ?, ?)", row);
    }

    std::unique_ptr<Main> window;
};

TEST_F(MainMenuBarTest, BuildsFileEditAndThePlaceholderImportMenu) {
    EXPECT_EQ(window->menuWidget(), &Bar());
    EXPECT_EQ(Captions(Bar().actions()), QStringList({"&File", "&Edit", "Import Data"}));
    EXPECT_EQ(Captions(Bar().Menu("FileMenu")->actions()),
              QStringList({"Save As", "New Database", "Open Database", "Backup Database",
                           "Restore Database", "-", "Export a Decrypted Database", "-", "&Quit"}));
    EXPECT_EQ(
        Captions(Bar().Menu("EditMenu")->actions()),
        QStringList({"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
    // Captions prints a separator as "-" whatever its text is, so the comparisons above could not
    // notice a separator that carries one.
    for (const char* menu : {"FileMenu", "EditMenu"}) {
        for (const QAction* action : Bar().Menu(menu)->actions()) {
            if (action->isSeparator()) {
                EXPECT_TRUE(action->text().isEmpty()) << menu;
            }
        }
    }
    EXPECT_TRUE(Bar().Item("UntitledSeparator0")->isSeparator());
    EXPECT_EQ(Bar().Item("FileQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(Bar().Item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(Bar().Item("EditUndo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Bar().Item("EditSelectAll")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_TRUE(Bar().Item("EditClear")->shortcut().isEmpty());
    EXPECT_TRUE(Bar().Item("SaveAs")->shortcut().isEmpty());
    QAction* placeholder = Bar().Item("TKSubMenu");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), "From Tesselkin");
    EXPECT_FALSE(placeholder->isEnabled());
}

TEST_F(MainMenuBarTest, RebuiltImportMenuStaysThirdAndLast) {
    // No database is open here, and the rebuild must cope with that. Repeating it shows whether an
    // old menu stays behind or the new one moves from its place.
    for (int i = 0; i < 3; ++i) window->AddImportMenu();
    ASSERT_EQ(Bar().actions().size(), 3);
    EXPECT_EQ(Captions(Bar().actions()), QStringList({"&File", "&Edit", "Import Data"}));
    EXPECT_EQ(Bar().Menu("FileMenu"), Bar().actions().at(0)->menu());
    EXPECT_EQ(Bar().Menu("Import Data"), Bar().actions().at(2)->menu());
    // Objects given to deleteLater live on until these events are delivered. Sending them first
    // makes sure that the lookups below see the state after the old menu is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Bar().Item("TKSubMenu"), nullptr);
    EXPECT_EQ(Bar().Menu("ImportMenu"), nullptr);
}

TEST_F(MainMenuBarTest, ImportMenuListsProvidersWithTheirTemplates) {
    OpenNewDatabase();
    // Sources and descriptions are out of alphabetical order and one provider is spelled in lower
    // case, so the result shows both the sorting and the matching without regard to case.
    const QVector<QVariantList> templates = {
        {"GedMatch", "Segments", "One-to-many"},
        {"gedmatch", "Ahnentafel", "Tree"},
        {"GedMatch", "Segments", "Matches"},
        {"FTDNA", "Relatives", "Family Finder"},
    };
    AddTemplates({"GedMatch", "FTDNA", "No Templates"}, templates);
    window->AddImportMenu();

    QMenu* menu = Bar().Menu("Import Data");
    ASSERT_NE(menu, nullptr);
    // The provider without templates is left out, the others are sorted by name, and a separator
    // follows each submenu. That is why the second submenu is at index 2.
    EXPECT_EQ(Captions(menu->actions()), QStringList({"From FTDNA", "-", "From GedMatch", "-"}));
    QMenu* gedMatch = menu->actions().at(2)->menu();
    ASSERT_NE(gedMatch, nullptr);
    // Sorted by data source and then by description: Ahnentafel gives Tree, then a separator, then
    // Segments gives Matches and One-to-many. Index 2 below is therefore Matches, the first entry
    // after the separator.
    EXPECT_EQ(Captions(gedMatch->actions()), QStringList({"Tree", "-", "Matches", "One-to-many"}));
    auto* item = qobject_cast<ImportMenuItem*>(gedMatch->actions().at(2));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Provider(), "GedMatch");

    window->AddImportMenu();
    EXPECT_EQ(Bar().actions().size(), 3);
}

TEST_F(MainMenuBarTest, WithoutActiveTemplatesTheImportMenuSaysWhereToActivateThem) {
    OpenNewDatabase();
    // A provider exists but has no templates, which must count the same as having nothing to
    // import.
    AddTemplates({"No Templates"}, {});
    window->AddImportMenu();
    QMenu* menu = Bar().Menu("Import Data");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Captions(menu->actions()), QStringList({Main::kNoTemplates}));
    EXPECT_FALSE(menu->actions().at(0)->isEnabled());
    EXPECT_TRUE(Main::kNoTemplates.contains("Options > Import Templates"));
}

TEST_F(MainMenuBarTest, BlankTemplatesAreDeletedAndDataSourcesGroupWhateverTheirCase) {
    OpenNewDatabase();
    // Four of the seven descriptions are blank: spaces, an empty string, NULL, and a tab with a
    // space. The other three must survive in the table as well as in the menu.
    const QVector<QVariantList> templates = {
        {"Blank Only", "FTDNA", "  "},
        {"FTDNA", "FTDNA", ""},
        {"FTDNA", "FTDNA", QVariant()},
        {"FTDNA", "FTDNA", "Family Finder "},
        {"FTDNA", "Geni", "Geni Matches"},  // between "FTDNA" and "ftdna" in binary order
        {"FTDNA", "ftdna", "Chromosome Browser"},
        {"FTDNA", "zeta", "\t "},  // the last row opens a group of its own
    };
    AddTemplates({"Blank Only", "FTDNA"}, templates);
    window->AddImportMenu();

    QMenu* menu = Bar().Menu("Import Data");
    ASSERT_NE(menu, nullptr);
    // A provider whose single template is blank keeps its submenu, which is then empty.
    EXPECT_EQ(Captions(menu->actions()), QStringList({"From Blank Only", "-", "From FTDNA", "-"}));
    ASSERT_NE(menu->actions().at(0)->menu(), nullptr);
    EXPECT_TRUE(menu->actions().at(0)->menu()->actions().isEmpty());
    QMenu* ftdna = menu->actions().at(2)->menu();
    ASSERT_NE(ftdna, nullptr);
    // The two spellings of the first source form one group, with the upper case rows first, so
    // Family Finder stands before Chromosome Browser. The separator at the end belongs to the last
    // source, whose one template was blank and added no item. The trailing space in "Family Finder
    // " stays, because blank means nothing but white space.
    EXPECT_EQ(Captions(ftdna->actions()),
              QStringList({"Family Finder ", "Chromosome Browser", "-", "Geni Matches", "-"}));
    // Reads the table back in the order of insertion, to show that the blank rows were deleted and
    // not merely left out of the menu.
    QStringList stored;
    for (RowSet rows = App::db->Query("SELECT Description FROM Templates ORDER BY Id");
         !rows.AfterLastRow(); rows.MoveToNextRow())
        stored << rows.Text("Description");
    EXPECT_EQ(stored, QStringList({"Family Finder ", "Geni Matches", "Chromosome Browser"}));
}

TEST_F(MainMenuBarTest, DatabaseItemsStayEnabledWhicheverWindowIsActive) {
    // The main window registers all six commands; a message box or another
    // window taking the focus greys none of them.
    QWidget other;
    // The cast gives both elements of the braced list the same pointer type, which the range-for
    // needs to deduce it.
    for (QWidget* active : {static_cast<QWidget*>(window.get()), &other}) {
        active->show();
        QApplication::setActiveWindow(active);
        QCoreApplication::processEvents();
        for (const QString& item : kDatabaseItems)
            EXPECT_TRUE(Bar().Item(item)->isEnabled()) << item.toStdString();
    }

    int chosen = 0;
    {
        // The owner lives in this block alone, while the counter outlives it, so the handler's
        // window can disappear before the item is triggered again.
        QWidget owner;
        // Replaces the handler that the main window registered for this item; the others keep
        // theirs, as the check on OpenMenu at the end confirms.
        Bar().SetHandler("NewMenu", &owner, [&chosen] { ++chosen; });
        Bar().Item("NewMenu")->trigger();
        EXPECT_EQ(chosen, 1);
    }
    // The handler's window is gone: the item is greyed and does nothing.
    EXPECT_FALSE(Bar().Item("NewMenu")->isEnabled());
    // QAction ignores trigger() while it is disabled, so the counter must stay at 1.
    Bar().Item("NewMenu")->trigger();
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(Bar().Item("OpenMenu")->isEnabled());
}

TEST_F(MainMenuBarTest, EditItemsActOnTheFocusedTextControl) {
    auto* line = new QLineEdit("Quackenbush", window->centralWidget());
    auto* button = new QPushButton("Go", window->centralWidget());
    window->show();
    QApplication::setActiveWindow(window.get());
    button->setFocus();
    QCoreApplication::processEvents();
    // A push button has no text to select, so with the focus there the item is disabled.
    EXPECT_FALSE(Bar().Item("EditSelectAll")->isEnabled());

    line->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), line);
    Bar().Item("EditSelectAll")->trigger();
    EXPECT_EQ(line->selectedText(), "Quackenbush");
    Bar().Item("EditCut")->trigger();
    // Cut writes to the platform's clipboard text, which the later Paste reads back, so the system
    // clipboard does not affect the test.
    EXPECT_EQ(platform.clipboardText, "Quackenbush");
    EXPECT_TRUE(line->text().isEmpty());
    Bar().Item("EditPaste")->trigger();
    EXPECT_EQ(line->text(), "Quackenbush");
}

TEST_F(MainMenuBarTest, EditItemsActOnAnOpenCellEditorAndLeaveItOpen) {
    auto* list = new ListBox(window->centralWidget());
    list->SetColumnCount(1);
    list->SetColumnEditable(0, true);
    list->AddRow({"Quack"});
    window->show();
    QApplication::setActiveWindow(window.get());
    list->EditCell(0, 0);
    auto* editor = qobject_cast<QLineEdit*>(list->OpenEditor());
    ASSERT_TRUE(editor);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    // Moves the cursor to the end and drops any selection, so that the paste appends: "Quack" and
    // "enbush" give "Quackenbush". Text still selected would be replaced instead.
    editor->end(false);
    platform.clipboardText = "enbush";
    // Chosen by its shortcut, as a menu command is.
    QShortcutEvent shortcut(Bar().Item("EditPaste")->shortcut(), 0);
    // Delivers the event straight to the action, which triggers it by the same route as a key
    // press, without depending on the window system.
    QApplication::sendEvent(Bar().Item("EditPaste"), &shortcut);
    EXPECT_EQ(list->OpenEditor(), editor);
    EXPECT_EQ(editor->text(), "Quackenbush");
    // The cell keeps its old text while the editor is open; the paste changed the editor and did
    // not commit it.
    EXPECT_EQ(list->Cell(0, 0), "Quack");
}

TEST_F(MainMenuBarTest, QuitClosesTheMainWindowThroughItsShutDown) {
    window->show();
    Bar().Item("FileQuit")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(App::isClosing);
}

TEST(EditCommandsTest, LineEditCommandsFollowItsState) {
    // There is no fixture here, so the test makes its own platform, and it must exist before the
    // first command looks at the clipboard.
    ScriptedPlatform platform;
    QLineEdit line("Zebediah");
    // Cut needs a selection and Paste needs text on the clipboard; neither is there yet. Select
    // All needs only some text.
    EXPECT_FALSE(EditCommands::CanApply(Command::Cut, &line));
    EXPECT_FALSE(EditCommands::CanApply(Command::Paste, &line));
    EXPECT_TRUE(EditCommands::CanApply(Command::SelectAll, &line));
    line.setSelection(0, 3);
    EXPECT_TRUE(EditCommands::CanApply(Command::Cut, &line));
    EditCommands::Apply(Command::Copy, &line);
    EXPECT_EQ(platform.clipboardText, "Zeb");
    // Copy left the three letters selected, so Clear removes those and leaves "ediah".
    EditCommands::Apply(Command::Clear, &line);
    EXPECT_EQ(line.text(), "ediah");
    EXPECT_TRUE(EditCommands::CanApply(Command::Undo, &line));
    EditCommands::Apply(Command::Undo, &line);
    EXPECT_EQ(line.text(), "Zebediah");

    line.setReadOnly(true);
    line.selectAll();
    // A read-only field refuses what would change it even with its text selected, but still allows
    // copying.
    EXPECT_FALSE(EditCommands::CanApply(Command::Cut, &line));
    EXPECT_FALSE(EditCommands::CanApply(Command::Paste, &line));
    EXPECT_TRUE(EditCommands::CanApply(Command::Copy, &line));
    line.setEchoMode(QLineEdit::Password);
    // The text is still selected, so it is the password mode alone that forbids copying the hidden
    // characters.
    EXPECT_FALSE(EditCommands::CanApply(Command::Copy, &line));
}

TEST(EditCommandsTest, PlainTextEditAndOtherControls) {
    ScriptedPlatform platform;
    platform.clipboardText = "line one\nline two";
    QPlainTextEdit edit;
    // An empty control has nothing to select, so the command is not offered.
    EXPECT_FALSE(EditCommands::CanApply(Command::SelectAll, &edit));
    EditCommands::Apply(Command::Paste, &edit);
    EXPECT_EQ(edit.toPlainText(), "line one\nline two");
    EditCommands::Apply(Command::SelectAll, &edit);
    // Emptied so that the text found after the cut must come from Cut and not from the earlier
    // paste.
    platform.clipboardText.clear();
    EditCommands::Apply(Command::Cut, &edit);
    EXPECT_EQ(platform.clipboardText, "line one\nline two");
    EXPECT_TRUE(edit.toPlainText().isEmpty());

    QPushButton button("Go");
    for (Command command : {Command::Undo, Command::Cut, Command::Copy, Command::Paste,
                            Command::Clear, Command::SelectAll})
        EXPECT_FALSE(EditCommands::CanApply(command, &button));
    // Null stands for no control having the focus, and must be answered with false rather than
    // followed.
    EXPECT_FALSE(EditCommands::CanApply(Command::Copy, nullptr));
}

}  // namespace
