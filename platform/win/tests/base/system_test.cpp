/*
 * Checks Windows system calls on Linux by comparing them with what the system itself reports, such
 * as /proc/self/exe, getpid and stat, or with fixed results. Where a call has an ANSI and a wide
 * form, several tests run both and expect the same lengths. Buffers are often filled with 'x'
 * first, so that a terminator found later must have been written by the call. The tests share no
 * fixture, so the one that changes TMPDIR puts it back itself.
 */
#include "win/system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ProgramPath()
{
    char path[PATH_MAX] = {};
    // readlink writes no terminator, so the length it returns sets the end of the string. A
    // failure gives an empty path.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string TestFolder()
{
    const char* dir = std::getenv("K63_TEST_DIR");
    return dir ? dir : "/tmp";
}

bool FileExists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(ModuleFileName, NullModuleIsTheRunningProgram)
{
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
    EXPECT_EQ(std::string(path), ProgramPath());
    EXPECT_EQ(n, strlen(path));

    WCHAR wide[MAX_PATH] = {};
    EXPECT_EQ(GetModuleFileNameW(NULL, wide, MAX_PATH), n);
    EXPECT_EQ(wide[n], u'\0');
}

TEST(ModuleFileName, ShortBufferIsTruncatedAndTerminated)
{
    char path[8];
    std::memset(path, 'x', sizeof path);
    SetLastError(ERROR_SUCCESS);
    // On truncation the result is the buffer size, 8, and not the 7 characters that were stored
    // before the terminator.
    EXPECT_EQ(GetModuleFileNameA(NULL, path, sizeof path), sizeof path);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(path), ProgramPath().substr(0, sizeof path - 1));
}

TEST(ModuleHandle, AddressesMapToTheirModule)
{
    const HMODULE program = GetModuleHandleA(NULL);
    ASSERT_NE(program, nullptr);
    // ProgramPath is compiled into the test program, so its address must lead to the same handle
    // as the null name.
    EXPECT_EQ(GetModuleHandleForAddress(reinterpret_cast<const void*>(&ProgramPath)), program);

    // A function of the C library lives in another module, found by name too.
    const HMODULE libc = GetModuleHandleForAddress(reinterpret_cast<const void*>(&::getpid));
    ASSERT_NE(libc, nullptr);
    EXPECT_NE(libc, program);
    char path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(libc, path, MAX_PATH), 0u);
    EXPECT_NE(std::string(path).find("libc"), std::string::npos) << path;
    // The lookup by name ignores case and must give the handle that was found by address.
    EXPECT_EQ(GetModuleHandleA("LIBC.SO.6"), libc);
    EXPECT_EQ(GetModuleHandleA("no-such-module"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(TempPath, ComesFromTmpdirWithTrailingSlash)
{
    const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", "/some/folder", 1);
    char buffer[MAX_PATH];
    // "/some/folder" has 12 characters and the added slash makes 13. The short buffer below gets
    // 14, because the size needed includes the terminator while the length on success does not.
    EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 13u);
    EXPECT_STREQ(buffer, "/some/folder/");
    EXPECT_EQ(GetTempPathA(5, buffer), 14u) << "a short buffer gives the size needed";
    unsetenv("TMPDIR");
    WCHAR wide[MAX_PATH];
    EXPECT_EQ(GetTempPathW(MAX_PATH, wide), 5u);
    EXPECT_EQ(std::u16string(wide), u"/tmp/");
    setenv("TMPDIR", saved.c_str(), 1);
}

TEST(TempFileName, ZeroUniqueCreatesAFreshEmptyFile)
{
    const std::string folder = TestFolder();
    char first[MAX_PATH];
    char second[MAX_PATH];
    const UINT a = GetTempFileNameA(folder.c_str(), "zefwork", 0, first);
    // The same arguments again: the file made by the first call exists by now, so another number
    // must be chosen.
    const UINT b = GetTempFileNameA(folder.c_str(), "zefwork", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_STRNE(first, second);
    char expected[64];
    // The name is rebuilt from the returned number in upper-case hex, after the first three
    // letters of the prefix only.
    snprintf(expected, sizeof expected, "/zef%X.TMP", a);
    EXPECT_EQ(std::string(first), folder + expected);
    struct stat st{};
    ASSERT_EQ(stat(first, &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST(TempFileName, NonZeroUniqueOnlyFormsTheName)
{
    // The folder already ends in a slash, and the expected name shows that no second one is added.
    const std::string folder = TestFolder() + "/";
    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileNameA(folder.c_str(), "ab", 0x12AB, name), 0x12ABu);
    EXPECT_EQ(std::string(name), folder + "ab12AB.TMP");
    EXPECT_FALSE(FileExists(name));

    WCHAR wide[MAX_PATH];
    // No file is made for a non-zero number, so the folder need not exist. The accented letters
    // take two bytes each in UTF-8, which shows that the cut counts characters and not bytes.
    EXPECT_EQ(GetTempFileNameW(u"/x", u"\u00e9t\u00e9s", 0x1F, wide), 0x1Fu);
    EXPECT_EQ(std::u16string(wide), u"/x/\u00e9t\u00e91F.TMP") << "prefix is cut to three characters";
}

TEST(TempFileName, MissingFolderFails)
{
    char name[MAX_PATH];
    // Zero asks for a file to be created, which cannot work in a missing folder, so the result is
    // 0 with an error set.
    EXPECT_EQ(GetTempFileNameA((TestFolder() + "/missing").c_str(), "x", 0, name), 0u);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(Ticks, AdvanceOverASleep)
{
    const ULONGLONG start = GetTickCount64();
    const DWORD start32 = GetTickCount();
    Sleep(20);
    EXPECT_GE(GetTickCount64() - start, 20u);
    // The cast keeps the difference in 32 bits, so it stays right when the counter wraps: from
    // 0xFFFFFFF0 to 0x10 is 0x20.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - start32), 20u);
}

TEST(Ids, ThreadsDifferAndProcessIsOurs)
{
    DWORD other = 0;
    std::thread t([&] { other = GetCurrentThreadId(); });
    // Joining first makes sure the other thread's id has been written before it is compared.
    t.join();
    EXPECT_NE(other, GetCurrentThreadId());
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(Interlocked, CountsAcrossThreadsAndReturnsTheDocumentedValues)
{
    volatile LONG counter = 0;
    std::vector<std::thread> threads;
    // Each round adds two and takes one away, so 4 threads of 10000 rounds end at 40000. A lost
    // update would leave another total.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                InterlockedIncrement(&counter);
                InterlockedIncrement(&counter);
                InterlockedDecrement(&counter);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);

    // Increment and decrement return the new value, while the exchange calls and the add return
    // the old one. In the compare call the new value comes before the comparand: 1 is stored only
    // if the variable equals the last argument.
    volatile LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9) << "no swap when the comparand differs";
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 10), 1);
    EXPECT_EQ(value, 11);
}

TEST(Lstr, LengthsCopiesAndComparisons)
{
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("abc"), 3);
    EXPECT_EQ(lstrlenW(u"abcd"), 4);
    EXPECT_EQ(u16len(u"\u00e9\u00e9"), 2u);

    char buffer[8];
    EXPECT_EQ(lstrcpyA(buffer, "hello"), buffer);
    EXPECT_STREQ(buffer, "hello");
    std::memset(buffer, 'x', sizeof buffer);
    lstrcpynA(buffer, "abcdefghij", 4);
    EXPECT_STREQ(buffer, "abc") << "at most n-1 characters, always terminated";
    WCHAR wide[4];
    lstrcpynW(wide, u"wxyz", 4);
    EXPECT_EQ(std::u16string(wide), u"wxy");

    // Results must be exactly -1, 0 or 1, not just have the right sign. The case-sensitive order
    // is that of the character codes: 'a' (0x61) sorts after 'A' (0x41), so "abc" against "ABC"
    // gives 1.
    const struct {
        const char* a;
        const char* b;
        int cmp;
        int cmpi;
    } cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"Zef", "zEF", -1, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp) << c.a << " vs " << c.b;
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.cmpi) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(lstrcmpiW(u"Segment", u"SEGMENT"), 0);
    EXPECT_EQ(lstrcmpW(u"a", u"b"), -1);
}
