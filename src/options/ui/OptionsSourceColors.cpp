// The sidebar's source colours: one row per source with its swatch; a click
// picks the source's new colour.
#include "app/App.h"
#include "app/Platform.h"
#include "common/Colors.h"
#include "import/SourceRows.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/SourceSetup.h"
#include "options/ui/OptionsContainer.h"
#include "options/ui/OptionsControls.h"
#include "ui/ListBox.h"

namespace {

enum SourceCell { kSwatch = 0, kName = 1, kStoredColor = 2 };

}  // namespace

void OptionsContainer::ConnectSourceColors() {
    OptionsControls::PaintSwatches(*SourceListBox, kStoredColor);
    SourceListBox->CellClick = [this](int row, int column) {
        return SourceListBox_CellClick(row, column);
    };
}

void OptionsContainer::LoadSourceListBox() {
    const std::optional<QVector<SourceRows::ColoredSource>> sources = SourceRows::ColoredSources();
    if (!sources) return;
    SourceListBox->DeleteAllRows();
    for (const SourceRows::ColoredSource& source : *sources) {
        const int row = SourceListBox->AddRow({{}, source.SourceName, source.ColorMe});
        SourceListBox->SetRowTag(row, source.Id);
    }
}

// A cancelled picker stores the colour it started with, and the lists are
// reloaded all the same.
bool OptionsContainer::SourceListBox_CellClick(int row, int column) {
    if (row < 0 || row >= SourceListBox->RowCount()) return false;
    SourceListBox->SetListIndex(row);
    if (column != kSwatch && column != kName) return true;
    const QColor stored = Globals::TextToColor(SourceListBox->Cell(row, kStoredColor));
    const QColor chosen = Platform::Current().ChooseColor("Select a Color", stored);
    if (!SourceRows::StoreColor(SourceListBox->RowTag(row).toLongLong(), chosen)) return false;
    // Refreshes every source list, this one too.
    DataTemplates->AdvancedBox->LoadSources();
    return true;
}
