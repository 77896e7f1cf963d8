// The Ancestors page's confirmation report window.

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "reports/ui/ConfirmAncestors.h"
#include "ui/Main.h"

void AncestorContainer::OpenParentalConfirmation(qint64 seq) {
    // The cast also gives nullptr when no report is open.
    if (auto* open = qobject_cast<ConfirmAncestors*>(App::ConfirmAncestorsWindow.data())) {
        if (!open->CloseAsked()) {
            // The user kept the open report, so it comes forward and the request for seq is
            // dropped.
            open->ShowAgain();
            return;
        }
    }
    auto* report = new ConfirmAncestors(window(), Main::CurrentResizeRatio());
    report->AncestorPage = this;
    App::ConfirmAncestorsWindow = report;
    // The groups are added before the window is shown, so it appears already filled.
    report->AddGroups(seq);
    report->show();
}
