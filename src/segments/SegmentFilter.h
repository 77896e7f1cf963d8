#pragma once

#include <QString>
#include <optional>

// The toolbar filters of the chromosome browser, applied to one segment.
struct SegmentToolbar {
    bool maternal = true;
    bool paternal = true;
    bool unknown = true;
    bool hidden = true;
    bool hideMinCMS = false;
    bool hideMaxCMS = false;
    qint64 minCMS = 7;
    qint64 maxCMS = 10;
    // The chosen source's code; 0 for every source.
    qint64 sourceCode = 0;
};

// What the filters read of one segment and its relative.
struct SegmentFacts {
    QString side;
    bool isHidden = false;
    double cMs = 0.0;
    qint64 source = 0;
    // The segment's source is the "Combined" one.
    bool isCombined = false;
    // Whether the relative has a match key of the chosen source; none when the
    // relative has no match key at all.
    std::optional<bool> hasKeyOfSource;
    QString statusName;
};

// True when a ticked side or hidden box admits the segment and neither the
// source, a cM threshold nor a withheld status leaves it out.
bool PassesToolbar(const SegmentFacts& segment, const SegmentToolbar& toolbar);
// The statuses whose relatives' segments only the Hidden box shows.
bool isWithheldStatus(const QString& statusName);
