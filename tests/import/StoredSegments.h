/*
 * Turns the segment rows stored for one relative into text lines, so that a whole import result
 * can be compared with one list of strings.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "app/App.h"
#include "db/Database.h"
#include "db/RowSet.h"

// The relative's stored segments for profile 1, "chr start end cMs SNPs", by
// chromosome and start.
inline QStringList StoredSegments(qint64 relativeId) {
    QStringList segments;
    RowSet rows = App::db->Query(
        "SELECT * FROM Matches WHERE RelativeId = ? AND ProfileId = 1 ORDER BY Chr, Start_Point",
        {relativeId});
    // Positions print with the default 6 significant digits and cMs with up to 10: a start of
    // 1234567 reads "1.23457e+06".
    for (; !rows.AfterLastRow(); rows.MoveToNextRow())
        segments.append(QString("%1 %2 %3 %4 %5")
                            .arg(rows.Integer("Chr"))
                            .arg(rows.Double("Start_Point"))
                            .arg(rows.Double("End_Point"))
                            .arg(rows.Double("cMs"), 0, 'g', 10)
                            .arg(rows.Integer("SNPs")));
    return segments;
}
