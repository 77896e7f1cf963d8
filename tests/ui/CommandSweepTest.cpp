#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "import/TemplateRows.h"
#include "relatives/ui/RelativeListFixture.h"
#include "support/ScriptedPlatform.h"
#include "ui/CommandWalk.h"
#include "ui/ProgramViews.h"

namespace {

using Answer = Platform::Answer;

bool NamesARemoval(const QString& text) {
    static const QRegularExpression words("\\b(delete|remove)",
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(text).hasMatch();
}

// Every stored row of every table but the settings row, which a save of the
// options may rewrite at any time: its table and rowid, and with contents also
// every value.
QSet<QString> StoredRows(bool contents) {
    QSet<QString> rows;
    RowSet tables = App::db->Query(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "AND name <> 'Settings'");
    for (; !tables.AfterLastRow(); tables.MoveToNextRow()) {
        const QString table = tables.Text("name");
        RowSet stored = App::db->Query("SELECT rowid AS RowKey, * FROM \"" + table + "\"");
        for (; !stored.AfterLastRow(); stored.MoveToNextRow()) {
            QStringList values{table};
            const int columns = contents ? stored.ColumnCount() : 1;
            for (int column = 0; column < columns; ++column)
                values.append(stored.Value(column).toString());
            rows.insert(values.join('|'));
        }
    }
    return rows;
}

QString Listed(const QSet<QString>& rows) {
    QStringList listed(rows.cbegin(), rows.cend());
    listed.sort();
    return listed.join("\n");
}

// A platform whose save dialogs are given an existing file's name without its
// extension, and whose open dialogs are cancelled.
class TypedNamePlatform : public ScriptedPlatform {
  public:
    explicit TypedNamePlatform(const QString& folder) : m_folder(folder) {}
    QString OpenFileName(const FileDialog& dialog) override {
        fileDialogs.append(dialog);
        return {};
    }
    QString SaveFileName(const FileDialog& dialog) override {
        fileDialogs.append(dialog);
        static const QRegularExpression extension("\\(\\*\\.(\\w+)\\)");
        const QString suffix = extension.match(dialog.filter).captured(1);
        const QString typed = m_folder + "/Grandma";
        kept = typed + "." + suffix;
        QFile file(kept);
        if (file.open(QIODevice::WriteOnly)) file.write("kept");
        questionsBeforeSave = questions.size();
        return typed;
    }
    // Questions before the save dialog get the answer that leads to it, when
    // told so; the question after it, about the existing file, gets No.
    Answer Ask(const Question& question) override {
        questions.append(question);
        return yesBeforeSave && kept.isEmpty() ? Answer::Action : Answer::Alternate;
    }
    bool KeptUnchanged() const {
        QFile file(kept);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "kept";
    }
    QString kept;
    int questionsBeforeSave = 0;
    bool yesBeforeSave = false;

  private:
    QString m_folder;
};

// A profile with a key, two relatives with segments, keys, notes, trees and
// a triangulation, a stored map segment and a template of the user's own;
// every page has been shown and every list has its first row selected.
class CommandSweepTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        RelativeListFixture::SetUp();
        App::SaveSources();
        App::Options.ShowRelativeSaveMsg = false;
        Add("ProfileKeys",
            {{"ProfileId", profile}, {"ProfileKey", "PKEY4711"}, {"SourceName", "23andMe"}});
        ann = Relative("Ann Lee", 100, {{"Data_Source", 1}, {"FamilyGroup", "Lee-Doe"}});
        bob = Relative("Bob Doe", 3, {{"Data_Source", 1}});
        for (const qint64 id : {ann, bob}) {
            Add("Matches", {{"ProfileId", profile},
                            {"RelativeId", id},
                            {"Match_Source", 1},
                            {"Side", "P"},
                            {"Chr", 1},
                            {"Start_Point", 10.0},
                            {"End_Point", 20.0},
                            {"cMs", 12.0},
                            {"SNPs", 700}});
            Add("MatchKeys", {{"RelativeId", id},
                              {"MatchSource", 1},
                              {"MatchKey", "KEY" + QString::number(id)}});
            Add("Ahnentafel", {{"RelativeId", id},
                               {"Sequence", 1},
                               {"Name", "Jo Lee"},
                               {"Surname", "Lee"},
                               {"BirthYear", 1900}});
            Add("RelativeNotes", {{"RelativeId", id}, {"Research_Notes", "typed note"}});
        }
        Pair(ann, bob, 1, 8.0);
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Seq", 2},
                                  {"Name", "Jo Lee"},
                                  {"Generation", 1},
                                  {"isPaternal", 1},
                                  {"GrpName", "Lee-Doe"}});
        Add("Segments", {{"ProfileId", profile},
                         {"SegmentName", "Lee-Doe"},
                         {"Generation", 2},
                         {"Layer", 0},
                         {"Chr", 1},
                         {"Start_Point", 10.0},
                         {"End_Point", 20.0},
                         {"Side", "P"},
                         {"IsStatic", 1},
                         {"Description", "stored"}});
        Globals::AddTemplateToDatabase("Own|Src|My Own|Paste|ICWs|x|Not Applicable|18:1|False");
        window->InstallMenuBar();
        window->AddImportMenu();
        // Lists that find the row under the click need their size.
        window->show();
        for (int index = 0; index < window->myPagePanel()->PanelCount(); ++index)
            window->myPagePanel()->SetSelectedPanelIndex(index);
        ListAll();
        page->LoadRelativeRecord(ann, -1);
        SelectFirstRows();
        platform.questions.clear();
        platform.messages.clear();
    }

    void SelectFirstRows() {
        QApplication::processEvents();
        for (ListBox* box : window->findChildren<ListBox*>()) {
            box->Model().Publish();
            if (box->RowCount() > 0 && box->ListIndex() < 0) box->SetListIndex(0);
        }
    }
    // The commands found with each page shown in turn, since some offer
    // commands only on their own page; each is given with its page shown.
    QVector<CommandWalk::Command> Removals() { return Walk(NamesARemoval); }
    QVector<CommandWalk::Command> Walk(const std::function<bool(const QString&)>& wanted) {
        QVector<CommandWalk::Command> found;
        QSet<QString> named;
        PagePanel* pages = window->myPagePanel();
        for (int index = 0; index < pages->PanelCount(); ++index) {
            pages->SetSelectedPanelIndex(index);
            SelectFirstRows();
            for (CommandWalk::Command& command : CommandWalk::Commands(*window)) {
                const QString name = command.text + "  @  " + command.where;
                if (!wanted(command.text) || named.contains(name)) continue;
                named.insert(name);
                command.give = [pages, index, give = command.give] {
                    pages->SetSelectedPanelIndex(index);
                    give();
                };
                found.append(command);
            }
        }
        for (const ProgramViews::View& view : ProgramViews::All())
            if (!view.windowClass.isEmpty()) found += WindowCommands(view, wanted);
        return found;
    }
    // The commands of a secondary window, each given in a window opened anew.
    QVector<CommandWalk::Command> WindowCommands(
        const ProgramViews::View& view, const std::function<bool(const QString&)>& wanted) {
        QVector<CommandWalk::Command> found;
        const std::unique_ptr<QWidget> shown = view.open(*window, platform);
        if (!shown) return found;
        for (const CommandWalk::Command& command : CommandWalk::Commands(*shown)) {
            if (!wanted(command.text)) continue;
            found.append({command.text, view.name + ": " + command.where,
                          [this, &view, text = command.text, where = command.where] {
                              const std::unique_ptr<QWidget> again = view.open(*window, platform);
                              if (!again) return;
                              for (const CommandWalk::Command& same : CommandWalk::Commands(*again))
                                  if (same.text == text && same.where == where) return same.give();
                          }});
        }
        return found;
    }

    qint64 ann = -1, bob = -1;
};

// Every command of the main window whose name says Delete or Remove, with
// where the walk finds it. A command that the walk finds and this table does
// not list fails until it is listed, and is then held to the rule.
struct Removal {
    const char* text;
    const char* where;
};

const Removal kRemovals[] = {
    {"&Delete", "menu &Edit"},
    {"Delete Profile", "button CustomButton btnDelete"},
    {"Remove Key", "context menu of ListBox ProfileKeyList"},
    {"Delete DNA segment", "context menu of ListBox MatchListBox"},
    {"Delete DNA Segments Currently Displayed", "context menu of ListBox MatchListBox"},
    {"Delete Unknown Segments on this Chromosome", "context menu of ListBox MatchListBox"},
    {"Delete Relative", "button CustomButton btnDeleteRelative"},
    {"Delete Source Key", "context menu of ListBox SourceList"},
    {"Remove Entry", "context menu of ListBox RelativeListBox"},
    {"Remove Ancestors for Selected", "context menu of ListBox RelativeListBox"},
    {"Remove Ahnentafel", "context menu of ListBox RelativeListBox"},
    {"Delete Segment", "context menu of ListBox MatchList"},
    {"Delete Selected Segments", "context menu of ListBox MatchList"},
    {"Delete All ICWs & Triangulations for this Relative",
     "context menu of ListBox OverlappingSegmentList"},
    {"Delete Family Tree Link", "context menu of CustomTextField FamilyTree"},
    {"Delete DNA Profile Link", "context menu of CustomTextField TestingProfile"},
    {"Delete Page", "button CustomButton btnDelete"},
    {"Remove Entry", "context menu of ListBox AncestorList"},
    {"Remove All Ancestors over 10 Generations Back", "context menu of ListBox AncestorList"},
    {"Delete All Segments", "button CustomBevelButton "},
    {"Delete Map Segment", "context menu of PlainSegment "},
    {"Delete All", "button CustomButton btnCleanUp"},
    {"Remove All Templates", "context menu of ListBox TemplateList"},
    {"Remove Selected Templates", "context menu of ListBox TemplateList"},
    {"Remove * and () from Relative Names", "context menu of ListBox RelativeListBox"},
    {"Remove Titles from Relative Names", "context menu of ListBox RelativeListBox"},
    {"Remove Relative to Profile Association", "context menu of ListBox RelativeListBox"},
    {"Remove Ahnentafel for Displayed Relatives", "context menu of ListBox RelativeListBox"},
    {"Delete Selected Relatives", "context menu of ListBox RelativeListBox"},
    {"Remove Relatives < Minimum cMs", "context menu of ListBox RelativeListBox"},
    {"Delete Relatives without Chromosome Data", "context menu of ListBox RelativeListBox"},
    {"Delete", "segment details: button CustomButton btnDelete"},
    {"Delete", "working document: button CustomButton "},
    {"Delete Narrative", "confirmation report: button CustomButton btnDelete"},
};

QString Named(const QString& text, const QString& where) { return text + "  @  " + where; }

TEST_F(CommandSweepTest, EveryDeleteOrRemoveCommandIsListed) {
    QStringList found;
    for (const CommandWalk::Command& command : Removals())
        found.append(Named(command.text, command.where));
    QStringList listed;
    for (const Removal& removal : kRemovals) listed.append(Named(removal.text, removal.where));
    found.sort();
    listed.sort();
    EXPECT_EQ(found, listed);
}

class RemovalSweepTest : public CommandSweepTest, public ::testing::WithParamInterface<Removal> {
  protected:
    // Gives the command as the user does, every question answered the same way.
    void Give(Answer answer) {
        platform.questions.clear();
        platform.answers.assign(100, answer);
        const Removal& removal = GetParam();
        for (const CommandWalk::Command& command : Removals()) {
            if (command.text != removal.text || command.where != removal.where) continue;
            const CommandWalk::ModalCloser closer;
            command.give();
            return;
        }
        ADD_FAILURE() << "not found: " << removal.text;
    }
};

// No keeps every stored row as it was; a command that removes rows on Yes
// has asked first.
TEST_P(RemovalSweepTest, AsksBeforeItRemovesAndNoRemovesNothing) {
    SCOPED_TRACE(Named(GetParam().text, GetParam().where).toStdString());
    const QSet<QString> before = StoredRows(true);
    const QSet<QString> keys = StoredRows(false);
    Give(Answer::Alternate);
    const bool asked = !platform.questions.isEmpty();
    EXPECT_EQ(Listed(keys - StoredRows(false)), "")
        << (asked ? "removed on No" : "removed unasked");
    if (asked) {
        EXPECT_EQ(Listed(before - StoredRows(true)), "") << "changed on No";
    }

    const QSet<QString> kept = StoredRows(false);
    Give(Answer::Action);
    const QSet<QString> removed = kept - StoredRows(false);
    if (!removed.isEmpty()) {
        EXPECT_FALSE(platform.questions.isEmpty()) << "removed unasked:\n"
                                                   << Listed(removed).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, RemovalSweepTest, ::testing::ValuesIn(kRemovals));

// Save dialogs do not see the extension that a name typed without it gets
// afterwards: every command that writes a file the user names is given an
// existing file's name without its extension and must ask before replacing it.
TEST_F(CommandSweepTest, EveryCommandThatWritesANamedFileAsksBeforeReplacingOne) {
    QTemporaryDir folder;
    TypedNamePlatform typing(folder.path());
    QStringList saving;
    // First every command with No to every question; then Yes, up to the
    // dialog, for the commands that asked something first.
    QStringList askers;
    for (const bool yes : {false, true}) {
        typing.yesBeforeSave = yes;
        for (const CommandWalk::Command& command : Walk([](const QString&) { return true; })) {
            const QString name = Named(command.text, command.where);
            if (yes != askers.contains(name)) continue;
            typing.kept.clear();
            typing.questions.clear();
            {
                const CommandWalk::ModalCloser closer;
                command.give();
            }
            // The scripted quit leaves the program running.
            App::QuitRequested = false;
            if (typing.kept.isEmpty()) {
                if (!yes && !typing.questions.isEmpty()) askers.append(name);
                continue;
            }
            saving.append(name);
            EXPECT_GT(typing.questions.size(), typing.questionsBeforeSave) << name.toStdString();
            EXPECT_TRUE(typing.KeptUnchanged()) << name.toStdString();
        }
    }
    // The walk reaches the database copies of the File menu and the template file.
    for (const char* copy :
         {"New Database", "Save As", "Backup Database", "Export a Decrypted Database"})
        EXPECT_TRUE(saving.contains(Named(copy, "menu &File"))) << copy;
    EXPECT_FALSE(saving.filter("@  template editor: ").isEmpty())
        << saving.join('\n').toStdString();
}

}  // namespace
