/*
 * Gives the import its windows and passes its events to the main window. The constructor installs
 * the object as the ImportLink and the destructor removes it, so import code can reach it in
 * between. Start requests go on to TemplateImport with this controller as their argument, and the
 * thread's ImportEnded signal comes back as a callback. Each callback in m_pages may be empty and
 * is tested before it is called.
 */
#include "import/ui/ImportController.h"

#include <QApplication>

#include "app/App.h"
#include "import/ui/TemplateImport.h"
#include "ui/CustomButton.h"
#include "ui/Windows.h"

ImportController::ImportController(QWidget* window, Pages pages)
    : m_window(window), m_pages(std::move(pages)) {
    ImportLink::Install(this);
    connect(&m_thread, &ImportThread::ImportEnded, this, [this] {
        if (m_pages.importEnded) m_pages.importEnded();
    });
}

ImportController::~ImportController() {
    // Runs before the members are destroyed, so the link no longer names this object when m_thread
    // goes.
    ImportLink::Install(nullptr);
}

void ImportController::CloseSummary() {
    Globals::ShutDown(m_summary);
}

void ImportController::CloseImportWindows() {
    CloseSummary();
    Globals::ShutDown(m_pasteWindow);
}

void ImportController::SetPagesEnabled(bool enabled) {
    if (m_pages.pagePanel) m_pages.pagePanel->setEnabled(enabled);
}

void ImportController::Beep() {
    QApplication::beep();
}

double ImportController::MainResizeRatio() const {
    return m_pages.resizeRatio ? m_pages.resizeRatio() : 1.0;
}

void ImportController::ShowImportSummary() {
    ImportSummary summary(m_window, MainResizeRatio(), m_pages.resetRelativeListIfAsked);
    summary.setWindowTitle(App::ImportTitle);
    summary.btnShowLog->setEnabled(App::LogFileAvailable);
    // The summary is a local object, so m_summary names it only while ShowWindow runs; that is how
    // CloseSummary can reach it.
    m_summary = &summary;
    Globals::ShowWindow(&summary);
    m_summary = nullptr;
}

void ImportController::ShowPasteWindow(const QString& matchSource, QStringList& lines) {
    Globals::ShutDown(m_pasteWindow);
    CopyPaste window(m_window, MainResizeRatio(), matchSource, lines);
    m_pasteWindow = &window;
    Globals::ShowWindow(&window);
    m_pasteWindow = nullptr;
}

void ImportController::AssignAhnentafelGroupNames() {
    if (m_pages.assignAhnentafelGroupNames) m_pages.assignAhnentafelGroupNames();
}

void ImportController::StartRelativeTriangulations(qint64 relativeId) {
    TemplateImport::ImportRelativeTriangulations(*this, relativeId);
}

void ImportController::StartTemplateImport(const QString& provider, const QString& description) {
    TemplateImport::ImportMenuItem_Action(*this, provider, description);
}
