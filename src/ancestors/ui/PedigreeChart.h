#pragma once

#include <functional>

#include "ui/AskingDialog.h"
#include "ui/ProportionalResizer.h"

class Pedigree;

// "Pedigree Chart": the modal window of five generations of a tree.
class PedigreeChart : public AskingDialog {
    Q_OBJECT

  public:
    // ratio: the main window's resizing ratio, which scales the opening size.
    PedigreeChart(QWidget* parent, double ratio);

    // Closes a chart still held in App::PedigreeWindow, makes a new one held
    // there, lets setUp give it its tree and root, shows it modally and
    // forgets it when it closes. A setUp that refuses its root shows nothing
    // and says so; then false.
    static bool Open(QWidget* parent, const std::function<bool(Pedigree&)>& setUp);

    Pedigree* const ThePedigree;

    void Event_Resized();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool MayClose() const override;

  private:
    void Event_Open(double ratio);

    ProportionalResizer ResizeMyControls1;
};
