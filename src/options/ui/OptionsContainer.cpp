#include "options/ui/OptionsContainer.h"

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/SourceSetup.h"

OptionsContainer::OptionsContainer(QWidget* parent)
    : PageContainer(parent, {1240, 570}), DataTemplates(new DataTemplateContainer(this)) {
    setObjectName("OptionsPage");
    DataTemplates->setGeometry(200, 0, 1040, 570);
    InitResizing();
}

void OptionsContainer::OnPageChange() {
    DataTemplates->AdvancedBox->LoadProviders();
    DataTemplates->AdvancedBox->LoadSources();
    ShowTemplatesPage();
}

// Until the page has its bar of sub-pages, the templates sub-page is the one shown.
void OptionsContainer::ShowTemplatesPage() {
    MainLink::Current().SetStatus("Select and activate the import data templates to be used");
    DataTemplates->UpdateTemplateList();
}

void OptionsContainer::OnProfileChange() {
    LoadAncestrySegments();
    LoadFalsePositiveList();
}

void OptionsContainer::LoadGroupTable() {}

void OptionsContainer::LoadAncestrySegments() {}

void OptionsContainer::LoadFalsePositiveList() {}

void OptionsContainer::UpdateRoutineSources() {}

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
