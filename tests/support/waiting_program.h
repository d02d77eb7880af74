// A program for tests that have the code under test start one and must
// follow it: a script that tells its process id once it runs and ends when
// the test lets it, not before. Its two pipes stay open on the test's side
// for the object's life, so the script never waits for the test to open
// them, and what the test wrote waits in the pipe until the script reads it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

class WaitingProgram {
public:
    using Clock = std::chrono::steady_clock;

    // The script at base + ".sh", its pipes beside it.
    explicit WaitingProgram(const std::string& base)
        : m_script(base + ".sh"), m_started(base + ".started"), m_end(base + ".end")
    {
        ::mkfifo(m_started.c_str(), 0600);
        ::mkfifo(m_end.c_str(), 0600);
        m_startedFd = ::open(m_started.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_endFd = ::open(m_end.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // The end pipe is open before the id is told: once the test has
        // the id, a line it writes is read whenever the script gets there.
        std::ofstream(m_script) << "#!/bin/sh\nexec 3<\"" << m_end << "\"\necho $$ >\"" << m_started
                                << "\"\nread line <&3\n";
        ::chmod(m_script.c_str(), 0700);
    }
    ~WaitingProgram()
    {
        LetEnd();
        // A child of this process that nobody reaped is reaped here.
        if (m_pidfd >= 0 && AwaitEnd(std::chrono::seconds(10))) {
            siginfo_t info{};
            ::waitid(P_PIDFD, static_cast<id_t>(m_pidfd), &info, WEXITED | WNOHANG);
        }
        for (int fd : {m_pidfd, m_startedFd, m_endFd}) {
            if (fd >= 0)
                ::close(fd);
        }
        for (const std::string* path : {&m_script, &m_started, &m_end})
            std::remove(path->c_str());
    }
    WaitingProgram(const WaitingProgram&) = delete;
    WaitingProgram& operator=(const WaitingProgram&) = delete;

    const std::string& Path() const { return m_script; }

    // The program's process id once it runs; -1 when it has not told
    // within the bound.
    pid_t AwaitStart(Clock::duration bound)
    {
        const Clock::time_point deadline = Clock::now() + bound;
        std::string text;
        while (text.find('\n') == std::string::npos) {
            pollfd readable{m_startedFd, POLLIN, 0};
            if (::poll(&readable, 1, Remaining(deadline)) <= 0)
                return -1;
            char buffer[32];
            const ssize_t n = ::read(m_startedFd, buffer, sizeof buffer);
            if (n > 0)
                text.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EAGAIN)
                return -1;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(text));
        m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        return m_pidfd >= 0 ? pid : -1;
    }

    // The script reads its line and ends.
    void LetEnd()
    {
        if (!m_letEnd && m_endFd >= 0)
            m_letEnd = ::write(m_endFd, "\n", 1) == 1;
    }

    // Whether the program has ended within the bound (reaped or not).
    bool AwaitEnd(Clock::duration bound) const
    {
        pollfd ended{m_pidfd, POLLIN, 0};
        return m_pidfd >= 0 && ::poll(&ended, 1, Remaining(Clock::now() + bound)) == 1;
    }

    // Whether it has been reaped within the bound: no zombie is left. The
    // program is a child of this process, reaped by whatever the code under
    // test left to do it; nothing tells of the reaping, so this looks again
    // until then.
    bool AwaitReaped(Clock::duration bound) const
    {
        const Clock::time_point deadline = Clock::now() + bound;
        for (;;) {
            siginfo_t info{};
            if (::waitid(P_PIDFD, static_cast<id_t>(m_pidfd), &info, WEXITED | WNOHANG | WNOWAIT) < 0 &&
                errno == ECHILD)
                return true;
            if (Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    static int Remaining(Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

    std::string m_script;
    std::string m_started;
    std::string m_end;
    int m_startedFd = -1;
    int m_endFd = -1;
    int m_pidfd = -1;
    bool m_letEnd = false;
};
