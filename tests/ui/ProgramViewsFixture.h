#pragma once

#include <string>
#include <tuple>

#include "relatives/ui/RelativeListFixture.h"
#include "support/LivedInDatabase.h"
#include "ui/ProgramViews.h"

// The data that the sweeps over the window list open every view with: the
// preloaded providers, a profile with a tree of two generations, and a
// relative with a segment and a tree of its own, whose group "Holm" a second
// relative's tree shares.
class ProgramViewsFixture : public RelativeListFixture {
  protected:
    // Adds the data; gives the relative's Id.
    qint64 AddViewData() {
        // What the start stores besides.
        App::SaveSources();
        App::SaveProviders();
        const qint64 id = Relative("Ada Lind", 120);
        AddSegment(id);
        Add("Ahnentafel", {{"RelativeId", id}, {"Sequence", 1}, {"Name", "Ada Lind"}});
        const qint64 cousin = Relative("Cy Holm", 40);
        for (const qint64 relative : {id, cousin})
            Add("Ahnentafel", {{"RelativeId", relative},
                               {"Sequence", 2},
                               {"Name", "Olof Holm"},
                               {"GrpName", "Holm"}});
        Add("ProfileAhnentafel",
            {{"ProfileId", profile}, {"Seq", 1}, {"Name", "Pat Holm"}, {"Generation", 1}});
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Seq", 2},
                                  {"Name", "Olof Holm"},
                                  {"Generation", 2},
                                  {"isPaternal", 1},
                                  {"GrpName", "Holm"}});
        return id;
    }
    // An ICW partner of the relative with a segment, a group name, an
    // ancestry segment of the profile and surnames: every list with editable
    // cells has a row to type into, or a user's way to give it one.
    void AddListRows(qint64 relative) {
        const qint64 partner = Relative("Bo Lind", 60);
        Pair(relative, partner);
        AddSegment(partner);
        Add("GroupNames", {{"GroupName", "Lind"}});
        Add("AncestrySegments", {{"ProfileId", profile},
                                 {"Grp", "Holm"},
                                 {"Side", "P"},
                                 {"Chr", 1},
                                 {"Start_Point", 10.0},
                                 {"End_Point", 20.0}});
        Add("Surnames", {{"Surname", "Holm"}, {"Alternate_List", "Holme"}});
        App::LoadMySurnames();
    }
    // Grows the database as a user's grows when the sweep runs over the lived-in one.
    void Grow(LivedIn::Fixture fixture) {
        if (fixture == LivedIn::Fixture::LivedIn)
            LivedIn::Grow(*window, platform, profile, otherProfile);
    }
    // A segment of the relative with the profile, in the group "Lind".
    void AddSegment(qint64 relative) const {
        Add("Matches", {{"ProfileId", profile},
                        {"RelativeId", relative},
                        {"Match_Source", 1},
                        {"Side", "M"},
                        {"Grp", "Lind"},
                        {"Chr", 1},
                        {"Start_Point", 10.0},
                        {"End_Point", 20.0},
                        {"cMs", 12.0},
                        {"SNPs", 700}});
    }
};

// A sweep case of one view on one of the two databases.
using ViewOnFixture = std::tuple<int, LivedIn::Fixture>;

inline ::testing::internal::ParamGenerator<ViewOnFixture> EveryViewOnBothFixtures() {
    return ::testing::Combine(::testing::Range(0, int(ProgramViews::All().size())),
                              ::testing::Values(LivedIn::Fixture::Fresh, LivedIn::Fixture::LivedIn));
}

inline std::string ViewOnFixtureName(const ::testing::TestParamInfo<ViewOnFixture>& info) {
    return ProgramViews::ParamName({std::get<0>(info.param), info.index}) + "_" +
           LivedIn::Name(std::get<1>(info.param));
}

inline ::testing::internal::ParamGenerator<LivedIn::Fixture> BothFixtures() {
    return ::testing::Values(LivedIn::Fixture::Fresh, LivedIn::Fixture::LivedIn);
}
