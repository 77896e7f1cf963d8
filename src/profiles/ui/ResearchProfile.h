#pragma once

#include <QDialog>

#include "ui/ProportionalResizer.h"

class Canvas;
class CustomButton;
class CustomPopupMenu;
class ListBox;
class QLabel;
class RectangleShape;

// "Add DNA Segments to a Research Profile": lists the relatives of a group
// whose status is "MRCA" and copies the segments of the chosen ones, with the
// overlapping segments of their ICW relatives, into the research profile.
class ResearchProfile : public QDialog {
    Q_OBJECT

  public:
    explicit ResearchProfile(QWidget* parent = nullptr);

    // The profile that receives the segments; the opener sets it with SetProfile.
    qint64 ProfileId = -1;
    // Makes the profile the one that receives the segments and shows its name.
    void SetProfile(qint64 profileId);

    enum Column { colRelative = 0, colStatus = 1, colDate = 2, colNote = 3 };

    RectangleShape* const Rectangle16;
    Canvas* const Canvas1;
    QLabel* const ProfileName1;
    QLabel* const ProfileName;
    CustomPopupMenu* const btnSelectGroup;
    CustomButton* const btnCancel;
    QLabel* const Steps;
    ListBox* const RelativeListBox;

    void LoadGroups();
    void btnSelectGroup_Change();
    void btnCancel_MouseUp(int x, int y);
    QStringList RelativeListBox_ConstructContextualMenu(const QPoint& at) const;
    bool RelativeListBox_ContextualMenuAction(const QString& item);
    // Copies the relatives' segments of the group, one relative after the
    // other; false after a database error, which ends the command.
    bool AddSegments(const QVector<qint64>& relativeIds, const QString& groupName);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Event_Open();
    void RelativeListBox_Open();
    void ConnectControls();
    void AddSelectedSegments();

    ProportionalResizer ResizeMyControls1;
};
