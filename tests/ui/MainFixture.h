#pragma once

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

    std::unique_ptr<Main> window;
};
