#pragma once

#include <QMainWindow>
#include <QTimer>

#include "app/MainLink.h"

class QLabel;
class QMenu;

// The main window: title, page area, version footer and status line. It
// performs the shut-down order when it closes.
class Main : public QMainWindow, public MainLink {
    Q_OBJECT

public:
    explicit Main(QWidget* parent = nullptr);

    void SetTitle(const QString& title) override;
    void SetVersionFooter(const QString& text) override;
    void SetStatus(const QString& text) override;
    void StartTimers() override;
    void AddImportMenu() override;
    void InstallMenuBar() override;

    // Appends the provider's submenu of templates to the Import Data menu,
    // when the provider has templates.
    void AddMenuSubItems(QMenu* menu, const QString& provider);

    QLabel* Status() const { return m_status; }
    QLabel* VersionFooter() const { return m_versionFooter; }
    QTimer& TheTimer() { return m_timer; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_status = nullptr;
    QLabel* m_versionFooter = nullptr;
    QTimer m_timer;
};
