/*
 * Gives the segment map tests a main window over a fresh database, with a current profile, one
 * relative and shortcuts for storing segments and reading what the map shows. SetUp prepares the
 * database but stores no segments; a test adds its rows and then has the page load them.
 */
#pragma once

#include <QStringList>

#include "app/App.h"
#include "segments/ui/ChrSegmentContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentControl.h"
#include "ui/MainFixture.h"

// A main window over a new database with one current profile and a relative.
class SegmentMapFixture : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        // The options are global, so what an earlier test switched on, such as privacy, must be
        // reset here.
        App::Options = UserOptions();
        OpenNewDatabase();
        profile = App::db->InsertRow("Profiles", {"Name"}, {"Pat"});
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {1, "Ann Lee"});
        window->SetCurrentProfile(profile);
        page = window->SegmentPage();
        // Messages from the setup are dropped, so that tests see just those of their own commands.
        platform.messages.clear();
    }
    void TearDown() override {
        // The flag is global and a test may have set it, so it is cleared before the window goes.
        App::AppLoaded = false;
        MainFixture::TearDown();
    }

    // A stored map segment of the profile.
    qint64 AddStored(qint64 chr, double start, double end, const QString& side = "P",
                     const QString& group = "Lee-Doe", qint64 generation = 2) const {
        // Returns the new row's Id. The confirmed flag and the colour are left to the table's
        // defaults.
        return App::db->InsertRow(
            "Segments",
            {"ProfileId", "SegmentName", "Generation", "Layer", "Chr", "Start_Point", "End_Point",
             "Side", "IsStatic", "Description"},
            {profile, group, generation, 0, chr, start, end, side, 1, "stored " + group});
    }

    ChrSegmentContainer* Strip(qint64 chr) const {
        // Gives null when no strip has this chromosome.
        for (ChrSegmentContainer* strip : page->ChrSegmentContainers)
            if (strip->Chr == chr) return strip;
        return nullptr;
    }

    // The drawn tiles of a strip as "side start-end".
    static QStringList Drawn(const ChrSegmentContainer& strip) {
        QStringList drawn;
        // Paternal tiles come first. Each tile must carry a segment, as its side and ends are read
        // without a check.
        for (const auto* tiles : {&strip.PaternalSegments, &strip.MaternalSegments})
            for (const auto& tile : *tiles)
                drawn.append(QString("%1 %2-%3")
                                 .arg(tile->mSegment->Side)
                                 .arg(tile->mSegment->StartPoint)
                                 .arg(tile->mSegment->EndPoint));
        return drawn;
    }

    qint64 profile = -1;
    SegmentContainer* page = nullptr;
};
