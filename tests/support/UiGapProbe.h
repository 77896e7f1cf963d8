#pragma once

// Widget tests only: includes the desktop platform, so it is included from
// tests that link tsk_ui and stays header-only.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <algorithm>

#include "support/ScriptedPlatform.h"
#include "ui/QtPlatform.h"

// How long the window went without handling its events while a command ran:
// a timer on the UI thread ticks often, and the longest time between two
// ticks (or between Start and the first tick, or the last tick and now) is the
// longest time the window could neither repaint nor move.
class UiGapProbe {
  public:
    UiGapProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }

    void Start() {
        m_longest = 0;
        m_ticks = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    void Stop() {
        Tick();
        m_timer.stop();
    }

    // In milliseconds, up to now while the probe runs.
    qint64 LongestGap() const {
        if (!m_timer.isActive()) return m_longest;
        return std::max(m_longest, m_clock.elapsed() - m_last);
    }

    // The whole time from Start, in milliseconds.
    qint64 Elapsed() const { return m_clock.elapsed(); }
    // The turns of the event loop that the probe saw since Start.
    int Ticks() const { return m_ticks; }

  private:
    void Tick() {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_ticks = 0;
};

// Watches every paint of a progress box's widgets: whether a box has painted
// since the last Clear, and each text its label painted, in order and without
// repeats.
class BoxPaintWatch : public QObject {
  public:
    BoxPaintWatch() { qApp->installEventFilter(this); }
    ~BoxPaintWatch() override { qApp->removeEventFilter(this); }

    bool Painted(const QWidget* box) const { return box && m_painted.contains(box); }
    void Clear() { m_painted.clear(); }
    const QStringList& Texts() const { return m_texts; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!qobject_cast<QProgressDialog*>(widget->window())) return false;
        m_painted.append(widget->window());
        if (auto* label = qobject_cast<QLabel*>(widget))
            if (m_texts.isEmpty() || m_texts.last() != label->text()) m_texts.append(label->text());
        return false;
    }

  private:
    QVector<const QWidget*> m_painted;
    QStringList m_texts;
};

// The scripted platform with the desktop's real work box: questions, messages
// and file dialogs are scripted, while BeginWork, WorkProgress and EndWork
// also drive QtPlatform's box under the offscreen screen. The caller starts
// its work when BeginWork returns, so the box must have been painted by then;
// paintedBeforeWork says so for every box begun.
class PaintedBoxPlatform : public ScriptedPlatform {
  public:
    explicit PaintedBoxPlatform(QWidget* owner = nullptr) { m_desktop.SetParentWindow(owner); }

    void BeginWork(const QString& label, bool cancellable) override {
        ScriptedPlatform::BeginWork(label, cancellable);
        m_paints.Clear();
        m_desktop.BeginWork(label, cancellable);
        paintedBeforeWork.append(m_paints.Painted(QApplication::activeModalWidget()));
    }
    bool WorkProgress(qint64 done, qint64 total) override {
        const bool goOn = ScriptedPlatform::WorkProgress(done, total);
        if (!goOn)
            if (auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
                box->cancel();
        return m_desktop.WorkProgress(done, total) && goOn;
    }
    void WorkLabel(const QString& label) override {
        ScriptedPlatform::WorkLabel(label);
        m_desktop.WorkLabel(label);
    }
    void EndWork() override {
        m_desktop.EndWork();
        ScriptedPlatform::EndWork();
    }

    QtPlatform& Desktop() { return m_desktop; }
    // What the boxes' labels painted, in order.
    const QStringList& ShownTexts() const { return m_paints.Texts(); }

    QVector<bool> paintedBeforeWork;

  private:
    QtPlatform m_desktop;
    BoxPaintWatch m_paints;
};
