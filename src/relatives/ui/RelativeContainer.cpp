#include "relatives/ui/RelativeContainer.h"

#include <QSignalBlocker>

#include "app/App.h"
#include "common/RelativeStatus.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"

namespace {
// Relative status codes run from 0 to 15.
constexpr qint64 kStatusCount = 16;
}  // namespace

RelativeContainer::RelativeContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      Search(new CustomTextField(this)),
      ShowRelativeList(new CustomPopupMenu(this)),
      btnSave(new CustomButton(this)) {
    setObjectName("RelativePage");
    Search->setObjectName("Search");
    Search->setGeometry(20, 10, 200, 22);
    ShowRelativeList->setObjectName("ShowRelativeList");
    ShowRelativeList->setGeometry(230, 10, 220, 22);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(1100, 540, 120, 22);
    btnSave->SetCaption("Save");
    btnSave->SetTopLeft(QColor(0x40, 0x80, 0x80));
    btnSave->SetBottomRight(QColor(0x2C, 0x58, 0x58));
    btnSave->setEnabled(false);
    InitResizing();
}

void RelativeContainer::OnPageChange() {
    if (RelativeId == -1) LoadRelativeRecord(App::Options.LastRelativeId, -1);
}

void RelativeContainer::OnProfileChange() {
    CheckForChange(false);
}

void RelativeContainer::CheckForChange(bool flag) {
    (void)flag;
}

void RelativeContainer::ClearRelativeForm() {
    RelativeId = -1;
    RelativeRecord.reset();
    Search->clear();
    isDataChanged = false;
    btnSave->setEnabled(false);
}

void RelativeContainer::LoadGroupNames() {}

void RelativeContainer::LoadMRCAGroupNames() {}

void RelativeContainer::LoadRelativeListOptions() {
    const QSignalBlocker quiet(ShowRelativeList);
    ShowRelativeList->clear();
    ShowRelativeList->addItems({"Hide Relative List", "Show All Relatives"});
    ShowRelativeList->insertSeparator(ShowRelativeList->count());
    for (qint64 status = 0; status < kStatusCount; ++status)
        ShowRelativeList->addItem(Globals::ToStatusName(status));
    ShowRelativeList->insertSeparator(ShowRelativeList->count());
    for (const Sources& source : App::SourceList) ShowRelativeList->addItem(source.Name);
    ShowRelativeList->addItems({"Merged List", "New Relatives", "New Relatives with Surnames",
                                "Relatives with Identical Names",
                                "Relatives with Identical Emails"});
}

void RelativeContainer::ResetSearchSelection() {}

void RelativeContainer::LoadRelatives() {}

void RelativeContainer::LoadRelativeRecord(qint64 relativeId, qint64 segmentId) {
    (void)segmentId;
    RelativeRecord.reset();
    RelativeId = -1;
    std::optional<RowSet> relative =
        App::GetData("SELECT * FROM Relatives WHERE Id = ?", {relativeId});
    if (!relative) return;
    RelativeRecord.emplace(std::move(*relative));
    RelativeId = relativeId;
}
