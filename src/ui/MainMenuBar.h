#pragma once

#include <QHash>
#include <QMenuBar>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;

// The application's one menu bar: File, Edit and Import Data, in that order.
// The Import Data menu is always the third and last; the import driver
// replaces it whenever a database is opened.
class MainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    // The one instance, made on first use. A window that takes it as its menu
    // bar owns it; once that window is gone the next call makes a new one.
    static MainMenuBar& Instance();

    // The menu or item with this name, or nullptr.
    QMenu* Menu(const QString& name) const;
    QAction* Item(const QString& name) const;

    // Registers a window's handler of a File-menu item. The item is enabled
    // while that window exists.
    void SetHandler(const QString& itemName, QWidget* window, std::function<void()> handler);

private:
    MainMenuBar();

    void Untitled0();
    void Untitled1();
    void Untitled2();

    QMenu* AddMenu(const QString& name, const QString& caption);
    QAction* AddItem(const QString& menuName, const QString& name, const QString& caption,
                     const QKeySequence& shortcut = {});
    void AddSeparator(const QString& menuName, const QString& name);
    void RefreshFileItems();
    // A window that is gone takes its handlers with it.
    void ForgetWindow(QObject* window);
    void EnableEditItems();
    void RefreshEditItems();

    struct Handler {
        QPointer<QWidget> window;
        std::function<void()> action;
    };
    QHash<QString, Handler> m_handlers;
};
