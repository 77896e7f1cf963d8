#pragma once

#include <QHash>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "ancestors/PedigreePersons.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomTextField;
class ListBox;
class PedigreeContainer;
class QLabel;
class RectangleShape;

// The pedigree chart's contents: 31 boxes of five generations rooted at one
// person of a relative's or of the current profile's tree, and the panel
// that shows the clicked person's details and, for a relative's tree, saves
// them.
class Pedigree : public QWidget {
    Q_OBJECT

  public:
    // The largest root whose 31 numbers stay within 64 bits.
    static constexpr qint64 kLargestRoot = (std::numeric_limits<qint64>::max() - 15) / 16;

    explicit Pedigree(QWidget* parent);
    ~Pedigree() override;

    // The trees the boxes read. A relative's tree: the relative tree tab's
    // list, the relative and the tab's reload, which a Save runs.
    void SetRelativeTree(ListBox* list, qint64 relativeId, std::function<void()> reload);
    // The current profile's tree: the Ancestors list and the profile.
    void SetProfileTree(ListBox* list, qint64 profileId);

    // Roots the chart at seq on a relative's tree / on the profile's tree;
    // false, changing nothing, for a number below 1 or above kLargestRoot or
    // when the user keeps typed details.
    // Re-rooting forgets the chosen box and empties the panel.
    bool AddSeqNums(qint64 seq);
    bool AddAncestorSeqNums(qint64 seq);

    // Box k (1 to 31) of the chart.
    PedigreeContainer* p(int k) const { return m_boxes.at(k - 1); }
    // The first row of that number in the tree's list; nullopt without one.
    std::optional<int> ListedRow(bool relativeTree, qint64 seq);
    ListBox* TreeList(bool relativeTree) const;

    // A release on a box: the panel shows its stored person, once any typed
    // details may go.
    void BoxClicked(PedigreeContainer* box);
    // True when the panel holds no unsaved typed details or the user agrees to drop them.
    bool MayDropDetails() const;
    void btnSave_MouseUp();
    void btnClose_MouseUp();
    void Event_Open();
    void Event_Resized();

    // The box whose details the panel shows; none until a box is clicked.
    PedigreeContainer* TheContainer = nullptr;

    RectangleShape* const Rectangle1;
    QLabel* const Label1;
    RectangleShape* const UpdateBox;
    QLabel* const BoxTitle;
    QLabel* const SeqSelected;
    CustomTextField* const Name;
    CustomTextField* const Surname;
    QLabel* const Label2;
    CustomTextField* const Birth;
    CustomTextField* const BirthPlace;
    QLabel* const Label3;
    CustomTextField* const Death;
    CustomTextField* const DeathPlace;
    CustomButton* const btnSave;
    QLabel* const Instruction;
    CustomButton* const btnClose;

  signals:
    void CloseRequested();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // What a click captured: the number Save writes and the stored row then
    // behind the box.
    struct Choice {
        qint64 seq = 0;
        // The box showed no row although one may be stored.
        bool shownEmpty = true;
        // The fields as filled or last saved, to tell what the user changed.
        PedigreePersons::Details shown;
    };
    // The first row of each number in a list, and the row count it was made at.
    struct ListIndex {
        QHash<QString, int> rows;
        int rowCount = -1;
        bool stale = true;
        // Sorted by number since it was last loaded: searched without the index.
        bool ordered = false;
    };

    bool Root(qint64 seq, bool relativeTree);
    void ReadStoredPersons(bool relativeTree);
    void ClearPanel();
    void FillPanel(const PedigreeContainer& box, const PedigreePersons::Person* stored);
    const PedigreePersons::Person* StoredPerson(const PedigreeContainer& box) const;
    void SetPanelEditable(bool editable);
    // Shows each detail whole: a text wider than its field (a profile's
    // birth date, a place of a real tree) is drawn in a font made just small
    // enough, from the panel's labels' font.
    void FitDetails();
    PedigreePersons::Details TypedDetails() const;
    static std::optional<int> FindInOrder(const ListBox& list, qint64 seq);
    static void IndexList(const ListBox& list, ListIndex& index);
    static bool IsSortedByNumber(const ListBox& list);
    void FollowChanges(ListBox* list, ListIndex& index);
    // Stores the panel; false when the lookup or the write failed or the user said No.
    bool SaveDetails();

    QVector<PedigreeContainer*> m_boxes;
    ProportionalResizer ResizeMyControls1;
    QPointer<ListBox> m_relativeList;
    QPointer<ListBox> m_ancestorList;
    qint64 m_relativeId = -1;
    qint64 m_profileId = -1;
    std::function<void()> m_reloadRelativeTree;
    std::unique_ptr<PedigreePersons> m_stored;
    bool m_storedRelative = true;
    ListIndex m_relativeIndex;
    ListIndex m_ancestorIndex;
    std::optional<Choice> m_choice;
};
