// Runs a test's check in a child process, so limits set there (file sizes,
// rights) stay there. With `unprivileged`, root first drops to "nobody" so
// file permissions hold. Header-only, so the document-file tests share it.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace storage_test {

struct ChildResult {
    bool ran = false;     // false: the child could not run (or drop rights)
    std::string failure;  // check's answer, or how the child ended
};

// check returns "" when it passed, else what failed.
inline ChildResult RunInChild(const std::function<std::string()>& check, bool unprivileged)
{
    constexpr int kCannotRun = 77;
    constexpr uid_t kNobody = 65534;
    ChildResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        if (unprivileged && geteuid() == 0) {
            // "nobody" must reach the private folder to find the files.
            chmod(std::getenv("K63_TEST_DIR"), 0755);
            if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                setresuid(kNobody, kNobody, kNobody) != 0)
                _exit(kCannotRun);
            // A temporary folder private to root keeps "nobody" out of it.
            if (access(std::getenv("K63_TEST_DIR"), X_OK) != 0)
                _exit(kCannotRun);
        }
        const std::string failure = check();
        if (write(pipeFds[1], failure.data(), failure.size()) < 0)
            _exit(3);
        _exit(failure.empty() ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string message;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return result;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotRun)
        return result;
    result.ran = true;
    if (!WIFEXITED(status))
        result.failure = "child ended by signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        result.failure = message.empty() ? "child failed" : message;
    return result;
}

} // namespace storage_test
