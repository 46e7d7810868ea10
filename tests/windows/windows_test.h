/*
 * Base fixture for the widget tests: each test builds a WindowHarness in a folder of its own,
 * logged in or not as the test decides. Control finds a named child widget, OpenBoxes lists the
 * visible message boxes, and the destructor deletes any boxes a test left on screen.
 */
#pragma once
// The fixture of the widget tests: a logged-in client with its windows in a fresh folder.

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "window_harness.h"

namespace hangarnet::testing {

class WindowsTest : public ::testing::Test {
  protected:
    // Boxes left visible are deleted so they cannot linger as top-level widgets into the next
    // test's OpenBoxes.
    ~WindowsTest() override {
        for (QMessageBox* box : OpenBoxes())
            delete box;
    }

    // Process id plus test name gives, for example, hangarnet-windows-4242-LogInShowsPager, so
    // parallel test processes and successive tests never share a folder.
    static std::filesystem::path FreshFolder() {
        return std::filesystem::temp_directory_path() /
               ("hangarnet-windows-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The message boxes on screen.
    static std::vector<QMessageBox*> OpenBoxes() {
        std::vector<QMessageBox*> boxes;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                boxes.push_back(box);
        return boxes;
    }

    template <class Widget>
    static Widget* Control(QWidget* window, const char* name) {
        // A missing control is a non-fatal failure that returns null, and the caller's next
        // dereference then crashes; the streamed name says which control it was.
        auto* control = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    WindowHarness h{FreshFolder()};
};

}  // namespace hangarnet::testing
