#pragma once

// The rows that belong to a profile, as "Table.Column" naming the profile.
inline const char* const kProfileRows[] = {
    "Ancestors.ProfileId",
    "AncestrySegments.ProfileId",
    "FalsePositiveSegments.ProfileId",
    "ImportList.ProfileId",
    "Matches.ProfileId",
    "ProfileAhnentafel.ProfileId",
    "ProfileKeys.ProfileId",
    "ProfileSurnames.ProfileId",
    "RelativeLinks.ProfileId",
    "RelativeToProfile.ProfileId",
    "Segments.ProfileId",
    "WorkingDocuments.ProfileId",
    "Profiles.Id",
};
