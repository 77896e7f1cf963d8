#pragma once

#include <QDialog>
#include <QVector>
#include <optional>

#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomRadioButton;
class CustomTextField;
class RelativeListContainer;

// "Advanced Search": finds relatives by up to fourteen fields at once, any or
// all of them, and lists them on the relative list page behind it. Keeps
// nothing between openings and writes nothing.
class AdvanceSearch : public QDialog {
    Q_OBJECT

  public:
    // list: the relative list page that shows what is found; mainRatio: the
    // main window's scale, which scales the opening size.
    AdvanceSearch(RelativeListContainer& list, float mainRatio, QWidget* parent = nullptr);

    // Runs the search steps over the fields and fills the relative list with
    // the relatives found; gives the rows listed. Nothing without a loaded
    // database, or after a database error (reported).
    std::optional<int> LoadSearchResults();

    void btnSearch_MouseUp(int x, int y);
    void btnClose_MouseUp(int x, int y);
    // The key-up handler of every criteria field: a typed double quote removes
    // every double quote from the field.
    void Criteria_KeyUp(CustomTextField* field, const QString& key);

    CustomRadioButton* const btnAll;
    CustomRadioButton* const btnAny;
    CustomTextField* const NameList;
    CustomTextField* const EmailList;
    CustomTextField* const SurnameList;
    CustomTextField* const AncestorList;
    CustomTextField* const MatchKeyList;
    CustomTextField* const ContactList;
    CustomTextField* const MRCANotesList;
    CustomTextField* const ResearchNotesList;
    CustomTextField* const FamilyLocationList;
    CustomTextField* const GroupNameList;
    CustomTextField* const MaternalHaploList;
    CustomTextField* const PaternalHaploList;
    CustomTextField* const AhnentafelName;
    CustomTextField* const AhnentafelLocation;
    CustomButton* const btnSearch;
    CustomButton* const btnClose;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct SearchStep {
        const char* key;
        CustomTextField* field;
    };

    void BuildControls();
    void ConnectHandlers();
    void Event_Open(float mainRatio);
    // The steps in their order: the search key and the field whose text it takes.
    QVector<SearchStep> SearchSteps() const;
    QVector<qint64> FoundRelatives() const;

    RelativeListContainer& m_list;
    ProportionalResizer ResizeMyControls1;
};
