#include "relatives/ui/LinkControl.h"

#include <QSignalBlocker>

#include "ui/CustomTextField.h"
#include "ui/Fonts.h"

LinkControl::LinkControl(QWidget* parent) : QWidget(parent), Email(new CustomTextField(this)) {
    setObjectName("Links");
    Email->setObjectName("Email");
    Email->setGeometry(10, 10, 475, 20);
    Email->setFont(Fonts::Georgia());
    Email->setPlaceholderText("Contact's Email Addresses");
    connect(Email, &CustomTextField::textChanged, this, &LinkControl::EmailChanged);
}

void LinkControl::LoadSources() {
    // The source choices come with the panel's link fields.
}

void LinkControl::LoadRelativeLinks(qint64 relativeId, bool convertedLinks) {
    (void)convertedLinks;
    RelativeId = relativeId;
}

void LinkControl::SaveTreeLink(bool showMessage) {
    // The link fields and their source choices come with the panel's links.
    (void)showMessage;
}

void LinkControl::SaveProfileLink(bool showMessage) { (void)showMessage; }

void LinkControl::ClearLinkControl() {
    RelativeId = -1;
    {
        const QSignalBlocker quiet(Email);
        Email->clear();
    }
    FTChanged = false;
    ProfileLinkChanged = false;
}
