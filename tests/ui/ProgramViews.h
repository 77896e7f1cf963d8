#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <string>

class Main;
class QWidget;
class ScriptedPlatform;

// Every view a user can reach over a main window: its pages, the tabs of the
// relative page, the sub-pages of the Options page, the relative list's
// analysis panels and every secondary window. A sweep walks them all, so that
// a view added later is covered without anyone remembering to add it.
namespace ProgramViews {

struct View {
    QString name;
    // The class of a secondary window; empty for a view inside the main window.
    QString windowClass;
    // Shows the view over the main window with the open database's data as a
    // user would have it: a relative opened, a segment chosen, a tree row
    // selected. A secondary window is shown, never run modally, and handed to
    // the caller; a view of the main window gives null. A file that a view
    // reads is chosen through the platform.
    std::function<std::unique_ptr<QWidget>(Main& window, ScriptedPlatform& platform)> open;
};

const QVector<View>& All();
// The name of a test that takes the index of a view in All(): its letters and digits.
std::string ParamName(const ::testing::TestParamInfo<int>& info);
// The secondary window classes that All() opens, sorted, each once.
QStringList ListedWindowClasses();
// The secondary window classes that the source tree under sourceDir defines,
// sorted: every class whose code places itself as a window and every dialog
// class of a header.
QStringList DefinedWindowClasses(const QString& sourceDir);

}  // namespace ProgramViews
