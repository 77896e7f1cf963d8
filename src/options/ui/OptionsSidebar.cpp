// The statistics and the CSV exports of the sidebar's bottom box.
#include <QLabel>

#include "options/DatabaseStatistics.h"
#include "options/TableExport.h"
#include "options/ui/OptionsContainer.h"
#include "ui/CustomButton.h"

// Pairs each button with its member function so that one loop makes the connections. A new button
// needs only another row here, and its handler must take the two ints that MouseUp passes,
// although none of these handlers uses them.
void OptionsContainer::ConnectSidebarButtons() {
    const struct {
        CustomButton* button;
        void (OptionsContainer::*handler)(int, int);
    } handlers[] = {
        {btnStats, &OptionsContainer::btnStats_MouseUp},
        {btnExportMatches, &OptionsContainer::btnExportMatches_MouseUp},
        {btnExportRelatives, &OptionsContainer::btnExportRelatives_MouseUp},
        {btnExportMapSegments, &OptionsContainer::btnExportMapSegments_MouseUp},
        {btnExportICWs, &OptionsContainer::btnExportICWs_MouseUp},
        {btnExportKeys, &OptionsContainer::btnExportKeys_MouseUp},
        {btnExportAhnentafel, &OptionsContainer::btnExportAhnentafel_MouseUp},
    };
    for (const auto& entry : handlers)
        connect(entry.button, &CustomButton::MouseUp, this, entry.handler);
}

void OptionsContainer::btnStats_MouseUp(int, int) {
    // The old figures go before DatabaseStatistics() runs, so they are not left standing if it
    // ends in an exception.
    DBStats->clear();
    DBStats->setText(Globals::DatabaseStatistics());
}

void OptionsContainer::btnExportMatches_MouseUp(int, int) {
    TableExport::ChromosomeBrowser().Run();
}

void OptionsContainer::btnExportRelatives_MouseUp(int, int) { TableExport::Relatives().Run(); }

void OptionsContainer::btnExportMapSegments_MouseUp(int, int) { TableExport::MapSegments().Run(); }

// The ICW button runs the triangulations export, much as the matches button runs the chromosome
// browser export.
void OptionsContainer::btnExportICWs_MouseUp(int, int) { TableExport::Triangulations().Run(); }

void OptionsContainer::btnExportKeys_MouseUp(int, int) { TableExport::RelativeKeys().Run(); }

// Goes through one call, with no export object to run.
void OptionsContainer::btnExportAhnentafel_MouseUp(int, int) { TableExport::RunAhnentafels(); }
