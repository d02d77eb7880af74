// Bookkeeping around every call into a window procedure.
#pragma once

namespace afxui {

// While a window procedure runs, no framework loop is waiting on the
// display (the procedure may start loops of its own), and widgets of
// destroyed windows must not be freed yet.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    // How many window procedures are running on this thread.
    static int Depth();

private:
    int m_savedWaits;
};

} // namespace afxui
