#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "relatives/ui/RelativePageFixture.h"
#include "support/LivedInDatabase.h"

namespace {

// Every column of the profile's tree but its row Ids, row by row in the order of the numbers.
QStringList Tree(qint64 profileId) {
    QStringList columns = App::db->ColumnNames("ProfileAhnentafel");
    columns.removeAll("Id");
    columns.removeAll("ProfileId");
    QStringList rows;
    RowSet read =
        App::db->Query("SELECT " + columns.join(", ") +
                           " FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Seq, Name",
                       {profileId});
    for (read.MoveToFirstRow(); !read.AfterLastRow(); read.MoveToNextRow()) {
        QStringList row;
        for (int column = 0; column < columns.size(); ++column)
            row.append(columns.at(column) + "=" + read.Value(column).toString());
        rows.append(row.join(" "));
    }
    return rows;
}

class GedcomProfileComparisonTest : public RelativePageFixture {};

// A family file in which cousins married, saved through the import window for
// the current profile, whose Ancestors page is shown and reloads as the save
// tells it, and for another profile: both trees come out alike.
TEST_F(GedcomProfileComparisonTest, ATreeSavedForTheCurrentProfileEqualsOneSavedForAnother) {
    window->show();
    QTemporaryDir folder;
    const QString path = LivedIn::Detail::WriteFile(folder, "family.ged",
                                                    LivedIn::Detail::TreeFile(profile, "Holm"));
    window->SetCurrentProfile(profile);
    window->myPagePanel()->SetSelectedPanelIndex(Main::kAncestorsPage);
    LivedIn::Detail::SaveTreeThroughTheWindow(*window, platform, profile, path);
    LivedIn::Detail::SaveTreeThroughTheWindow(*window, platform, otherProfile, path);

    const QStringList current = Tree(profile);
    EXPECT_EQ(current.size(), 11) << "persons 1 to 7 and the couple twice, at 10 and 11, 14 and 15";
    EXPECT_EQ(current, Tree(otherProfile));
}

}  // namespace
