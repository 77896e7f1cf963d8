#include "relatives/ui/MergeContainer.h"

#include "app/App.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/RecordLookups.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/RelativeListSets.h"
#include "ui/ListBox.h"

MergeContainer::MergeContainer(const ListBox* relativePageList, QWidget* parent)
    : QWidget(parent), MergeFromList(new ListBox(this)), m_relativePageList(relativePageList) {
    setObjectName("MergeRelatives");
    MergeFromList->setObjectName("MergeFromList");
    MergeFromList->SetColumnCount(2);
    MergeFromList->SetHeadings({"Select Relative To Merge", "Source"});
    MergeFromList->setGeometry(10, 10, 300, 300);
    connect(MergeFromList, &ListBox::Change, this, &MergeContainer::MergeFromList_Change);
}

void MergeContainer::LoadToRelative(qint64 relativeId, const QString& criterion, qint64 selected) {
    ResetMergeForm();
    MergeTo = relativeId;
    if (criterion == RelativeCriteria::kIdenticalNames) {
        const QString name = Globals::ToRelativeField(relativeId, "Relative_Name");
        QVector<qint64> ids;
        if (std::optional<RowSet> rows = App::GetData(
                "SELECT Id FROM Relatives WHERE CaseFold(Relative_Name) = CaseFold(?) ORDER BY Id",
                {name})) {
            for (; !rows->AfterLastRow(); rows->MoveToNextRow()) ids.append(rows->Integer("Id"));
        }
        AddCandidates(ids);
        MergeFromList->SetListIndex(0);
    } else if (criterion == RelativeCriteria::kIdenticalEmails) {
        AddCandidates(RelativeList::RelativesWithEmails(
            RelativeList::EmailAddresses(Globals::ToRelativeField(relativeId, "Contact_Email"))));
        MergeFromList->SetListIndex(0);
    } else {
        QVector<qint64> ids;
        for (int row = 0; row < m_relativePageList->RowCount(); ++row)
            ids.append(m_relativePageList->RowTag(row).toLongLong());
        AddCandidates(ids);
        if (selected > 0) MergeFromList->SetListIndex(int(selected - 1));
    }
}

void MergeContainer::AddCandidates(const QVector<qint64>& relativeIds) {
    for (const qint64 id : relativeIds) AddMergeListRow(id, MergeTo);
}

void MergeContainer::AddMergeListRow(qint64 candidateId, qint64 targetId) {
    if (candidateId == targetId) return;
    const std::optional<RowSet> candidate = Globals::ToRelative(candidateId);
    if (!candidate) return;
    AddMergeListRow(candidateId, candidate->Text("Relative_Name"),
                    candidate->Integer("Data_Source"), targetId);
}

void MergeContainer::AddMergeListRow(qint64 candidateId, const QString& name, qint64 dataSource,
                                     qint64 targetId) {
    if (candidateId == targetId) return;
    const int row =
        MergeFromList->AddRow({Globals::ToPrivitizedName(name), QString::number(dataSource)});
    MergeFromList->SetRowTag(row, candidateId);
}

void MergeContainer::MergeFromList_Change() {
    const int row = MergeFromList->ListIndex();
    MergeFrom = row < 0 ? -1 : MergeFromList->RowTag(row).toLongLong();
}

void MergeContainer::ResetMergeForm() {
    MergeFromList->DeleteAllRows();
    MergeTo = -1;
    MergeFrom = -1;
}
