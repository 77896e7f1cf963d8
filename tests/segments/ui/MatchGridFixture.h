/*
 * Gives tests of the chromosome browser a window, a current profile and helpers that put relatives
 * and segments straight into the database. SetUp has to run before a helper is used, because the
 * rows go through App::db and carry the profile stored there. A test adds its rows first, then
 * fills the page's list, and reads the result back through Tags.
 */
#pragma once

#include "app/App.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

// A main window over a new database with two profiles, the first current.
class MatchGridFixture : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        // The options are global to the process, so each test begins and ends with default ones.
        App::Options = UserOptions();
        OpenNewDatabase();
        profile = App::db->InsertRow("Profiles", {"Name"}, {"Pat"});
        // SegmentChangeNoticeTest reaches this second profile as profile + 1, so it has to be
        // inserted directly after the first.
        App::db->InsertRow("Profiles", {"Name"}, {"Quinn"});
        window->SetCurrentProfile(profile);
        page = window->MatchPage();
        // Messages raised while setting up would otherwise count as the test's own.
        platform.messages.clear();
    }
    void TearDown() override {
        App::Options = UserOptions();
        MainFixture::TearDown();
    }
    static qint64 Relative(const QString& name, const QString& surnames = {}) {
        return App::db->InsertRow("Relatives", {"Relative_Name", "Surname_List"}, {name, surnames});
    }
    // Segments of the current profile on chromosome 1, one Mb apart.
    QVector<qint64> AddSegments(qint64 relative, int count, double firstStart = 1.0,
                                const QString& group = {}) const {
        // Each segment is 10 long, so neighbours overlap: count 2 from 30.0 gives 30 to 40 with 8
        // cM and 31 to 41 with 9 cM.
        QVector<qint64> ids;
        for (int i = 0; i < count; ++i)
            ids.append(App::db->InsertRow("Matches",
                                          {"ProfileId", "RelativeId", "Side", "Grp", "Chr",
                                           "Start_Point", "End_Point", "cMs", "Match_Source"},
                                          {profile, relative, "M", group, 1, firstStart + i,
                                           firstStart + i + 10, 8.0 + i, 2}));
        return ids;
    }
    // Tags come in row order, so the index of an Id in the result is its row in the list.
    QVector<qint64> Tags() const {
        QVector<qint64> tags;
        for (int row = 0; row < page->MatchListBox->RowCount(); ++row)
            tags.append(page->MatchListBox->RowTag(row).toLongLong());
        return tags;
    }
    // The relative page points at the relative without loading it.
    void ShowOnRelativePage(qint64 relative) { window->RelativePage()->RelativeId = relative; }

    qint64 profile = -1;
    MatchGridContainer* page = nullptr;
};
