/*
 * Opens the program's views one at a time for tests, and searches the sources for the window
 * classes that exist. Each View joins a name and a window class to a function that brings the main
 * window to the wanted state; it returns null for a view inside the main window, or a separate
 * window that the caller then owns. The openers build on each other: page first, then row or
 * relative, then tab, command or window, because the later steps work on what the earlier ones
 * selected. All() joins the two lists once, and a position in it is the test parameter. The two
 * class lists are returned sorted and without duplicates, so they can be compared directly.
 */
#include "ui/ProgramViews.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/GroupCompareContainer.h"
#include "ancestors/ProfileTree.h"
#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/ImportAhnentafel.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeChart.h"
#include "app/App.h"
#include "common/Names.h"
#include "import/TemplateRows.h"
#include "import/gedcom/ui/NewGedcomImport.h"
#include "import/gedcom/ui/UpdateSurnames.h"
#include "import/ui/CopyPaste.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/EditTemplate.h"
#include "import/ui/ImportSummary.h"
#include "maintenance/ui/NotesReplace.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ResearchProfile.h"
#include "relatives/ui/AdvanceSearch.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "reports/ui/ConfirmAncestors.h"
#include "reports/ui/DocumentAncestor.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentDetails.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"
#include "ui/ListCells.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace ProgramViews {
namespace {

using Opened = std::unique_ptr<QWidget>;

// Running the queued events here lets the page finish work it has posted before a caller reads its
// lists or presses its buttons.
void ShowPage(Main& window, int page) {
    window.myPagePanel()->SetSelectedPanelIndex(page);
    QApplication::processEvents();
}

// Without a current profile the id is -1, so callers can bind it in a query or pass it on with no
// branch of their own.
qint64 CurrentProfile(const Main& window) { return window.CurrentProfileId().value_or(-1); }

// Reads the first column of the first row only. No row and a null value both give nullopt, and the
// row test has to come first because an empty result has no value to look at.
std::optional<qint64> ReadId(const QString& sql, const QVariantList& values) {
    const RowSet rows = App::db->Query(sql, values);
    if (rows.AfterLastRow() || rows.Value(0).isNull()) return std::nullopt;
    return rows.Value(0).toLongLong();
}

// The relative a user opens first: the current profile's closest match.
std::optional<qint64> ClosestRelative(const Main& window) {
    // Relatives with equal DNA_Shared are ordered by RelativeId, so every run opens the same one.
    return ReadId(
        "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = ? "
        "ORDER BY DNA_Shared DESC, RelativeId LIMIT 1",
        {CurrentProfile(window)});
}

// A profile without relatives is no error: the page is returned as it was shown, with no record
// loaded. Callers therefore cannot count on a loaded relative.
RelativeContainer& OpenRelative(Main& window) {
    ShowPage(window, Main::kRelativeDetailPage);
    RelativeContainer& page = *window.RelativePage();
    if (const std::optional<qint64> id = ClosestRelative(window)) page.LoadRelativeRecord(*id, -1);
    QApplication::processEvents();
    return page;
}

// Loads the relative before it calls the tab button's own handler, so the tab opens on that
// relative's data. The parentheses around page.*tab are needed, since a call binds tighter than
// the .* operator.
RelativeContainer& OpenRelativeTab(Main& window, void (RelativeContainer::*tab)(int, int)) {
    RelativeContainer& page = OpenRelative(window);
    (page.*tab)(0, 0);
    QApplication::processEvents();
    return page;
}

// An empty list is left untouched, so index 0 is never set without a row behind it.
void SelectFirstRow(ListBox& list) {
    if (list.RowCount() > 0) list.SetListIndex(0);
}

// The Ancestors page with a row of the profile's tree selected: the first
// one that has a group name (its parents can be confirmed), else the first.
AncestorContainer& OpenAncestors(Main& window, int* selected = nullptr) {
    ShowPage(window, Main::kAncestorsPage);
    AncestorContainer& page = *window.AncestorPage();
    ListBox& list = *page.AncestorList;
    // The fallback is set before the search: row 0, or -1 for an empty list. With group names "",
    // "", "Smith" the loop ends at row 2; if all are blank, row 0 stays.
    int row = list.RowCount() > 0 ? 0 : -1;
    for (int each = 0; each < list.RowCount(); ++each) {
        if (list.Cell(each, TreeListRow::GroupName).isEmpty()) continue;
        row = each;
        break;
    }
    list.SetListIndex(row);
    // Callers that need the row get it here, -1 included, and must test it before they read a cell
    // or tag.
    if (selected) *selected = row;
    return page;
}

// With no row the number is 1, the root of the tree, so a window can still open on an empty tree.
// Reading through double also accepts text such as "12.0", which toLongLong would turn into 0;
// whole numbers stay exact up to 2^53.
qint64 Number(const ListBox& list, int row) {
    return row < 0 ? 1 : qint64(list.Cell(row, TreeListRow::Number).toDouble());
}

// The page is shown before its button handler runs, the same order as a user's click on a
// sub-page.
void ShowOptions(Main& window, void (OptionsContainer::*subPage)(int, int)) {
    ShowPage(window, Main::kOptionsPage);
    (window.OptionsPage()->*subPage)(0, 0);
    QApplication::processEvents();
}

RelativeListContainer& OpenRelativeList(Main& window) {
    ShowPage(window, Main::kRelativeListPage);
    RelativeListContainer& list = *window.DetailedList();
    SelectFirstRow(*list.RelativeListBox);
    return list;
}

// The relative list with relatives listed and the first one selected, as a
// user has it to choose a command of its context menu.
RelativeListContainer& OpenListedRelatives(Main& window) {
    RelativeListContainer& list = OpenRelativeList(window);
    // A row may be added only now, after OpenRelativeList has tried to select one. The selection
    // is therefore made again, or a list that was empty would have none when the command runs.
    ListCells::MakeRowIfEmpty(*list.RelativeListBox);
    SelectFirstRow(*list.RelativeListBox);
    return list;
}

// A family file of the current profile's stored tree, as the user's genealogy
// program would write it.
QByteArray GedcomOfProfileTree(qint64 profileId) {
    // An empty tree gives a file of header and trailer only, which is still a complete GEDCOM
    // frame.
    QByteArray file = "0 HEAD\n1 CHAR UTF-8\n";
    RowSet persons = App::db->Query(
        "SELECT Seq, Name FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Seq", {profileId});
    for (persons.MoveToFirstRow(); !persons.AfterLastRow(); persons.MoveToNextRow()) {
        const QString name = persons.Text("Name").trimmed();
        // The last space divides the name: "Ann Mary Smith" becomes "Ann Mary /Smith/", and a
        // single word such as "Ann" becomes "Ann //", with an empty surname.
        const qsizetype space = name.lastIndexOf(' ');
        const QString given = space < 0 ? name : name.left(space);
        const QString surname = space < 0 ? QString() : name.mid(space + 1);
        // Seq makes the record id, so person 3 is @I3@. The two names go in through one arg call,
        // which replaces both markers in a single pass; a name that itself contains "%3" is then
        // left as it is. No family records are written, so the file links no person to another.
        file += QString("0 @I%1@ INDI\n1 NAME %2 /%3/\n1 BIRT\n2 DATE 1850\n")
                    .arg(persons.Integer("Seq"))
                    .arg(given, surname)
                    .toUtf8();
    }
    return file + "0 TRLR\n";
}

// Takes over a newly made window and shows it. Deletion on close is switched off before the window
// can receive an event, otherwise closing it would free an object that the returned pointer frees
// again. A window with a parent must also be released before that parent, which deletes its
// children.
Opened Window(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QApplication::processEvents();
    return Opened(window);
}

QVector<View> MainWindowViews() {
    QVector<View> views;
    const std::pair<const char*, int> pages[] = {
        {"help page", Main::kHelpPage},
        {"profiles page", Main::kProfilesPage},
        {"chromosome browser", Main::kChromosomesPage},
        {"ancestors page", Main::kAncestorsPage},
        {"segment map page", Main::kSegmentMapPage},
        {"options page", Main::kOptionsPage},
    };
    // The index is captured by value because the function stays in All() long after this array is
    // gone.
    for (const auto& [name, index] : pages)
        views.append({name, {}, [index](Main& window, ScriptedPlatform&) {
                          ShowPage(window, index);
                          return Opened();
                      }});
    // Not in the table above, because this view needs a selected row besides the page.
    views.append({"relative list page", {}, [](Main& window, ScriptedPlatform&) {
                      OpenRelativeList(window);
                      return Opened();
                  }});
    views.append({"relative page", {}, [](Main& window, ScriptedPlatform&) {
                      OpenRelative(window);
                      return Opened();
                  }});

    // Each entry names the handler of a tab's button, so a new tab needs one line here and no
    // function of its own.
    const std::pair<const char*, void (RelativeContainer::*)(int, int)> tabs[] = {
        {"relative page: about tab", &RelativeContainer::btnAbout_MouseUp},
        {"relative page: family comparison tab", &RelativeContainer::btnCompare_MouseUp},
        {"relative page: DNA comparison tab", &RelativeContainer::btnDNACompare_MouseUp},
        {"relative page: merge tab", &RelativeContainer::btnMergePage_MouseUp},
        {"relative page: tree tab", &RelativeContainer::btnAhnentafel_MouseUp},
    };
    for (const auto& [name, tab] : tabs)
        views.append({name, {}, [tab](Main& window, ScriptedPlatform&) {
                          OpenRelativeTab(window, tab);
                          return Opened();
                      }});

    const std::pair<const char*, void (OptionsContainer::*)(int, int)> subPages[] = {
        {"options page: templates", &OptionsContainer::btnImportTemplateTab_MouseUp},
        {"options page: settings", &OptionsContainer::btnAppOptionsTab_MouseUp},
        {"options page: routines", &OptionsContainer::btnDBCleanupTab_MouseUp},
        {"options page: tables", &OptionsContainer::btnTableTab_MouseUp},
    };
    for (const auto& [name, subPage] : subPages)
        views.append({name, {}, [subPage](Main& window, ScriptedPlatform&) {
                          ShowOptions(window, subPage);
                          return Opened();
                      }});

    // The relative list's analysis panels, as its context menu opens them.
    for (const char* command : {"Show Common Ahnentafel Groups", "Show Profile Ahnentafel Groups",
                                "Show Common Ahnentafel Surnames"})
        views.append(
            {QString("relative list: ") + command, {}, [command](Main& window, ScriptedPlatform&) {
                 // The command is a string literal, so the captured pointer stays valid for the
                 // whole run. The same text serves as view name and as menu action, so it has to
                 // match what the handler compares with.
                 RelativeListContainer& list = OpenListedRelatives(window);
                 list.RelativeListBox_ContextualMenuAction(command);
                 QApplication::processEvents();
                 return Opened();
             }});
    views.append({"relative list: group comparison", {}, [](Main& window, ScriptedPlatform&) {
                      RelativeListContainer& list = OpenListedRelatives(window);
                      list.RelativeListBox_ContextualMenuAction("Show Common Ahnentafel Groups");
                      // The panel is fetched after the command that opens it. Its first group is
                      // then selected, because the double-click handler takes no row argument.
                      GroupAnalysisContainer& groups = *list.GroupAnalysis;
                      SelectFirstRow(*groups.GroupList);
                      groups.GroupList_DoubleClick();
                      QApplication::processEvents();
                      return Opened();
                  }});
    return views;
}

// The second field is the class name as the source scan finds it. Two entries may share a class,
// such as the two pedigree charts, since one window can open on different data.
QVector<View> SecondaryWindows() {
    return {
        {"segment details", "SegmentDetails",
         [](Main& window, ScriptedPlatform&) {
             ShowPage(window, Main::kSegmentMapPage);
             SegmentContainer& page = *window.SegmentPage();
             auto* details = new SegmentDetails(page, float(window.ResizeRatio), &window);
             // With a stored segment, the first is selected before the form loads. An empty list
             // opens the form for a new entry instead, so the view works on an empty database too.
             if (page.SegmentList->RowCount() > 0) {
                 page.SegmentList->SetListIndex(0);
                 details->LoadForm(qint64(0));
             } else {
                 details->AddForm();
             }
             return Window(details);
         }},
        {"ICW entry", "NewRelativeAdd",
         [](Main& window, ScriptedPlatform&) {
             // The argument opens the relative page before the window is built on it. The window
             // keeps to that page, so the page has to outlive it.
             auto* entry = new NewRelativeAdd(OpenRelative(window), &window);
             entry->ShowPageRelative();
             return Window(entry);
         }},
        {"confirmation report", "ConfirmAncestors",
         [](Main& window, ScriptedPlatform&) {
             int row = -1;
             AncestorContainer& page = OpenAncestors(window, &row);
             auto* report = new ConfirmAncestors(&window, window.ResizeRatio);
             report->AncestorPage = &page;
             // The global only points to the report; the pointer returned below owns it. The page
             // is set before AddGroups, which starts from the selected row's number, or from 1 if
             // the tree is empty.
             App::ConfirmAncestorsWindow = report;
             report->AddGroups(Number(*page.AncestorList, row));
             return Window(report);
         }},
        {"working document", "DocumentAncestor",
         [](Main& window, ScriptedPlatform&) {
             int row = -1;
             AncestorContainer& page = OpenAncestors(window, &row);
             auto* document = new DocumentAncestor(&window, window.ResizeRatio);
             document->AncestorPage = &page;
             document->Seq = Number(*page.AncestorList, row);
             // Only a real row has a tag, which holds the person's Id in ProfileAhnentafel.
             // Without one the document keeps number 1 and gets neither id nor name.
             if (row >= 0) {
                 document->AncestorId = page.AncestorList->RowTag(row).toLongLong();
                 const RowSet stored = App::db->Query(
                     "SELECT Name FROM ProfileAhnentafel WHERE Id = ?", {document->AncestorId});
                 if (!stored.AfterLastRow())
                     document->SetAncestorName(Globals::ReformatName(stored.Text("Name")));
             }
             // Comes after number, id and name are set, so that the narrative is loaded for the
             // chosen person.
             document->LoadNarrative();
             return Window(document);
         }},
        {"pedigree chart of the profile's tree", "PedigreeChart",
         [](Main& window, ScriptedPlatform&) {
             AncestorContainer& page = OpenAncestors(window);
             auto* chart = new PedigreeChart(&window, window.ResizeRatio);
             // The chart is given its tree before it is asked to lay out persons. It starts at
             // number 1, the root, whatever row the page has selected.
             chart->ThePedigree->SetProfileTree(page.AncestorList, CurrentProfile(window));
             chart->ThePedigree->AddAncestorSeqNums(1);
             return Window(chart);
         }},
        {"pedigree chart of a relative's tree", "PedigreeChart",
         [](Main& window, ScriptedPlatform&) {
             RelativeContainer& page =
                 OpenRelativeTab(window, &RelativeContainer::btnAhnentafel_MouseUp);
             AhnentafelContainer& tree = *page.AhnentafelPage;
             auto* chart = new PedigreeChart(&window, window.ResizeRatio);
             // The callback refers to the tree page by reference and lets the chart have that list
             // loaded again. The page belongs to the main window, so the chart must be gone before
             // the main window is.
             chart->ThePedigree->SetRelativeTree(tree.RelativeListBox, page.RelativeId,
                                                 [&tree] { tree.LoadListBox(); });
             chart->ThePedigree->AddSeqNums(1);
             return Window(chart);
         }},
        {"template editor", "EditTemplate",
         [](Main& window, ScriptedPlatform&) {
             ShowOptions(window, &OptionsContainer::btnImportTemplateTab_MouseUp);
             const ListBox& templates = *window.OptionsPage()->DataTemplates->TemplateList;
             QStringList cells;
             // The row count is part of the loop condition, so an empty template list yields no
             // cells, and the editor then gets row -1. Otherwise it gets row 0 and kFieldCount
             // cells, one for each column.
             for (int column = 0; templates.RowCount() > 0 && column < TemplateRows::kFieldCount;
                  ++column)
                 cells.append(templates.Cell(0, column));
             return Window(new EditTemplate(cells.isEmpty() ? -1 : 0, cells,
                                            float(window.ResizeRatio), &window));
         }},
        {"advanced search", "AdvanceSearch",
         [](Main& window, ScriptedPlatform&) {
             RelativeListContainer& list = OpenRelativeList(window);
             return Window(new AdvanceSearch(list, float(window.ResizeRatio), &window));
         }},
        {"import summary", "ImportSummary",
         [](Main& window, ScriptedPlatform&) {
             // The callback does nothing, because no import is running that could go on after the
             // summary.
             auto* summary = new ImportSummary(&window, window.ResizeRatio, [] {});
             summary->setWindowTitle(App::ImportTitle);
             return Window(summary);
         }},
        {"pasted page import", "CopyPaste",
         [](Main& window, ScriptedPlatform&) {
             // The window fills the lines it is given; they outlive it.
             static QStringList lines;
             // The list is static, so without this a second opening would begin with the lines of
             // the first.
             lines.clear();
             return Window(new CopyPaste(&window, window.ResizeRatio, "FTDNA", lines));
         }},
        {"notes replace", "NotesReplace",
         [](Main& window, ScriptedPlatform&) { return Window(new NotesReplace(&window)); }},
        {"research profile", "ResearchProfile",
         [](Main& window, ScriptedPlatform&) {
             ShowPage(window, Main::kProfilesPage);
             auto* research = new ResearchProfile(&window);
             // The profile is set before Window() shows the form, so its first events already find
             // the right record.
             research->SetProfile(CurrentProfile(window));
             return Window(research);
         }},
        {"surname spellings", "UpdateSurnames",
         [](Main& window, ScriptedPlatform&) {
             OpenAncestors(window);
             return Window(new UpdateSurnames(float(window.ResizeRatio), &window));
         }},
        {"family file import", "NewGedcomImport",
         [](Main& window, ScriptedPlatform& platform) {
             OpenAncestors(window);
             // The window asks for its file as it opens.
             QTemporaryDir folder;
             const QString path = folder.filePath("family.ged");
             QFile file(path);
             if (file.open(QIODevice::WriteOnly))
                 file.write(GedcomOfProfileTree(CurrentProfile(window)));
             // Closing writes the buffered text to disk before the window reads the file.
             file.close();
             // The scripted answer has to be queued before the window is made and shown. The
             // folder and its file are deleted when this function returns, so the import must have
             // read them by the end of Window().
             platform.fileNames.push_back(path);
             Opened import = Window(new NewGedcomImport(&window, window.ResizeRatio));
             auto& gedcom = static_cast<NewGedcomImport&>(*import);
             // The lists are filled from the file while the window opens, so rows can be selected
             // only now. The cast is sound because Window() returns the very object it was given.
             SelectFirstRow(*gedcom.AncestorList);
             SelectFirstRow(*gedcom.Profile_Listbox);
             return import;
         }},
        {"pasted tree import into the profile's tree", "ImportAhnentafel",
         [](Main& window, ScriptedPlatform&) {
             // The target decides which page the import is given: the profile's tree needs the
             // ancestors page, the relative's tree below needs the relative page and its
             // RelativeId.
             AncestorContainer& page = OpenAncestors(window);
             auto* import =
                 new ImportAhnentafel(&window, ImportAhnentafel::Target::ProfileTree,
                                      ImportAhnentafel::PasteKind::Text, window.ResizeRatio);
             import->StartingSeq = 1;
             import->AncestorPage = &page;
             return Window(import);
         }},
        {"pasted tree import into a relative's tree", "ImportAhnentafel",
         [](Main& window, ScriptedPlatform&) {
             RelativeContainer& page =
                 OpenRelativeTab(window, &RelativeContainer::btnAhnentafel_MouseUp);
             auto* import =
                 new ImportAhnentafel(&window, ImportAhnentafel::Target::RelativeTree,
                                      ImportAhnentafel::PasteKind::Text, window.ResizeRatio);
             import->StartingSeq = 1;
             import->RelativeId = page.RelativeId;
             import->RelativePage = &page;
             return Window(import);
         }},
    };
}

// A file that cannot be opened gives an empty text, so the scan below finds no class in it and
// goes on.
QString Text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

const QVector<View>& All() {
    // Built at the first call and kept for the whole run, so references and positions stay valid.
    // The views of the main window come first, and a new one there moves the positions of all
    // separate windows.
    static const QVector<View> views = MainWindowViews() + SecondaryWindows();
    return views;
}

// Test names in googletest may hold only letters, digits and underscores, so "relative page: tree
// tab" becomes "relativepagetreetab". View names have to differ in more than spaces and
// punctuation, because equal test names are refused.
std::string ParamName(const ::testing::TestParamInfo<int>& info) {
    std::string name;
    for (const QChar letter : All().at(info.param).name)
        if (letter.isLetterOrNumber()) name += char(letter.toLatin1());
    return name;
}

// Views inside the main window have an empty class and are skipped.
QStringList ListedWindowClasses() {
    QStringList classes;
    for (const View& view : All())
        if (!view.windowClass.isEmpty()) classes.append(view.windowClass);
    classes.sort();
    classes.removeDuplicates();
    return classes;
}

// Finds windows in two ways. Headers give the classes derived directly from QDialog or
// AskingDialog; source files give the classes that call Globals::PlaceWindow on themselves,
// whatever their base.
QStringList DefinedWindowClasses(const QString& sourceDir) {
    // A function defined at the start of a line: "void Class::Function(" or "Class::Class(".
    static const QRegularExpression definition(R"(^[^\s#/].*?\b(\w+)::~?\w+\()",
                                               QRegularExpression::MultilineOption);
    // "class Foo final : public QDialog" yields Foo. Only the first base is looked at, and it has
    // to be public.
    static const QRegularExpression dialog(
        R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:QDialog|AskingDialog)\b)");
    QStringList classes;
    QDirIterator files(sourceDir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString text = Text(path);
        if (path.endsWith(".h")) {
            for (const QRegularExpressionMatch& match : dialog.globalMatch(text))
                classes.append(match.captured(1));
            // Headers stop here, so a PlaceWindow call written inside a header is not counted.
            continue;
        }
        // A class that places itself as a window, named by the function that does it.
        qsizetype from = 0;
        while ((from = text.indexOf("Globals::PlaceWindow(this", from)) >= 0) {
            QString owner;
            // Only the text before the call is searched, and each match replaces the one before,
            // so the nearest definition above the call wins. With "void Foo::Load(" followed by
            // "Bar::Bar(" the owner is Bar. Indented lines do not match, which keeps calls inside
            // a body from being taken for definitions.
            for (const QRegularExpressionMatch& match : definition.globalMatch(text.left(from)))
                owner = match.captured(1);
            if (!owner.isEmpty()) classes.append(owner);
            // Steps past this hit; otherwise indexOf would find the same place again and the loop
            // would not end.
            ++from;
        }
    }
    // AskingDialog is no window of its own: it is the abstract base of the
    // windows that ask before they drop unsaved text, and those are listed.
    classes.removeAll("AskingDialog");
    // The directory iterator promises no order, and a class can be found in its header and again
    // in its source. Sorting and removing duplicates makes the result depend on the set of classes
    // alone.
    classes.sort();
    classes.removeDuplicates();
    return classes;
}

}  // namespace ProgramViews
