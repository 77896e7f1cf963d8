#pragma once

// Widget tests only, as UiGapProbe.h.

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "support/UiGapProbe.h"

// The longest the window may go without serving its events while a command works.
constexpr qint64 kLongestGapMs = 250;

// The box of long work as the user sees it, in front of the window; every
// question is answered Yes except the offer to defragment afterwards. The
// window is watched from the first box until the box closes: the reload after
// it is the page's own.
class BoxedPlatform : public PaintedBoxPlatform {
  public:
    explicit BoxedPlatform(QWidget* owner) : PaintedBoxPlatform(owner) {}
    Platform::Answer Ask(const Question& question) override {
        ScriptedPlatform::Ask(question);
        return question.title == "Defrag Database" ? Platform::Answer::Alternate
                                                   : Platform::Answer::Action;
    }
    void EndWork() override {
        probe.Stop();
        PaintedBoxPlatform::EndWork();
    }

    UiGapProbe probe;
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
