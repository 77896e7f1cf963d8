# Headers that most sources include, compiled once per target. Core targets
# never see a widget header. A header belongs here when most of a target's
# sources include it anyway: each source loads the whole precompiled file.
set(TSK_CORE_PCH
  <algorithm> <atomic> <functional> <memory> <mutex> <optional> <random> <vector>
  <QString> <QStringList> <QStringView> <QVector> <QList> <QHash> <QSet>
  <QVariant> <QDateTime> <QFile> <QFileInfo> <QDir> <QColor> <QPointer>
  <sqlite3.h>)
set(TSK_UI_PCH
  <QWidget> <QLabel> <QPainter> <QPlainTextEdit> <QHeaderView> <QMenu>
  <QDialog> <QLineEdit> <QComboBox> <QPushButton> <QApplication>
  <QKeyEvent> <QSignalBlocker> <QTimer> <QTableView> <QMainWindow> <QFont>
  <QCheckBox> <QScopedValueRollback>)
# What tests include beyond the libraries' headers.
set(TSK_TEST_PCH <gtest/gtest.h> <QTemporaryDir> <QMap>)
set(TSK_UI_TEST_PCH <QStackedWidget>)
# What benchmark programs include beyond the libraries' headers.
set(TSK_BENCH_PCH <benchmark/benchmark.h> <QTemporaryDir> <QElapsedTimer>)

function(tsk_precompile_core target)
  target_precompile_headers(${target} PRIVATE ${TSK_CORE_PCH})
endfunction()

function(tsk_precompile_ui target)
  target_precompile_headers(${target} PRIVATE ${TSK_CORE_PCH} ${TSK_UI_PCH})
endfunction()

function(tsk_precompile_core_test target)
  target_precompile_headers(${target} PRIVATE ${TSK_TEST_PCH} ${TSK_CORE_PCH})
endfunction()

function(tsk_precompile_ui_test target)
  target_precompile_headers(${target} PRIVATE
    ${TSK_TEST_PCH} ${TSK_CORE_PCH} ${TSK_UI_PCH} ${TSK_UI_TEST_PCH})
endfunction()

function(tsk_precompile_core_bench target)
  target_precompile_headers(${target} PRIVATE ${TSK_BENCH_PCH} ${TSK_CORE_PCH})
endfunction()

function(tsk_precompile_ui_bench target)
  target_precompile_headers(${target} PRIVATE ${TSK_BENCH_PCH} ${TSK_CORE_PCH} ${TSK_UI_PCH})
endfunction()
