#pragma once

#include <QStringList>

#include "ancestors/ui/AncestorContainer.h"

// The Ancestors page with its refreshes recorded in the order called.
class AncestorRefreshPage : public AncestorContainer {
  public:
    void LoadAncestors() override { calls.append("LoadAncestors"); }
    void UpdateDropDownList() override { calls.append("UpdateDropDownList"); }
    void UpdateNewProfileSurnames() override { calls.append("UpdateNewProfileSurnames"); }
    QStringList calls;
};
