#pragma once

#include <QApplication>
#include <memory>

#include "support/AppFixture.h"
#include "ui/Main.h"

// A fresh application state with a main window, installed as the core's link.
class MainFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        window = std::make_unique<Main>();
        MainLink::Install(window.get());
    }
    void TearDown() override {
        MainLink::Install(nullptr);
        window.reset();
        AppFixture::TearDown();
    }

    // Shows the window with contents of that size, its resizes done.
    void ResizeContents(const QSize& size) {
        window->show();
        const int frame = window->height() - window->centralWidget()->height();
        window->resize(size.width(), size.height() + frame);
        QApplication::processEvents();
    }
    // A maximised window on a common screen, with window resizing on.
    void ShowMaximisedWithResizing() {
        App::AppLoaded = true;
        App::UseResizeMyControls = true;
        ResizeContents({1600, 1000});
    }

    std::unique_ptr<Main> window;
};
