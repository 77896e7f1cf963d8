#include "ancestors/ui/AhnentafelContainer.h"

#include "app/App.h"
#include "common/Names.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ListBox.h"

AhnentafelContainer::AhnentafelContainer(RelativeContainer& page, QWidget* parent)
    : QWidget(parent), RelativeListBox(new ListBox(this)), m_page(page) {
    setObjectName("AhnentafelPage");
    RelativeListBox->setObjectName("RelativeListBox");
    RelativeListBox->setGeometry(10, 10, 1000, 493);
    RelativeListBox->SetColumnCount(8);
    RelativeListBox->SetHeadings(
        {"#", "Name", "Born", "Birth Place", "Died", "Death Place", "Surname", "Group"});
}

void AhnentafelContainer::LoadListBox() {
    RelativeListBox->DeleteAllRows();
    if (m_page.RelativeId < 0) return;
    std::optional<RowSet> tree = App::GetData(
        "SELECT Sequence, Name, BirthYear, BirthPlace, DeathYear, DeathPlace, Surname, GrpName "
        "FROM Ahnentafel WHERE RelativeId = ? ORDER BY Sequence",
        {m_page.RelativeId});
    for (; tree && !tree->AfterLastRow(); tree->MoveToNextRow()) {
        RelativeListBox->AddRow(
            {tree->Text("Sequence"), Globals::ToPrivitizedName(tree->Text("Name")),
             tree->Text("BirthYear"), tree->Text("BirthPlace"), tree->Text("DeathYear"),
             tree->Text("DeathPlace"), tree->Text("Surname"), tree->Text("GrpName")});
    }
}
