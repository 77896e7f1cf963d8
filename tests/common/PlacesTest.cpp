/*
 * Checks Globals::FixLocationString in two ways: against a table of inputs with their expected
 * texts, and against a second implementation in CharacterwiseTidying, run over that helper's
 * samples.
 */
#include <gtest/gtest.h>

#include "CharacterwiseTidying.h"
#include "TextCases.h"
#include "common/Places.h"

namespace {

TEST(Places, FixLocationStringTidiesTreePlaces) {
    // A period turns into a blank, hence two of them in "St  Louis", and a blank part between
    // commas survives as ", ,", while empty parts at either end vanish.
    ExpectMaps(Globals::FixLocationString,
               {
                   {"Orange County, California, United States", "Orange, California, USA"},
                   {"springfield, united states of america", "Springfield, USA"},
                   {"Unknown", ""},
                   {", Ohio,", "Ohio"},
                   {",, Ohio ,,", "Ohio"},
                   {"St. Louis, Missouri", "St  Louis, Missouri"},
                   {"Cook County Illinois", "Cook  Illinois"},
                   {"\"Dayton\", Ohio", "Dayton, Ohio"},
                   {"boston,  ,massachusetts", "Boston, , Massachusetts"},
                   {"Jerusalem, Israel", "Jerusalem, Israel"},
                   {"ohio (usa)", "Ohio (USA)"},
                   {"Paris, FRANCE", "Paris, France"},
                   {"", ""},
               });
}

TEST(Places, FixLocationStringTidiesEveryTextAsTheCharacterwiseForm) {
    // Both forms must agree on each sample, so a change of the tidying rules has to be made in
    // both.
    for (const QString& place : CharacterwiseTidying::Samples())
        EXPECT_EQ(Globals::FixLocationString(place), CharacterwiseTidying::FixLocationString(place))
            << "place: \"" << place.toStdString() << '"';
}

}  // namespace
