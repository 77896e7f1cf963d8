#pragma once

#include <QSet>
#include <QStringList>
#include <QWidget>

#include "ui/ProportionalResizer.h"

class BasicTemplate;
class ListBox;
class RowSet;
class SourceSetup;

// "Import Data Templates", the templates sub-page of the options page: the
// stored templates and the built-in ones not stored yet (in grey), with the
// commands that add, edit, activate and remove them. Beside the list stands
// the quick-start box or, switched by the list's menu, the source set-up box.
class DataTemplateContainer : public QWidget {
    Q_OBJECT

public:
    explicit DataTemplateContainer(QWidget* parent = nullptr);

    // The built-in template rows; a built-in template is known by its index.
    QStringList BuiltinTemplates;
    // The list row that the template editor is to load; -1 for a new template.
    qint64 RowIndex = -1;

    // Nine columns, the fields of a template row; a stored template's row is
    // tagged with its Id, a built-in one's with its negated index.
    ListBox* const TemplateList;
    BasicTemplate* const BasicBox;
    // The source set-up box, in the quick-start box's place; hidden at start.
    SourceSetup* const AdvancedBox;

    // Lists the stored templates and the built-in ones whose description no
    // stored template has, sorted, and rebuilds the Import Data menu.
    void UpdateTemplateList();
    void AddSavedTemplates(const RowSet& row);
    void AddBuiltinTemplates(const QString& row, qint64 index);
    // Opens the template editor for a list row; -1 for a new template.
    void OpenEditTemplate(qint64 row);
    // The question before built-in rows replace the stored templates of their
    // descriptions; true to go on.
    static bool MayReplaceTemplates();
    // Stores the built-in rows in one transaction, then lists them; false
    // after a failure (reported), when nothing is stored.
    bool ActivateTemplates(const QStringList& rows);

    // The items of the list's context menu ("-" a separator) for the selection.
    QStringList TemplateList_ConstructContextualMenu() const;
    void TemplateList_ContextualMenuAction(const QString& item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildList();
    void Event_Open();
    void ShowContextualMenu(const QPoint& at);
    // Orders the rows by menu item, data source and description.
    void SortTemplates();
    bool HasValidSelection() const;
    void ActivateSelectedTemplate();
    void ActivateAllTemplates();
    void RemoveAllTemplates();
    void RemoveSelectedTemplates();
    // True when a stored row is no built-in template as shipped: the user made
    // or edited it, and removing it loses it.
    bool IsOwnTemplate(int row) const;

    QSet<QString> m_storedDescriptions;
    ProportionalResizer ResizeMyControls1;
};
