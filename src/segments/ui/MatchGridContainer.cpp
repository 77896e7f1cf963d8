#include "segments/ui/MatchGridContainer.h"

#include "segments/ui/SegmentMapContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

MatchGridContainer::MatchGridContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}), MatchListBox(new ListBox(this)) {
    setObjectName("MatchPage");
    setToolTip("Search matches for entered text");
    MatchListBox->setObjectName("MatchListBox");
    MatchListBox->setGeometry(10, 40, 1220, 520);
    InitResizing();
}

void MatchGridContainer::OnPageChange() {
    SegmentMapContainer* strip = Main::Instance().ChrMap();
    strip->AddMapSegments();
    strip->show();
}

void MatchGridContainer::OnProfileChange() {
    AddMatches();
    Main::Instance().ChrMap()->AddMapSegments();
}

void MatchGridContainer::ClearForm() {
    MatchListBox->DeleteAllRows();
}

void MatchGridContainer::AddMatches() {}

void MatchGridContainer::LoadSources() {}
