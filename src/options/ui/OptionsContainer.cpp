#include "options/ui/OptionsContainer.h"

#include "app/App.h"
#include "app/Dialogs.h"

OptionsContainer::OptionsContainer(QWidget* parent) : PageContainer(parent, {1240, 570}) {
    setObjectName("OptionsPage");
    InitResizing();
}

void OptionsContainer::OnProfileChange() {
    LoadAncestrySegments();
    LoadFalsePositiveList();
}

void OptionsContainer::LoadAncestrySegments() {}

void OptionsContainer::LoadFalsePositiveList() {}

bool OptionsContainer::EnableWindowResizing(bool allow) {
    if (App::UseResizeMyControls) {
        if (allow) return true;
        if (!Globals::YesNo({}, "Do you want to disable Window resizing?  ",
                            "This improves performance."))
            return true;
        SwitchWindowResizing(false);
        return false;
    }
    if (!Globals::YesNo({}, "Do you want to enable Window resizing?  ",
                        "Warning:  Some computers/operating systems do not work correctly with "
                        "the resizing logic and it can affect performance.  This can be reset "
                        "in Options."))
        return false;
    SwitchWindowResizing(true);
    return true;
}

void OptionsContainer::SwitchWindowResizing(bool on) {
    App::UseResizeMyControls = on;
    App::SaveOptions();
    Globals::ShowMsg("Please restart");
    App::Quit();
}
