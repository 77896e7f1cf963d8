# Headers that most sources include, compiled once per target. Core targets
# never see a widget header.
set(TSK_CORE_PCH
  <algorithm> <functional> <memory> <optional> <vector>
  <QString> <QStringList> <QStringView> <QVector> <QList> <QHash> <QSet>
  <QVariant> <QDateTime> <QFile> <QFileInfo> <QDir> <QColor>
  <sqlite3.h>)
set(TSK_UI_PCH
  <QWidget> <QLabel> <QPainter> <QPlainTextEdit> <QHeaderView> <QMenu>
  <QDialog> <QLineEdit> <QComboBox> <QPushButton> <QApplication>
  <QKeyEvent> <QSignalBlocker> <QPointer>)

function(tsk_precompile_core target)
  target_precompile_headers(${target} PRIVATE ${TSK_CORE_PCH})
endfunction()

function(tsk_precompile_ui target)
  target_precompile_headers(${target} PRIVATE ${TSK_CORE_PCH} ${TSK_UI_PCH})
endfunction()

function(tsk_precompile_test target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${TSK_CORE_PCH} ${ARGN})
endfunction()
