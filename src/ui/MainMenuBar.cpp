#include "ui/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "ui/EditCommands.h"
#include "ui/ListBox.h"

namespace {

const QStringList kFileDatabaseItems = {"SaveAs",         "NewMenu",         "OpenMenu",
                                        "BackupDatabase", "RestoreDatabase", "DecryptDatabase"};

struct EditItem {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    EditCommands::Command command;
};

}  // namespace

MainMenuBar& MainMenuBar::Instance() {
    static QPointer<MainMenuBar> instance;
    if (!instance) instance = new MainMenuBar;
    return *instance;
}

MainMenuBar::MainMenuBar() {
    Untitled0();
    Untitled1();
    Untitled2();
    connect(qApp, &QApplication::focusChanged, this, &MainMenuBar::EnableEditItems);
}

QMenu* MainMenuBar::Menu(const QString& name) const {
    for (QAction* action : actions()) {
        if (action->menu() && action->menu()->objectName() == name) return action->menu();
    }
    return nullptr;
}

QAction* MainMenuBar::Item(const QString& name) const {
    return findChild<QAction*>(name);
}

QMenu* MainMenuBar::AddMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    addMenu(menu);
    return menu;
}

QAction* MainMenuBar::AddItem(const QString& menuName, const QString& name, const QString& caption,
                              const QKeySequence& shortcut) {
    QMenu* menu = Menu(menuName);
    auto* item = new QAction(caption, menu);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    menu->addAction(item);
    return item;
}

void MainMenuBar::AddSeparator(const QString& menuName, const QString& name) {
    Menu(menuName)->addSeparator()->setObjectName(name);
}

// The File menu. Its database items have no handler until the main window
// registers one; the quit item closes the windows, so the main window's close
// performs the shut-down.
void MainMenuBar::Untitled0() {
    AddMenu("FileMenu", "&File");
    AddItem("FileMenu", "SaveAs", "Save As");
    AddItem("FileMenu", "NewMenu", "New Database");
    AddItem("FileMenu", "OpenMenu", "Open Database");
    AddItem("FileMenu", "BackupDatabase", "Backup Database");
    AddItem("FileMenu", "RestoreDatabase", "Restore Database");
    AddSeparator("FileMenu", "UntitledSeparator0");
    AddItem("FileMenu", "DecryptDatabase", "Export a Decrypted Database");
    AddSeparator("FileMenu", "UntitledSeparator");
    QAction* quit = AddItem("FileMenu", "FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
    for (const QString& name : kFileDatabaseItems) {
        QAction* item = Item(name);
        connect(item, &QAction::triggered, this, [this, name] {
            const auto handler = m_handlers.constFind(name);
            if (handler != m_handlers.constEnd() && handler->window) handler->action();
        });
    }
    RefreshFileItems();
}

// The Edit menu: each item acts on the focused text control and is enabled
// only while that control can carry it out.
void MainMenuBar::Untitled1() {
    using EditCommands::Command;
    const EditItem items[] = {
        {"EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), Command::Undo},
        {"EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), Command::Cut},
        {"EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), Command::Copy},
        {"EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), Command::Paste},
        {"EditClear", "&Delete", QKeySequence(), Command::Clear},
        {"EditSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), Command::SelectAll},
    };
    QMenu* menu = AddMenu("EditMenu", "&Edit");
    ListBox::LeaveEditsOpenFor(menu);
    for (const EditItem& entry : items) {
        if (entry.command == Command::Cut) AddSeparator("EditMenu", "EditSeparator1");
        if (entry.command == Command::SelectAll) AddSeparator("EditMenu", "EditSeparator2");
        QAction* item = AddItem("EditMenu", entry.name, entry.caption, entry.shortcut);
        item->setData(int(entry.command));
        connect(item, &QAction::triggered, this, [command = entry.command] {
            EditCommands::Apply(command, QApplication::focusWidget());
        });
    }
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::RefreshEditItems);
    EnableEditItems();
}

// The Import Data menu with its placeholder, until a database is open.
void MainMenuBar::Untitled2() {
    AddMenu("ImportMenu", "Import Data");
    AddItem("ImportMenu", "TKSubMenu", "From Tesselkin")->setEnabled(false);
}

void MainMenuBar::SetHandler(const QString& itemName, QWidget* window,
                             std::function<void()> handler) {
    m_handlers.insert(itemName, {window, std::move(handler)});
    connect(window, &QObject::destroyed, this, &MainMenuBar::ForgetWindow, Qt::UniqueConnection);
    RefreshFileItems();
}

void MainMenuBar::ForgetWindow(QObject* window) {
    for (auto handler = m_handlers.begin(); handler != m_handlers.end();) {
        if (!handler->window || handler->window.data() == window)
            handler = m_handlers.erase(handler);
        else
            ++handler;
    }
    RefreshFileItems();
}

// An item stays enabled for as long as its handler's window exists: which
// window is active changes with every message box, and an item greyed by one
// would stay greyed until the window is clicked again.
void MainMenuBar::RefreshFileItems() {
    for (const QString& name : kFileDatabaseItems) {
        const auto handler = m_handlers.constFind(name);
        Item(name)->setEnabled(handler != m_handlers.constEnd() && handler->window);
    }
}

// On a focus change the items follow only whether a text control has the focus,
// so that their shortcuts never take keys from other controls; the menu
// itself shows the control's full state when it opens.
void MainMenuBar::EnableEditItems() {
    const bool textControl = EditCommands::IsTextControl(QApplication::focusWidget());
    for (QAction* item : Menu("EditMenu")->actions()) {
        if (!item->isSeparator()) item->setEnabled(textControl);
    }
}

void MainMenuBar::RefreshEditItems() {
    const QWidget* focus = QApplication::focusWidget();
    for (QAction* item : Menu("EditMenu")->actions()) {
        if (item->isSeparator()) continue;
        item->setEnabled(
            EditCommands::CanApply(EditCommands::Command(item->data().toInt()), focus));
    }
}
