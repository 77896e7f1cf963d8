#pragma once

// Widget tests only, as UiGapProbe.h.

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "support/UiGapProbe.h"
#include "support/WorkerProbe.h"

// The box of long work as the user sees it, in front of the window; every
// question is answered Yes except the offer to defragment afterwards; the
// worker probe sees whether the work ran off the window thread while the
// window served its events.
class BoxedPlatform : public PaintedBoxPlatform {
  public:
    explicit BoxedPlatform(QWidget* owner) : PaintedBoxPlatform(owner) {}
    Platform::Answer Ask(const Question& question) override {
        ScriptedPlatform::Ask(question);
        return question.title == "Defrag Database" ? Platform::Answer::Alternate
                                                   : Platform::Answer::Action;
    }
    // Every work of the command ran off the window thread, and the window
    // handled an event posted while each ran.
    bool ServedEveryWork() const { return worker.Works() >= 1 && worker.Served() == worker.Works(); }

    WorkerProbe worker;
};

// The user clicks the box's Cancel as soon as the box offers it.
class Canceller {
  public:
    Canceller() {
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (clicked || !box || !box->findChild<QPushButton*>()) return;
            box->cancel();
            clicked = true;
        });
        m_tick.start(5);
    }

    bool clicked = false;

  private:
    QTimer m_tick;
};
