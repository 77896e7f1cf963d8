#pragma once

#include <QString>

// The CSV of a relative's DNA segments and triangulations, labelled with the
// keys of one testing company: the profile's (or the other relative's) key
// there and the relative's key as the page shows it.
class SegmentExport {
  public:
    struct Choice {
        qint64 relativeId = -1;
        qint64 sourceCode = 0;
        // The relative's key at that source as shown (disguised under the privacy option).
        QString shownKey;
        // The relative's stored name, for the triangulation lines.
        QString relativeName;
    };
    struct Result {
        QString text;
        bool hasSegments = false;
    };

    static const QString Header;

    // The header, one line per segment whose profile has a key at the source,
    // then one per triangulation with cMs whose other relative has one; lines
    // end with a line feed. Text cells are spreadsheet-safe; under the privacy
    // option names and keys are disguised as the page shows them.
    static Result Build(const Choice& choice);
};
