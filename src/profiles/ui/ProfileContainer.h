#pragma once

#include "ui/PageContainer.h"

// The profiles page (page 1): the profile persons, their keys per source and
// their import history.
class ProfileContainer : public PageContainer {
    Q_OBJECT

public:
    explicit ProfileContainer(QWidget* parent = nullptr);

    void OnPageChange() override;
    void ClearForm() override;
    void LoadProfileList();
    // Gives a relative one more key at a source, unless the key is blank or
    // some relative already holds it there.
    void AddMatchKeys(qint64 relativeId, qint64 sourceCode, const QString& key);

    qint64 ProfileId = -1;
    qint64 RelativeId = -1;
};
