#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "import/ImportLink.h"
#include "import/ImportThread.h"
#include "import/ui/CopyPaste.h"
#include "import/ui/ImportSummary.h"
#include "ui/ImportControl.h"

class QWidget;

// The window side of the import, on the user-interface thread: it owns the
// import thread, shows the paste window, disables the page panel while an
// import runs, beeps and shows the import summary when it ends. The main
// window hands it its pages.
class ImportController : public QObject, public ImportLink, public ImportControl {
    Q_OBJECT

public:
    // What the main window lends the import.
    struct Pages {
        // Disabled while an import runs.
        QWidget* pagePanel = nullptr;
        // The main window's resizing ratio; the summary's opening size follows it.
        std::function<double()> resizeRatio;
        // After an ahnentafel import.
        std::function<void()> assignAhnentafelGroupNames;
        // When the summary closes: resets the relative list page if an import asked for it.
        std::function<void()> resetRelativeListIfAsked;
        // When an import has ended and written its ImportList row.
        std::function<void()> importEnded;
    };

    // Installs itself as the import's window side; window owns the summary and
    // paste windows.
    ImportController(QWidget* window, Pages pages);
    ~ImportController() override;

    ImportThread& ImportData() { return m_thread; }
    // The open summary window, or null.
    ImportSummary* Summary() const { return m_summary; }
    void CloseSummary();
    // The open paste window, or null.
    CopyPaste* PasteWindow() const { return m_pasteWindow; }

    void AbortImport() override { m_thread.AbortOnEscape(); }
    void CloseImportWindows() override;
    void StartTemplateImport(const QString& provider, const QString& description) override;
    void StartRelativeTriangulations(qint64 relativeId) override;

    void SetPagesEnabled(bool enabled) override;
    void Beep() override;
    void ShowImportSummary() override;
    void ShowPasteWindow(const QString& matchSource, QStringList& lines) override;
    void AssignAhnentafelGroupNames() override;

private:
    double MainResizeRatio() const;

    QWidget* m_window;
    Pages m_pages;
    ImportThread m_thread;
    QPointer<ImportSummary> m_summary;
    QPointer<CopyPaste> m_pasteWindow;
};
