#pragma once

#include <QVector>

#include "reports/NarrativeDocument.h"
#include "ui/AskingDialog.h"
#include "ui/ContextMenus.h"
#include "ui/ProportionalResizer.h"

class AncestorContainer;
class CustomButton;
class NarrativeStore;
class NarrativeTextArea;
class QLabel;
class QTextDocument;
class RectangleShape;

// "Working Document": the styled write-up about one ancestor of the current
// profile, kept per profile and ancestor number.
class DocumentAncestor : public AskingDialog {
    Q_OBJECT

  public:
    // ratio: the main window's resizing ratio, which scales the opening size.
    explicit DocumentAncestor(QWidget* parent = nullptr, double ratio = 1.0);

    bool hasChanged = false;
    qint64 Seq = -1;
    // The ancestor's ProfileAhnentafel Id, which the timeline reads; set by
    // the opener from the row that opened the window.
    qint64 AncestorId = -1;
    // The page whose list marks the ancestors with a working document.
    AncestorContainer* AncestorPage = nullptr;

    RectangleShape* const Rectangle16;
    NarrativeTextArea* const Narrative;
    QLabel* const AncestorName;
    CustomButton* const btnDelete;
    CustomButton* const btnBold;
    CustomButton* const btnItilac;
    CustomButton* const btnUnderline;
    CustomButton* const btnUnindent;
    CustomButton* const btnIndent;
    CustomButton* const btnLeft;
    CustomButton* const btnCenter;
    CustomButton* const btnRight;
    CustomButton* const btnSave;
    CustomButton* const btnCancel;

    // Selects the last paragraph and makes it bold and centred, underlined too when asked.
    void BoldAndCenter(bool underline);
    void AlignIt(const QString& letter, qint64 position);
    // The ancestor's stored name: the title line of a new document and what
    // the document is stored under; the label shows it as the privacy option does.
    void SetAncestorName(const QString& storedName);
    // The stored document of the current profile and Seq, or a new title block.
    void LoadNarrative();
    void AddNarrativeTitle();
    // Selects the last paragraph and makes it italic and centred, underlined too when asked.
    void ItalicIt(bool underline);

    QVector<ContextMenus::Entry> Narrative_ConstructContextualMenu() const;
    bool Narrative_ContextualMenuAction(const QString& item);
    void Narrative_TextChange() { hasChanged = true; }

    void btnSave_MouseUp(int x, int y);
    void btnDelete_MouseUp(int x, int y);
    void btnBold_MouseUp(int x, int y);
    void btnItilac_MouseUp(int x, int y);
    void btnUnderline_MouseUp(int x, int y);
    void btnLeft_MouseUp(int x, int y);
    void btnCenter_MouseUp(int x, int y);
    void btnRight_MouseUp(int x, int y);
    void btnIndent_MouseUp(int x, int y);
    void btnUnindent_MouseUp(int x, int y);
    void btnCancel_MouseUp(int x, int y);

  protected:
    bool MayClose() const override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Event_Open(double ratio);
    void ConnectControls();
    void SetAppend();
    void SelectLastParagraph();
    void AppendSection(const QString& heading);
    void AppendTimeline();
    void AppendConfidence(const QString& word);
    void AppendSignature();
    void ResetFont();
    void CopyText();
    NarrativeDocument Document() const;
    NarrativeStore Store() const;
    void UpdateMarker();
    // Under the privacy option the narrative becomes a read-only copy that
    // shows the ancestor's name disguised, with the document as read behind it.
    void ShowDocument();
    // The document that Save stores: the narrative, or the one behind its copy.
    QTextDocument& StoredDocument() const;

    qint64 m_profileId = -1;
    QString m_ancestorName;
    // Under the privacy option, the document as read or last stored; else null.
    QTextDocument* m_storedDocument = nullptr;
    ProportionalResizer ResizeMyControls1;
};
