/*
 * Wires the program together and runs the event loop. The application comes first, then the
 * platform, the main window and the import controller, each handed to those that need it; the
 * pages' callbacks let imports reach the window. The database is opened only once the loop is
 * running.
 */
#include "ui/Main.h"

#include <QTimer>
#include <cstdlib>
#include <exception>

#include "app/App.h"
#include "app/MainLink.h"
#include "import/ui/ImportController.h"
#include "maintenance/AhnentafelRoutines.h"
#include "ui/PagePanel.h"
#include "ui/QtPlatform.h"
#include "ui/TskApplication.h"

int main(int argc, char** argv) {
    std::set_terminate([] {
        // Nothing can be shown safely any more; the next start asks for the database.
        App::DeleteOptionsFile();
        std::abort();
    });
    TskApplication application(argc, argv);
    QtPlatform platform;
    Platform::Install(&platform);
    Main window;
    platform.SetParentWindow(&window);
    MainLink::Install(&window);
    ImportController::Pages pages;
    pages.pagePanel = window.myPagePanel();
    pages.resizeRatio = [&window] { return window.ResizeRatio; };
    pages.assignAhnentafelGroupNames = [] {
        AhnentafelRoutines::AssignAhnentafelGroupNames(false);
    };
    pages.resetRelativeListIfAsked = [&window] { window.ResetRelativeListIfAsked(); };
    pages.importEnded = [&window] { window.ShowImportEnd(); };
    // Declared after the window and so destroyed before it, which keeps the references to window
    // in the callbacks valid.
    ImportController imports(&window, pages);
    window.SetImportControl(&imports);
    window.show();
    // Exceptions are caught inside the callback because they must not travel through Qt's event
    // loop.
    QTimer::singleShot(0, [] {
        try {
            App::Event_Open();
        } catch (const std::exception& error) {
            App::Event_UnhandledException(QString::fromUtf8(error.what()));
        }
    });
    const int result = application.exec();
    // Both links are cut while the objects still exist, so that no pointer is left to the
    // controller or the window as they are destroyed.
    window.SetImportControl(nullptr);
    MainLink::Install(nullptr);
    return result;
}
