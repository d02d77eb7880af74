// A bound on the modal loops a test starts: a modal window still up after
// it (its answer went astray) is ended and the test fails naming the test
// and the window, instead of the loop holding the program until the run
// is cut. Every window test runs under one (see ui_environment.cpp).
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <chrono>
#include <memory>

class QTimer;
class QWidget;

namespace uitest {

class ModalBound {
public:
    // Far above the time any test keeps a dialog up, on two loaded cores
    // and in the slower sanitized build.
    static std::chrono::milliseconds Default();

    explicit ModalBound(std::chrono::milliseconds bound = Default());
    ~ModalBound();
    ModalBound(const ModalBound&) = delete;
    ModalBound& operator=(const ModalBound&) = delete;

private:
    void Look();

    std::chrono::milliseconds m_bound;
    std::unique_ptr<QTimer> m_look;
    QPointer<QWidget> m_modal; // the modal window up when last looked
    QElapsedTimer m_since; // since it came up
};

} // namespace uitest
