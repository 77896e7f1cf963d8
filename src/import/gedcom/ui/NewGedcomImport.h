#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

#include "db/RowSet.h"
#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomTextField;
class GedcomStaging;
class ListBox;
class QLabel;
class ScalingFrame;

// "Import Gedcom Ancestors": loads a GEDCOM file into a staging database held
// in memory and lets the user say which of its people is the person of which
// profile. Closing empties the user database's hand-over table Ancestors.
class NewGedcomImport : public QDialog {
    Q_OBJECT

  public:
    // ratio: the main window's resizing ratio, which scales the opening size.
    NewGedcomImport(QWidget* parent, double ratio);
    ~NewGedcomImport() override;

    // Holds every control but the profile list; they scale with it.
    ScalingFrame* const ContentsBlock;
    QLabel* const Label1;
    CustomTextField* const NameSearch;
    CustomButton* const btnSaveAncestors;
    CustomButton* const btnLoadGedcom;
    CustomButton* const btnOkay;
    // Columns: shown name, "b. year", side mark (hidden); row tag: staging Id as text.
    ListBox* const AncestorList;
    // Row tag: the profile's Id.
    ListBox* const Profile_Listbox;

    // Asks for a GEDCOM file and stages it; a cancel or a file that cannot be
    // read leaves the earlier staging as it was.
    void LoadGedcom();
    // Refills the person list from the staged people, sorted by shown name.
    void LoadAncestors();
    void Profile_Listbox_Open();
    // "Load Ancestors" is enabled only while both lists have a selected row.
    void EnableButton();
    // Return selects the first person from the top whose shown name starts with the field's text.
    void NameSearch_KeyUp(const QString& key);
    // The staged rows with that GEDCOM number; nothing when there is no staging.
    std::optional<RowSet> GetAncestor(qint64 gedcomId);

    void btnLoadGedcom_MouseUp(int x, int y);
    void btnSaveAncestors_MouseUp(int x, int y);
    void btnOkay_MouseUp(int x, int y);

    // Locks the window and the main window's pages while a save runs, and gives them back.
    void DisableWindow();
    void EnableWindow();

    GedcomStaging* inMemoryDB() const { return m_staging.get(); }
    qint64 pId = -1;
    qint64 aId = -1;
    // True once a save has completed.
    bool MadeAChange = false;

    // Every way out (the Close button, the close box, Escape) ends here and runs
    // the closing step; refused while a load or a save runs.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Event_Open();
    void Event_Close();
    // Reads and stages the file; false when it could not be read.
    bool StageFile(const QString& path);
    // The save steps after a confirmed choice; "Gedcom load complete" only after success.
    void SaveAncestors();
    // The standard surnames and group names of the trees saved in this window.
    void SetUpGroupNames();

    ProportionalResizer ResizeMyControls1;
    double m_ratio;
    bool m_opened = false;
    bool m_loading = false;
    bool m_saving = false;
    bool m_closing = false;
    std::unique_ptr<GedcomStaging> m_staging;
    // The profiles saved in this window, each once, in the order saved.
    QList<qint64> m_savedProfiles;
};

namespace GedcomOpener {
// The Ancestors page's "Load Gedcom": without a current profile it says so;
// while an import runs nothing opens; otherwise a new window is kept in
// GedcomWindow while it is shown modally, then cleared.
void btnLoadGedcom_MouseUp(QPointer<NewGedcomImport>& GedcomWindow, QWidget* parent);
}  // namespace GedcomOpener
