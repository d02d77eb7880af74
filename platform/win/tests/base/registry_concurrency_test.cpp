/*
 * Forks two processes that write to the same registry file at the same time, then checks that
 * nothing either of them wrote is missing. Each child makes 300 keys of its own and adds 300
 * values to one shared key, so updates to separate and to common places are both tested. The
 * parent waits for both children before it reads, and reads from a copy of the file.
 */
#include "registry_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int kWrites = 300;

// Each process writes keys and values of its own, and values of its own
// into one key both processes share.
bool WriteMany(int process)
{
    HKEY shared = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Race\\Shared", &shared) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    // Stops at the first write that fails. The result becomes the exit code of the child, which is
    // how the parent learns of it.
    for (DWORD i = 0; i < kWrites && ok; ++i) {
        const std::string keyPath = "Software\\Race\\P" + std::to_string(process) + "\\K" + std::to_string(i);
        HKEY key = nullptr;
        ok = RegCreateKeyA(HKEY_CURRENT_USER, keyPath.c_str(), &key) == ERROR_SUCCESS
             && RegSetValueExA(key, "n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i) == ERROR_SUCCESS;
        RegCloseKey(key);
        // The process number in the name keeps the two sets apart, as in "p0_7" and "p1_7", so
        // neither process overwrites a value of the other.
        const std::string name = "p" + std::to_string(process) + "_" + std::to_string(i);
        ok = ok
             && RegSetValueExA(shared, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i)
                    == ERROR_SUCCESS;
    }
    RegCloseKey(shared);
    return ok;
}

} // namespace

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing)
{
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        // _exit ends the child here, so it runs neither the rest of the test nor the fixture's
        // cleanup, which belong to the parent.
        if (children[p] == 0)
            _exit(WriteMany(p) ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a write failed in a child";
    }

    // Read from a copy: the file itself must hold everything.
    const std::string original = m_file;
    SwitchToCopy();
    HKEY shared = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Race\\Shared", 0, KEY_READ, &shared), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyA(shared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // Two sets of 300 names make 600 values. A smaller count means that one process wrote back the
    // key without the other's additions.
    EXPECT_EQ(values, 2u * kWrites);
    RegCloseKey(shared);
    for (int p = 0; p < 2; ++p) {
        for (DWORD i = 0; i < kWrites; ++i) {
            const std::string keyPath = "Software\\Race\\P" + std::to_string(p) + "\\K" + std::to_string(i);
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << keyPath;
            DWORD n = 0;
            DWORD size = sizeof n;
            EXPECT_EQ(RegQueryValueExA(key, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&n), &size), ERROR_SUCCESS);
            EXPECT_EQ(n, i);
            RegCloseKey(key);
        }
    }
    EXPECT_FALSE(std::ifstream(original + ".bad"))
        << "no writer met a file it could not read";
}
