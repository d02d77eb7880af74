// A loop run in a process of its own (another program working on the same
// file) until the process that started it stops it. The starter waits
// until the loop says it has begun, and reads what the loop met, a plain
// struct written whole through a pipe, when it stops it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

template <class Result>
class ChildLoop {
    static_assert(std::is_trivially_copyable_v<Result>, "the result crosses a pipe as bytes");

public:
    // The loop's side of the pipes.
    class Control {
    public:
        Control(int stop, int report) : m_stop(stop), m_report(report) {}
        // Tells the starter that the loop has begun; FALSE when it is gone.
        bool Begun() const { return write(m_report, "b", 1) == 1; }
        // Waits for the pause; TRUE when the starter asked the loop to end.
        bool StopAsked(std::chrono::milliseconds pause) const
        {
            pollfd stopped{m_stop, POLLIN, 0};
            return poll(&stopped, 1, static_cast<int>(pause.count())) != 0;
        }

    private:
        int m_stop;
        int m_report;
    };
    // Runs in the child; its result goes back to the starter, nothing when
    // the loop could not run.
    using Body = std::function<std::optional<Result>(const Control&)>;

    // Returns once the loop has begun or its process has ended. The
    // process opens its own files: a connection open here at the fork is
    // not the child's to use.
    explicit ChildLoop(const Body& body)
    {
        int stop[2];
        int report[2];
        if (pipe(stop) != 0)
            return;
        if (pipe(report) != 0) {
            close(stop[0]);
            close(stop[1]);
            return;
        }
        m_child = fork();
        if (m_child == 0) {
            close(stop[1]);
            close(report[0]);
            const std::optional<Result> result = body(Control(stop[0], report[1]));
            const bool told = result && write(report[1], &*result, sizeof *result) == static_cast<ssize_t>(sizeof *result);
            _exit(told ? 0 : 1);
        }
        close(stop[0]);
        close(report[1]);
        m_stop = stop[1];
        m_report = report[0];
        char begun = 0;
        m_running = m_child > 0 && read(m_report, &begun, 1) == 1;
    }
    ChildLoop(const ChildLoop&) = delete;
    ChildLoop& operator=(const ChildLoop&) = delete;
    ~ChildLoop() { Stop(); }

    // FALSE when the loop ended before it began.
    bool Running() const { return m_running; }
    // Ends the loop at its next pause; what it met, nothing when it failed
    // or was stopped before. Once.
    std::optional<Result> Stop()
    {
        if (m_stop < 0)
            return std::nullopt;
        close(m_stop); // the loop sees the pipe end at its next pause
        m_stop = -1;
        Result result;
        const bool readWhole = read(m_report, &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        close(m_report);
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
        if (!readWhole)
            return std::nullopt;
        return result;
    }

private:
    pid_t m_child = -1;
    int m_stop = -1;
    int m_report = -1;
    bool m_running = false;
};
