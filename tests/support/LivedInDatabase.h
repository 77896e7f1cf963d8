#pragma once

// Widget tests only: it drives the main window's pages and windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/MainLink.h"
#include "common/RelativeKeys.h"
#include "db/RowSet.h"
#include "import/gedcom/GedcomLoad.h"
#include "import/gedcom/GedcomSave.h"
#include "import/gedcom/ui/NewGedcomImport.h"
#include "maintenance/ui/NotesReplace.h"
#include "options/AncestryRows.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "records/MapSegment.h"
#include "records/Match.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

// A second database for the sweeps besides a fresh one: grown over a main
// window the way a user's grows, through the program's own windows and
// writers. Two profiles each hold a tree from a family file in which cousins
// married, saved while the profile was current (the first through the import
// window, whose save the pages reload behind, the second through the import's
// core, which leaves its staged rows behind as an import that never closed its
// window does); relatives with an apostrophe, accents and "Jr." in their names
// came with segments from an import; groups of the trees were given to ancestry
// rows and map segments and then renamed and deleted on the Options page; and
// a relative shown on the relative page with edits pending was rewritten by
// the notes replacement and "Capitalize Relative Name" before the page saved.
namespace LivedIn {

enum class Fixture { Fresh, LivedIn };

inline std::string Name(Fixture fixture) { return fixture == Fixture::Fresh ? "Fresh" : "LivedIn"; }

// The name of a test that takes a fixture.
inline std::string ParamName(const ::testing::TestParamInfo<Fixture>& info) {
    return Name(info.param);
}

// The relative whose page had edits pending while others wrote it, as stored
// before the growth's writes.
inline const QString kRewrittenRelative = "seán o'brien jr.";
// The group renamed on the Options page, its new name, and the group deleted.
struct Groups {
    QString renamed;
    QString newName;
    QString deleted;
};

namespace Detail {

// The Id of the relative stored under that name; -1 for none.
inline qint64 RelativeNamed(const QString& name) {
    const RowSet row = App::db->Query("SELECT Id FROM Relatives WHERE Relative_Name = ?", {name});
    return row.AfterLastRow() ? -1 : row.Integer("Id");
}

struct Person {
    QString given;
    QString surname;
    QString sex;
    int born = 0;
};

// The stored tree's person of that number, split as the family file writes
// names: "Surname, Given" as a tree from a family file stores it, otherwise
// the last word is the surname.
inline std::optional<Person> StoredPerson(qint64 profileId, qint64 seq) {
    const RowSet row = App::db->Query(
        "SELECT Name FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? ORDER BY Id LIMIT 1",
        {profileId, seq});
    if (row.AfterLastRow()) return std::nullopt;
    const QString name = row.Text("Name").trimmed();
    Person person;
    if (const qsizetype comma = name.indexOf(", "); comma >= 0) {
        person.surname = name.left(comma);
        person.given = name.mid(comma + 2);
    } else {
        const qsizetype space = name.lastIndexOf(' ');
        person.given = space < 0 ? name : name.left(space);
        person.surname = space < 0 ? QString() : name.mid(space + 1);
    }
    return person;
}

// A family file of the profile's tree as the user's genealogy program keeps
// it: the persons stored at numbers 1 to 7 with their names, the missing ones
// added, and the parents' mothers (5 and 7) sisters, so that the couple of
// the sisters' parents stands twice in the tree (numbers 10 and 11, 14 and
// 15). The added persons' names carry accents and apostrophes.
inline QByteArray TreeFile(qint64 profileId, const QString& family) {
    const Person added[] = {
        {"Åsa", family, "F", 1950},    {family == "Holm" ? "Olof" : "Erik", family, "M", 1920},
        {"Zoë", "D'Arcy", "F", 1922},  {"Nils", family, "M", 1890},
        {"Karin", "Öberg", "F", 1892}, {"Per", "D'Arcy", "M", 1891},
        {"Elsa", "Öberg", "F", 1895},
    };
    QByteArray file = "0 HEAD\n1 CHAR UTF-8\n";
    const auto individual = [&file](const QString& id, const Person& person, const QString& famc,
                                    const QString& fams) {
        file += QString(
                    "0 @%1@ INDI\n1 NAME %2 /%3/\n1 SEX %4\n1 BIRT\n2 DATE %5\n2 PLAC "
                    "Sankt Lars församling, Östergötland\n")
                    .arg(id, person.given, person.surname, person.sex)
                    .arg(person.born)
                    .toUtf8();
        if (!famc.isEmpty()) file += ("1 FAMC @" + famc + "@\n").toUtf8();
        if (!fams.isEmpty()) file += ("1 FAMS @" + fams + "@\n").toUtf8();
    };
    // The family each of the numbers 1 to 7 is a child of, and the one it is a parent in.
    const std::pair<const char*, const char*> families[] = {
        {"F1", ""}, {"F2", "F1"}, {"F3", "F1"}, {"", "F2"}, {"F9", "F2"}, {"", "F3"}, {"F9", "F3"}};
    for (qint64 seq = 1; seq <= 7; ++seq) {
        Person person = added[seq - 1];
        if (const std::optional<Person> stored = StoredPerson(profileId, seq)) {
            person.given = stored->given;
            person.surname = stored->surname;
        }
        const auto& [child, parent] = families[seq - 1];
        individual("I" + QString::number(seq), person, child, parent);
    }
    individual("I9", {"Johan", "Öberg", "M", 1860}, {}, "F9");
    individual("I10", {"Maria", "O'Neill", "F", 1862}, {}, "F9");
    file +=
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
        "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I2@\n"
        "0 @F3@ FAM\n1 HUSB @I6@\n1 WIFE @I7@\n1 CHIL @I3@\n"
        "0 @F9@ FAM\n1 HUSB @I9@\n1 WIFE @I10@\n1 MARR\n2 DATE 1885\n1 CHIL @I5@\n"
        "1 CHIL @I7@\n0 TRLR\n";
    return file;
}

inline QString WriteFile(const QTemporaryDir& folder, const QString& name,
                         const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

inline int RowWithTag(const ListBox& list, const QVariant& tag) {
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.RowTag(row).toString() == tag.toString()) return row;
    return -1;
}

inline void TypeInto(QWidget* field, const QString& text) {
    field->setFocus();
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(field, &release);
    }
}

// The profile's tree saved through the import window, whichever profile is
// current, and the pages told of every kind of record while the window is
// still open, as another write's notice tells them; then the window closes
// and sets up the group names.
inline void SaveTreeThroughTheWindow(Main& window, ScriptedPlatform& platform, qint64 profileId,
                                     const QString& path) {
    platform.fileNames.push_back(path);
    auto gedcom = std::make_unique<NewGedcomImport>(&window, window.ResizeRatio);
    gedcom->setAttribute(Qt::WA_DeleteOnClose, false);
    gedcom->show();
    QApplication::processEvents();
    const std::optional<RowSet> root = gedcom->GetAncestor(1);
    ASSERT_TRUE(root && !root->AfterLastRow()) << "the family file was staged";
    const int person = RowWithTag(*gedcom->AncestorList, QString::number(root->Integer("Id")));
    const int profile = RowWithTag(*gedcom->Profile_Listbox, profileId);
    ASSERT_GE(person, 0);
    ASSERT_GE(profile, 0);
    gedcom->AncestorList->SetListIndex(person);
    gedcom->Profile_Listbox->SetListIndex(profile);
    platform.answers.push_back(Platform::Answer::Action);  // "Profile person?"
    gedcom->btnSaveAncestors_MouseUp(0, 0);
    ASSERT_TRUE(gedcom->MadeAChange) << platform.messages.join(" | ").toStdString();
    window.RecordsChanged({.kinds = RecordChanges::Fields | RecordChanges::Segments |
                                    RecordChanges::Notes | RecordChanges::ProfileLinks |
                                    RecordChanges::ProfileTree,
                           .allRelatives = true,
                           .profileIds = {profileId}});
    QApplication::processEvents();
    platform.answers.push_back(Platform::Answer::Action);  // "Set up Group Names"
    gedcom->close();
    QApplication::processEvents();
}

// The profile's tree saved by the import's core while the profile is current;
// the staged rows stay, as the window would have left them open.
inline void SaveTreeThroughTheCore(Main& window, qint64 profileId, const QString& path) {
    window.SetCurrentProfile(profileId);
    GedcomLoad::Result load = GedcomLoad::StageFile(path, [] {});
    ASSERT_EQ(load.outcome, GedcomLoad::Outcome::Staged);
    const std::optional<RowSet> root = load.staging->GetAncestor(1);
    ASSERT_TRUE(root && !root->AfterLastRow());
    AncestorContainer* page = window.AncestorPage();
    ASSERT_TRUE(GedcomSave::Save(*load.staging, profileId, root->Integer("Id"),
                                 [page](qint64 id, const QStringList& surnames) {
                                     return page->UpdateProfileSurnames(id, surnames);
                                 }));
}

// A segment of an import line: the relative of the key is made, or found, first.
inline void StoreSegment(qint64 profileId, const QString& key, const QString& name, qint64 chr,
                         const QString& group) {
    Match segment;
    segment.ProfileId = profileId;
    segment.MatchKey = key;
    segment.MatchSource = 2;
    segment.RelativeId = Globals::ToRelativeId(key, 2);
    segment.RelativeName = name;
    segment.RelativeData.DataSource = 2;
    segment.RelativeData.Relative_Name = name;
    segment.RelativeData.Short_Note = "via the old road";
    segment.RelativeData.ProfileId = profileId;
    segment.Chr = chr;
    segment.Start_Point = 30;
    segment.End_Point = 38;
    segment.cMS = 9;
    segment.SNPs = 800;
    segment.Side = "P";
    segment.Grp = group;
    EXPECT_TRUE(segment.AddMatchToDatabase()) << segment.ErrorMsg.toStdString();
}

// Segments of new relatives from an import, with names that a search, a
// comparison or a clean-up may trip over; their totals stay below the fixtures'
// own relatives, so that those remain the ones a user opens first.
inline void ImportRelatives(qint64 profileId, qint64 otherProfileId) {
    const struct {
        const char* name;
        const char* key;
        qint64 profile;
        qint64 chr;
    } relatives[] = {
        {"seán o'brien jr.", "LIVED-1", profileId, 2},
        {"Zoë D'Arcy-Öberg", "LIVED-2", profileId, 3},
        {"José Núñez Jr.", "LIVED-3", otherProfileId, 4},
    };
    for (const auto& relative : relatives)
        StoreSegment(relative.profile, relative.key, relative.name, relative.chr, {});
}

inline QStringList TreeGroups(qint64 profileId) {
    QStringList groups;
    RowSet rows = App::db->Query(
        "SELECT DISTINCT GrpName FROM ProfileAhnentafel WHERE ProfileId = ? AND GrpName <> '' "
        "ORDER BY GrpName",
        {profileId});
    for (rows.MoveToFirstRow(); !rows.AfterLastRow(); rows.MoveToNextRow())
        groups.append(rows.Text("GrpName"));
    return groups;
}

// Two groups of the tree given to ancestry rows and map segments, then the
// first renamed and the second deleted in the Options page's group table.
inline Groups RenameAndDeleteGroups(Main& window, ScriptedPlatform& platform, qint64 profileId) {
    const QStringList groups = TreeGroups(profileId);
    EXPECT_GE(groups.size(), 2) << "the window set up the tree's group names";
    if (groups.size() < 2) return {};
    const Groups changed{groups.at(0), "Lived " + groups.at(0), groups.at(1)};
    QVector<AncestryRow> ancestry;
    for (const QString& group : {changed.renamed, changed.deleted}) {
        ancestry.append({group, "P", "5", "10.0", "40.0"});
        MapSegment segment;
        segment.Grp = group;
        segment.Generation = 3;
        segment.Chr = 5;
        segment.StartPoint = 10;
        segment.EndPoint = 40;
        segment.Side = "P";
        segment.Layer = 1;
        EXPECT_GT(segment.AddToDatabase(-1), 0);
        StoreSegment(profileId, "LIVED-2", "Zoë D'Arcy-Öberg", 6, group);
    }
    AncestryRows::Add(profileId, ancestry, false);

    window.myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
    OptionsContainer& options = *window.OptionsPage();
    options.btnTableTab_MouseUp(0, 0);
    QApplication::processEvents();
    options.LoadGroupTable();
    ListBox& table = *options.GroupListBox;
    const auto rowOf = [&table](const QString& name) {
        for (int row = 0; row < table.RowCount(); ++row)
            if (table.Cell(row, 1) == name) return row;
        return -1;
    };
    const int renamed = rowOf(changed.renamed);
    EXPECT_GE(renamed, 0) << changed.renamed.toStdString();
    if (renamed >= 0) {
        platform.answers.push_back(Platform::Answer::Action);  // "Change Group Name"
        table.ScrollToRow(renamed);
        EXPECT_TRUE(options.GroupListBox_CellClick(renamed, 1));
        table.Model().setData(table.Model().index(renamed, 1), changed.newName, Qt::EditRole);
        QApplication::processEvents();
    }
    const int deleted = rowOf(changed.deleted);
    EXPECT_GE(deleted, 0) << changed.deleted.toStdString();
    if (deleted >= 0) {
        table.SetListIndex(deleted);
        platform.answers.push_back(Platform::Answer::Action);  // "Delete Group?"
        options.DeleteGroup();
        QApplication::processEvents();
    }
    return changed;
}

// The relative shown on the relative page with a contact typed and not
// saved, while the notes replacement (routine 13 of the Options page) and the
// relative list's "Capitalize Relative Name" rewrite it; then the page saves.
inline void RewriteBehindPendingEdits(Main& window, ScriptedPlatform& platform, qint64 id) {
    window.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    RelativeContainer& page = *window.RelativePage();
    ASSERT_TRUE(page.LoadRelativeRecord(id, -1));
    QApplication::processEvents();
    TypeInto(page.Contact, "Ann Typed");

    // The routine's window is modal: it is filled and run as soon as it shows.
    QTimer::singleShot(0, [] {
        auto* replace = qobject_cast<NotesReplace*>(App::ReplaceWindow);
        if (!replace) {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            return;
        }
        replace->OldValue->setText("old road");
        replace->NewValue->setText("new road");
        replace->btnGo_Action();
        if (App::ReplaceWindow) replace->close();
    });
    DatabaseCleanup& routines = *window.OptionsPage()->DatabaseCleanupPage;
    int routine = -1;
    for (int row = 0; row < routines.DatabaseRoutines->RowCount(); ++row)
        if (routines.DatabaseRoutines->Cell(row, 0) == "13") routine = row;
    ASSERT_GE(routine, 0);
    routines.DatabaseRoutines->SetListIndex(routine);
    routines.DatabaseRoutines_DoubleClick();
    QApplication::processEvents();

    RelativeListContainer& list = *window.DetailedList();
    list.ProfileRelatives.clear();
    list.ClearList();
    list.SourceList->setCurrentIndex(list.SourceList->findText("All Sources"));
    const int row = RowWithTag(*list.RelativeListBox, id);
    ASSERT_GE(row, 0);
    list.RelativeListBox->SetListIndex(row);
    platform.answers.push_back(Platform::Answer::Action);
    list.RelativeListBox_ContextualMenuAction("Capitalize Relative Name");
    QApplication::processEvents();

    platform.answers.push_back(Platform::Answer::Action);
    page.CheckForChange(true);
    QApplication::processEvents();
    platform.answers.clear();
}

}  // namespace Detail

// Grows the open database of the window, whose profile is current, as
// described above; the profile is current again at the end, and the other
// profile's staged rows are left for the next load of the Ancestors page.
inline Groups Grow(Main& window, ScriptedPlatform& platform, qint64 profileId,
                   qint64 otherProfileId) {
    QTemporaryDir folder;
    Detail::ImportRelatives(profileId, otherProfileId);
    window.SetCurrentProfile(profileId);
    Detail::SaveTreeThroughTheWindow(
        window, platform, profileId,
        Detail::WriteFile(folder, "family.ged", Detail::TreeFile(profileId, "Holm")));
    const Groups groups = Detail::RenameAndDeleteGroups(window, platform, profileId);
    Detail::RewriteBehindPendingEdits(window, platform, Detail::RelativeNamed(kRewrittenRelative));
    Detail::SaveTreeThroughTheCore(
        window, otherProfileId,
        Detail::WriteFile(folder, "other.ged", Detail::TreeFile(otherProfileId, "Ström")));
    window.SetCurrentProfile(profileId);
    window.myPagePanel()->SetSelectedPanelIndex(Main::kHelpPage);
    QApplication::processEvents();
    platform.messages.clear();
    platform.questions.clear();
    platform.answers.clear();
    return groups;
}

}  // namespace LivedIn
