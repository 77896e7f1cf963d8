#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The e-mail letter to a relative, made from a letter template whose
// placeholders ({name}, {dna segments}, {dna segments by chr},
// {relationship}, {surnames}, {group}, any case) are filled from what the
// relative page shows and from the relative's stored profile links.
class FormLetter {
  public:
    // Cells 0 to 7 of one row of the DNA Comparison tab's segment list, as shown:
    // initials, chromosome, start, end, cMs, side, group, source code.
    using SegmentCells = QStringList;

    struct Input {
        QString letterTemplate;
        // The relative's name as the page shows it, and the contact field's text.
        QString shownName;
        QString contact;
        // Profile names pass the privacy rule: the letter is shown or copied,
        // not sent to the relative.
        bool disguisesProfiles = false;
        qint64 relativeId = -1;
        // In the order the list shows them.
        QVector<SegmentCells> segments;
        QStringList commonSurnames;
    };

    // The letter, "~" marking its line ends. Reads Profiles, MatchKeys and
    // RelativeToProfile once each; writes nothing.
    static QString Build(const Input& input);
};
