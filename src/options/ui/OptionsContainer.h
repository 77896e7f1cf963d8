#pragma once

#include "ui/PageContainer.h"

class DataTemplateContainer;

// The options page (page 6): the application options and the tables page.
class OptionsContainer : public PageContainer {
    Q_OBJECT

public:
    explicit OptionsContainer(QWidget* parent = nullptr);

    // Sub-page 0, the import data templates.
    DataTemplateContainer* const DataTemplates;

    void OnPageChange() override;
    void OnProfileChange() override;
    void LoadGroupTable();
    void LoadAncestrySegments();
    void LoadFalsePositiveList();
    // The source choice of the database routines sub-page.
    void UpdateRoutineSources();
    // Whether the window may be resized with its contents. Switching the
    // window-resizing option asks first, then saves it and quits, since the
    // program must start again with it.
    bool EnableWindowResizing(bool allow);

    bool hasDataChanged = false;
    QString DeleteResult = "If yes, these will be permanently removed from the database.";
    bool isPageLoaded = false;
    qint64 CurrentPage = 0;
    qint64 RandomColor = 1;

private:
    void ShowTemplatesPage();
    void SwitchWindowResizing(bool on);
};
