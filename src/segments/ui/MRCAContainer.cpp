#include "segments/ui/MRCAContainer.h"

#include <QLabel>

#include "app/App.h"
#include "ui/CustomCheckBox.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"

namespace {

const QString kNoSegment = "No Segment Selected";
const QString kDisplayOption = "Right click to set Relative's Display Option";

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::Georgia());
    return label;
}

}  // namespace

MRCAContainer::MRCAContainer(QWidget* parent)
    : QWidget(parent),
      MatchList(new ListBox(this)),
      OverlappingSegmentList(new ListBox(this)),
      DNAComparison(MakeLabel(this, kNoSegment, {520, 10, 490, 20})),
      SegmentsLabel(MakeLabel(this, kDisplayOption, {520, 260, 490, 20})),
      SegmentTitle(MakeLabel(this, "DNA Segments", {10, 10, 500, 20})),
      btnCalc(new CustomCheckBox("Calculate Relationship", this)) {
    setObjectName("AssignMRCAs");
    MatchList->setObjectName("MatchList");
    MatchList->setGeometry(10, 35, 500, 470);
    MatchList->SetColumnCount(4);
    MatchList->SetHeadings({"Chr", "Start", "End", "cMs"});
    OverlappingSegmentList->setObjectName("OverlappingSegmentList");
    OverlappingSegmentList->setGeometry(520, 285, 490, 220);
    btnCalc->setObjectName("btnCalc");
    btnCalc->setGeometry(520, 35, 200, 20);
    connect(MatchList, &ListBox::Change, this, [this] { SelectedMatch = MatchList->ListIndex(); });
}

void MRCAContainer::LoadMatches(qint64 relativeId, qint64 matchId) {
    MatchList->DeleteAllRows();
    std::optional<RowSet> segments = App::GetData(
        "SELECT Id, Chr, Start_Point, End_Point, cMs FROM Matches WHERE RelativeId = ? "
        "ORDER BY Chr, Start_Point, End_Point",
        {relativeId});
    int selected = -1;
    for (; segments && !segments->AfterLastRow(); segments->MoveToNextRow()) {
        const int row = MatchList->AddRow({segments->Text("Chr"),
                                           QString::number(segments->Double("Start_Point"), 'f', 2),
                                           QString::number(segments->Double("End_Point"), 'f', 2),
                                           QString::number(segments->Double("cMs"), 'f', 1)});
        const qint64 id = segments->Integer("Id");
        MatchList->SetRowTag(row, id);
        if (id == matchId) selected = row;
    }
    MatchList->SetListIndex(selected);
    SelectedMatch = selected;
}

void MRCAContainer::LoadMRCABox() {
    // The segment box comes with the tab's segment details.
}

void MRCAContainer::ClearMatchForm() {
    DNAComparison->setText(kNoSegment);
    SegmentsLabel->setText(kDisplayOption);
    OverlappingSegmentList->DeleteAllRows();
    MatchList->DeleteAllRows();
    SelectedMatch = -1;
}
