#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <functional>

#include "app/MainLink.h"
#include "import/ImportLink.h"

// Records what the import asks of the main window and the other windows, and
// whether any of it came from a thread other than the user-interface thread.
class ImportRecorders : public MainLink, public ImportLink {
public:
    ImportRecorders() {
        MainLink::Install(this);
        ImportLink::Install(this);
    }
    ~ImportRecorders() override {
        MainLink::Install(nullptr);
        ImportLink::Install(nullptr);
    }

    void SetStatus(const QString& text) override {
        Check();
        statuses.append(text);
    }
    void SetPagesEnabled(bool enabled) override {
        Check();
        pagesEnabled.append(enabled);
    }
    void Beep() override {
        Check();
        ++beeps;
    }
    void ShowImportSummary() override {
        Check();
        ++summaries;
        if (onSummary) onSummary();
    }
    void ShowPasteWindow(const QString& matchSource, QStringList& lines) override {
        Check();
        pasteSources.append(matchSource);
        if (onPaste) onPaste(lines);
    }
    void AssignAhnentafelGroupNames() override {
        Check();
        ++groupNameRuns;
    }

    QStringList statuses;
    // The data source that each paste window was opened for.
    QStringList pasteSources;
    QList<bool> pagesEnabled;
    int beeps = 0;
    int summaries = 0;
    int groupNameRuns = 0;
    int offThread = 0;
    std::function<void()> onSummary;
    std::function<void(QStringList&)> onPaste;

private:
    void Check() {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offThread;
    }
};
