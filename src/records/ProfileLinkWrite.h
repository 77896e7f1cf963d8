#pragma once

#include <QString>

#include "records/Relative.h"
#include "records/WriterSession.h"

// The write of a relative's link to its profile, decided from the stored link
// before anything is written: a new link with its side, or the columns of the
// stored link that change, or nothing.
struct Relative::ProfileLinkWrite {
    bool inserts = false;
    QString side;  // of the new link
    qint64 id = -1;  // the stored link
    Writer::Changes changes;

    bool Writes() const { return inserts || !changes.isEmpty(); }
};
