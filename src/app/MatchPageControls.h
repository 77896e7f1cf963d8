#pragma once

#include <QtGlobal>

// The controls of the chromosome browser page that its option list reads and
// sets. Setting one runs the page's own handler, as the user's change would.
class MatchPageControls {
public:
    enum class CheckBox { btnMaternal, btnPaternal, btnUnknown, btnHidden, btncMs, btnMaxCMS };

    virtual ~MatchPageControls() = default;

    // The selected row of the chromosome chooser btnChr ("1" to "22", then
    // "X"); -1 when no row is selected.
    virtual qint64 ChromosomeRow() const = 0;
    // Selects a row of btnChr; false, changing nothing, when it has no such row.
    virtual bool SelectChromosomeRow(qint64 row) = 0;
    virtual bool IsChecked(CheckBox box) const = 0;
    virtual void SetChecked(CheckBox box, bool ticked) = 0;
};
