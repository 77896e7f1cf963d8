/*
 * Runs the pedigree window from opening to closing. Open builds the dialog on the stack, publishes
 * its address in App::PedigreeWindow, has the caller root the chart, and shows the window only if
 * that succeeded. Later size changes reach the chart through resizeEvent and the resizer.
 */
#include "ancestors/ui/PedigreeChart.h"

#include "ancestors/ui/Pedigree.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/Main.h"
#include "ui/Windows.h"

namespace {

constexpr int kDesignWidth = 1020;
constexpr int kDesignHeight = 513;

}  // namespace

PedigreeChart::PedigreeChart(QWidget* parent, double ratio)
    : AskingDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ThePedigree(new Pedigree(this)) {
    setObjectName("PedigreeChart");
    setWindowTitle("Pedigree Chart");
    setFont(Fonts::Georgia());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kDesignWidth, kDesignHeight);
    ThePedigree->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    connect(ThePedigree, &Pedigree::CloseRequested, this, &QDialog::close);
    Event_Open(ratio);
}

void PedigreeChart::Event_Open(double ratio) {
    // The resizer gets its design size and anchors before PlaceWindow, which may change the
    // window's size and so lead to SizAll.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    ResizeMyControls1.SetAnchors(ThePedigree, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    Globals::PlaceWindow(this, ratio, {kDesignWidth, kDesignHeight});
}

bool PedigreeChart::MayClose() const { return ThePedigree->MayDropDetails(); }

void PedigreeChart::Event_Resized() { ResizeMyControls1.SizAll(this); }

void PedigreeChart::resizeEvent(QResizeEvent* event) {
    AskingDialog::resizeEvent(event);
    Event_Resized();
}

bool PedigreeChart::Open(QWidget* parent, const std::function<bool(Pedigree&)>& setUp) {
    Globals::ShutDown(App::PedigreeWindow);
    PedigreeChart chart(parent, Main::CurrentResizeRatio());
    App::PedigreeWindow = &chart;
    const bool rooted = setUp(*chart.ThePedigree);
    if (rooted) Globals::ShowWindow(&chart);
    // The chart is destroyed when this function returns, so the pointer is cleared on both
    // outcomes; otherwise it would dangle.
    App::PedigreeWindow = nullptr;
    if (!rooted) Globals::ShowMsg("The selected row has no ahnentafel number.");
    return rooted;
}
