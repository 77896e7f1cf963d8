#pragma once

#include "ui/PageContainer.h"

class Canvas;
class CustomLabelAction;
class QLabel;

// The Help page (page 0): welcome and advice texts, links to the product's web
// pages and a donation button. It shows nothing of the database.
class AboutContainer : public PageContainer {
    Q_OBJECT

public:
    explicit AboutContainer(QWidget* parent = nullptr);

    CustomLabelAction* const LinkWebsite;
    CustomLabelAction* const LinkWebsite1;
    CustomLabelAction* const LinkVideo;
    CustomLabelAction* const LinkUserGroup;
    CustomLabelAction* const LinkNewRelease;
    Canvas* const btnDonate;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* AddLabel(const QString& text, const QRect& place, Qt::Alignment alignment);
    CustomLabelAction* AddLink(const QString& text, const QString& help, const QString& url,
                               const QRect& place);
};
