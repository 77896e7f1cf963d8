#pragma once

#include <QVector>
#include <QWidget>

#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomRadioButton;
class DataTemplateContainer;
class QButtonGroup;

// "Basic Quick Start Template Selection": one choice per testing company of
// where its data come from; activating stores the built-in templates of each
// chosen origin.
class BasicTemplate : public QWidget {
    Q_OBJECT

public:
    explicit BasicTemplate(DataTemplateContainer& page, QWidget* parent = nullptr);

    CustomRadioButton* const btn23;
    CustomRadioButton* const btn23DG;
    CustomRadioButton* const btn529;
    CustomRadioButton* const btnFTDNA;
    CustomRadioButton* const btnFTDG;
    CustomRadioButton* const btnGenesisBasic;
    CustomRadioButton* const btnGenesisTier1;
    CustomRadioButton* const btnMHDGC;
    CustomRadioButton* const btnMH;
    CustomRadioButton* const btnMHDC;
    CustomRadioButton* const btnMHPT;
    CustomButton* const btnClear;
    CustomButton* const btnActivateTemplates;

    // Stores every built-in template of the provider and data source, in one transaction.
    void AddTemplates(const QString& provider, const QString& dataSource);
    // The built-in template rows of the provider and data source, in list order.
    QStringList TemplatesOf(const QString& provider, const QString& dataSource) const;
    void btnActivateTemplates_MouseUp(int x, int y);
    void btnClear_MouseUp(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Origin;
    void BuildHeader();
    // A group box of origins of one company's data, from the top of the box.
    void AddGroup(const QString& title, int top, const QVector<Origin>& origins);

    DataTemplateContainer& m_page;
    QVector<QButtonGroup*> m_groups;
    ProportionalResizer ResizeMyControls1;
};
