#pragma once

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>

#include "app/MainLink.h"
#include "app/MatchPageControls.h"

// The chromosome browser's controls, held as plain values: a chooser of 23
// rows and six check boxes.
class FakeMatchPage : public MatchPageControls {
public:
    qint64 ChromosomeRow() const override { return chromosomeRow; }
    bool SelectChromosomeRow(qint64 row) override;
    bool IsChecked(CheckBox box) const override { return checked.value(box, false); }
    void SetChecked(CheckBox box, bool ticked) override { checked[box] = ticked; }

    qint64 chromosomeRow = -1;
    QMap<CheckBox, bool> checked;
};

// A main window for core tests: it installs itself as the link for its
// lifetime and records the profile calls and the relative-page saves.
class FakeMainLink : public MainLink {
public:
    FakeMainLink();
    ~FakeMainLink() override;

    bool CheckForChange(bool noQuestion) override;
    MatchPageControls* MatchPage() override { return hasPage ? &page : nullptr; }
    std::optional<qint64> CurrentProfileId() const override { return currentProfile; }
    void SetCurrentProfile(qint64 id) override;
    void SetProfile(qint64 id) override;
    void RemoveRelatives(const QSet<qint64>& relativeIds) override;
    void SetResetRelativeList() override { ++resetRelativeListCalls; }
    void RecordsChanged(const RecordChanges& changes) override;

    FakeMatchPage page;
    bool hasPage = true;
    QSet<qint64> storedProfiles;  // the Ids that SetCurrentProfile can make current
    std::optional<qint64> currentProfile;
    qint64 selectedProfile = -1;  // the profile selector's row, by Id
    int checkForChangeCalls = 0;
    QVector<qint64> removedRelatives;  // the relatives dropped, call by call, each call's sorted
    int removeRelativesCalls = 0;
    int resetRelativeListCalls = 0;
    QVector<RecordChanges> toldChanges;  // every notice, in the order told
};
