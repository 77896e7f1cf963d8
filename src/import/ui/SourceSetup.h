#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomCheckBox;
class CustomLabelAction;
class CustomPopupMenu;
class CustomTextField;
class DataTemplateContainer;
class ListBox;
class RowSet;

// "Advanced Template Options": the form that adds a source or changes a stored
// one (only the colour of a built-in source), the providers that head the
// Import Data menu, and the removal of a source with its data or of a provider
// with its templates.
class SourceSetup : public QWidget {
    Q_OBJECT

public:
    explicit SourceSetup(DataTemplateContainer& page, QWidget* parent = nullptr);

    // The code of the stored source shown in the form; -1 for none or a new one.
    qint64 SourceCode = -1;

    CustomLabelAction* const CustomLabelAction1;
    // "Select Source", the sources (tagged with their NoDelete flag), "ADD New Source".
    CustomPopupMenu* const SourceList;
    CustomTextField* const SourceName;
    CustomTextField* const Shortname;
    // Its text colour is the source's colour.
    CustomLabelAction* const SetColor;
    // What the source delivers: a check box and a text per row.
    ListBox* const InputType;
    ListBox* const DataType;
    ListBox* const ProfileLocation;
    CustomCheckBox* const IncludeRelativeData;
    CustomCheckBox* const DivideBasePairs;
    CustomButton* const btnSave;
    CustomTextField* const ProviderName;
    CustomButton* const btnAdd;
    CustomLabelAction* const CustomLabelAction2;
    CustomPopupMenu* const DeleteSource;
    CustomPopupMenu* const DeleteProvider;

    // Rebuilds App::SourceList from the Sources table, refills both source
    // popups (choosing the row at the same position again) and has the other
    // pages refresh their source choices.
    void LoadSources();
    // Enables the form's fields for a built-in source (only the colour), a new
    // one or a stored one added by the user, and moves the focus.
    void SourceEnable(bool noDelete, bool isNew);
    // Empties the form: no texts, black, nothing ticked, code -1, Save disabled.
    void ResetForm();
    // Writes App::ProviderList into the table, reloads it and refills the
    // popup of removable providers.
    void LoadProviders();

    QColor SourceColor() const;

    // Source form
    void SourceList_Change();
    void SourceName_KeyUp(const QString& key);
    void Shortname_KeyUp(const QString& key);
    void SetColor_MouseUp(int x, int y);
    void btnSave_MouseUp(int x, int y);
    void CustomLabelAction1_MouseUp(int x, int y);
    // A tick by the user in a capability list.
    void DataType_CellAction(int row, int column);
    void ProfileLocation_CellAction(int row, int column);

    // Removals
    void DeleteSource_Change();
    void DeleteProvider_Change();

    // Providers
    void btnAdd_MouseUp(int x, int y);
    void ProviderName_KeyUp(const QString& key);
    void CustomLabelAction2_MouseUp(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the source form shows: the values that Save stores.
    struct SourceForm {
        QString name;
        QString shortName;
        QRgb color = 0;
        QStringList inputTypes;
        QStringList dataTypes;
        QStringList profileLocations;
        bool includeRelativeData = false;
        bool divideBasePairs = false;
    };
    SourceForm ShownForm() const;
    // The values in the controls; the two flags show while "DNA Segments" is ticked.
    void ShowForm(const SourceForm& form);
    // The stored row as the form would show it.
    SourceForm FormOf(const RowSet& row) const;
    // Notes the shown values as the ones loaded: none is an edit.
    void NoteLoaded();
    // After a reload of the same row: every control that the user had changed
    // shows the user's value again and keeps the value it was changed from.
    void KeepEdits(const SourceForm& edited, const SourceForm& editedFrom);
    // A stored source's edits over its stored row as it is now, after asking
    // where the user changed a value that was changed meanwhile; false when
    // the user keeps the stored source, which the form then shows.
    bool TakeStoredSource();

    void BuildSourceFrame();
    void BuildProviderFrames();
    void Connect();
    void SetSourceColor(const QColor& color);
    void LoadStoredSource(const QString& name);
    void RefreshOtherSourceLists();
    // The ticked words of the three lists; false, after telling the user, while
    // a list has none.
    bool CheckCapabilities(QStringList& inputTypes, QStringList& dataTypes,
                           QStringList& profileLocations);
    bool AddProviderNamed(const QString& name, const QString& inUseMessage);

    DataTemplateContainer& m_page;
    // The form's values as loaded, or the value each edited one was changed
    // from; and the connection they were read from.
    SourceForm m_loaded;
    quint64 m_loadedConnection = 0;
    ProportionalResizer ResizeMyControls1;
};
