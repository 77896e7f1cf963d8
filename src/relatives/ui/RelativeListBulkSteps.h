#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>
#include <type_traits>

#include "app/App.h"
#include "app/MainLink.h"
#include "app/WorkerTransaction.h"

class RelativeListContainer;

// What the bulk commands of the relative list share, and the commands
// themselves. Every command takes its relatives and values from the list
// first, holds the list's reloads while it works and writes in one
// transaction, so that either all of its changes are stored or none is; the
// list's cells change only after the commit.
namespace RelativeListBulk {

// The relatives of every row, from the top.
QVector<qint64> ShownRelatives(const RelativeListContainer& page);
// The relatives of the selected rows, from the top.
QVector<qint64> SelectedRelatives(const RelativeListContainer& page);
// Puts each relative's text into the column of its rows.
void SetCells(RelativeListContainer& page, int column, const QHash<qint64, QString>& texts);

// The work runs on the worker behind a box that names the command and offers
// Cancel; a failure or a Cancel rolls it all back. The other pages are told
// once it has been committed. Gives the work's result, or none after a Cancel.
template <typename Work>
auto InOneTransaction(const QString& command, Work work) {
    const auto tell = [] {
        RecordChanges{.kinds = RecordChanges::Fields | RecordChanges::Segments |
                               RecordChanges::Notes,
                      .allRelatives = true}
            .Tell();
    };
    if constexpr (std::is_void_v<decltype(work())>) {
        const bool committed =
            Globals::InTransactionOnWorker(command + "...", [&](WorkMeter&) { work(); });
        if (committed) tell();
        return committed;
    } else {
        std::optional<decltype(work())> result;
        if (Globals::InTransactionOnWorker(command + "...", [&](WorkMeter&) { result = work(); }))
            tell();
        else
            result.reset();
        return result;
    }
}
// After a Cancel nothing has changed: the command says so and stops.
bool StopAfterCancel();

bool SetSideValues(RelativeListContainer& page, const QString& text);
bool MarkGroupForSelected(RelativeListContainer& page, const QString& text);
bool MarkGroupFromSegments(RelativeListContainer& page, const QString& text);
bool ComputeSharedCMs(RelativeListContainer& page, const QString& text);
bool CleanUpNames(RelativeListContainer& page, const QString& text);
bool SetListsToAhnentafel(RelativeListContainer& page, const QString& text);
bool RemoveAhnentafels(RelativeListContainer& page, const QString& text);
bool DeleteSelected(RelativeListContainer& page, const QString& text);
bool RemoveBelowMinimum(RelativeListContainer& page, const QString& text);
bool DeleteWithoutChromosomeData(RelativeListContainer& page, const QString& text);
bool RemoveProfileAssociation(RelativeListContainer& page, const QString& text);

}  // namespace RelativeListBulk
