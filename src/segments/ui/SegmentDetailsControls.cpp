#include <QComboBox>
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/Platform.h"
#include "common/Conversions.h"
#include "common/TextHelpers.h"
#include "segments/ui/SegmentDetails.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"

void SegmentDetails::Permanent_Action() {
    const bool permanent = Permanent->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{SegmentColor, ResearchNotes, Confirmed, btnSave})
        control->setEnabled(permanent);
    // Without the permanent flag the segment shows its generation's colour;
    // a generation below 0 has no palette entry and shows black.
    if (!permanent) SetShownColor(App::GetColor(Globals::LeadingInteger(Generation->text())));
}

void SegmentDetails::SegmentColor_MouseUp(int, int) {
    btnSave->setEnabled(false);
    const QColor shown = ShownColor();
    const QColor chosen = Platform::Current().ChooseColor("Select a Color", shown);
    // A cancel gives the starting colour back: nothing was picked.
    if (chosen != shown) m_colorChosen = true;
    SetShownColor(chosen);
    btnSave->setEnabled(true);
}

void SegmentDetails::btnChr_Open() {
    for (int chr = 1; chr <= 22; ++chr) btnChr->addItem(QString::number(chr));
    btnChr->addItem("X");
    btnChr->setCurrentIndex(-1);
}

void SegmentDetails::GroupName_KeyUp(const QString& key) {
    if (key == "\"") GroupName->setEditText(Globals::NoDoubleQuote(GroupName->currentText()));
}
