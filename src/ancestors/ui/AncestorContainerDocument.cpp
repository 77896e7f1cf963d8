// The Ancestors page's working documents: the window and the list's marker.

#include <QLabel>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "reports/ui/DocumentAncestor.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/Windows.h"

void AncestorContainer::OpenWorkingDocument(qint64 seq, const QString& ancestorName) {
    Globals::ShutDown(App::DocumentAncestorWindow);
    // The window is a local object that ends with this method, so the shared pointer set below is
    // cleared again before the return.
    DocumentAncestor window(this->window(), Main::CurrentResizeRatio());
    App::DocumentAncestorWindow = &window;
    window.AncestorPage = this;
    window.Seq = seq;
    // Read from the selection, so the caller must pass the seq of the selected row.
    window.AncestorId = IdOf(AncestorList->ListIndex());
    window.SetAncestorName(ancestorName);
    window.LoadNarrative();
    Globals::ShowWindow(&window);
    App::DocumentAncestorWindow = nullptr;
}

void AncestorContainer::SetWorkingDocumentMarker(qint64 seq, bool stored) {
    for (int row = 0; row < AncestorList->RowCount(); ++row) {
        if (SeqOf(row) != seq) continue;
        // Setting a cell takes the row's key away; from then on SeqOf reads the number cell and
        // StoredRow searches by number and Id. The changed text is what UnderlineCell tests for
        // the number's underline.
        AncestorList->SetCell(row, AncestorListing::WorkingDocument, stored ? "True" : "False");
        return;
    }
}
