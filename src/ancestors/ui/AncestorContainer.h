#pragma once

#include "ui/PageContainer.h"

// The ancestors page (page 4): the current profile's tree as a list.
class AncestorContainer : public PageContainer {
    Q_OBJECT

public:
    explicit AncestorContainer(QWidget* parent = nullptr);

    void OnPageChange() override { LoadAncestors(); }
    void OnProfileChange() override { LoadAncestors(); }
    void ClearForm() override;
    // Reloads the current profile's tree under the page's side filter.
    virtual void LoadAncestors();
    // Brings the stored trees of an older database to the current form.
    void UpgradeAncestors();
};
