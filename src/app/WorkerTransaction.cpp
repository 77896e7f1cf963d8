#include "app/WorkerTransaction.h"

#include <exception>
#include <vector>

#include "app/App.h"
#include "app/Dialogs.h"
#include "db/Transaction.h"

namespace Globals {

bool InTransactionOnWorker(const QString& label, const std::function<void(WorkMeter&)>& work) {
    WorkMeter meter(label);
    if (App::db->Mutex().HeldByThisThread()) {
        // Within this thread's own transaction the work has to stay here.
        Transaction transaction(*App::db);
        work(meter);
        transaction.Commit();
        return true;
    }
    const LongWork box(label, true);
    std::vector<std::function<void()>> deferred;
    std::exception_ptr failure;
    meter.InterruptOnCancel(App::db->Handle());
    box.Run(meter, [&] {
        try {
            Transaction transaction(*App::db);
            try {
                work(meter);
            } catch (...) {
                failure = std::current_exception();
            }
            deferred = transaction.TakeDeferredWork();
            if (meter.AwaitCommit(!failure)) transaction.Commit();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // What a cancel interrupted fails, and is rolled back as asked.
    if (meter.Cancelled()) return false;
    // What the work's failures would say, once the connection is free.
    for (const std::function<void()>& message : deferred) message();
    if (failure) std::rethrow_exception(failure);
    return true;
}

void ShowCancelled(const QString& nothingWas) {
    ShowMsg("Cancelled: nothing was " + nothingWas + ".");
}

}  // namespace Globals
