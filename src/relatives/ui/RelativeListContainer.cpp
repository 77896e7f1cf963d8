#include "relatives/ui/RelativeListContainer.h"

#include <QSignalBlocker>

#include "db/RowSet.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

RelativeListContainer::RelativeListContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}),
      RelativeListBox(new ListBox(this)),
      SourceList(new CustomPopupMenu(this)) {
    setObjectName("DetailedList");
    setToolTip("Search matches for entered text");
    setFocusPolicy(Qt::StrongFocus);
    SourceList->setObjectName("SourceList");
    SourceList->setGeometry(10, 10, 200, 22);
    RelativeListBox->setObjectName("RelativeListBox");
    RelativeListBox->setGeometry(10, 40, 1220, 520);
    RelativeListBox->SetColumnCount(1);
    RelativeListBox->SetHeadings({"Name"});
    connect(SourceList, &QComboBox::currentIndexChanged, this,
            &RelativeListContainer::SourceList_Change);
    InitResizing();
}

void RelativeListContainer::OnPageChange() {
    if (Main::Instance().LastPage == -1) SourceList->setCurrentIndex(0);
}

void RelativeListContainer::OnProfileChange() {
    SourceList->setCurrentIndex(0);
}

void RelativeListContainer::LoadRelatives() {}

void RelativeListContainer::AddRelativeListRow(const RowSet& relative, bool flag) {
    (void)flag;
    const int row = RelativeListBox->AddRow({relative.Text("Relative_Name")});
    RelativeListBox->SetRowTag(row, relative.Integer("Id"));
}

void RelativeListContainer::ClearList() {
    RelativeListBox->DeleteAllRows();
    if (SourceList->count() > 0) {
        const QSignalBlocker quiet(SourceList);
        SourceList->setCurrentIndex(0);
    }
}

void RelativeListContainer::LoadGroups(bool flag) {
    (void)flag;
}

void RelativeListContainer::SourceList_Change() {
    if (SourceList->currentIndex() == 0)
        ClearList();
    else
        LoadRelatives();
}
