// Settings written together in a batch reach the file together: in one
// flush, all at once for other programs, and not at all when the program
// dies inside the batch.
#include "registry_fixture.h"

#include "win/registry_batch.h"

#include "flush_meter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

constexpr char kKey[] = "Software\\Batch";
constexpr DWORD kSettings = 30; // about what a document's close writes

std::string SettingName(DWORD n)
{
    return "Setting" + std::to_string(n);
}

void WriteSettings(DWORD from, DWORD to)
{
    for (DWORD n = from; n < to; ++n)
        EXPECT_EQ(WriteDword(kKey, SettingName(n).c_str(), n), ERROR_SUCCESS) << n;
}

// How many of the settings read back with their values.
DWORD SettingsFound()
{
    DWORD found = 0;
    for (DWORD n = 0; n < kSettings; ++n) {
        DWORD value = ~n;
        if (ReadDword(kKey, SettingName(n).c_str(), value) == ERROR_SUCCESS && value == n)
            ++found;
    }
    return found;
}

} // namespace

// Fault: each setting rewrote and flushed the whole file, thirty flushes of
// the file and its folder for one document's close.
TEST_F(RegistryTest, ABatchOfSettingsIsStoredWithTheFlushesOfOne)
{
    ASSERT_EQ(WriteDword(kKey, "Alone", 1), ERROR_SUCCESS);
    const flushmeter::Reading beforeOne = flushmeter::Read();
    ASSERT_EQ(WriteDword(kKey, "Alone", 2), ERROR_SUCCESS);
    const long long flushesOfOne = flushmeter::Since(beforeOne).flushes;
    ASSERT_GT(flushesOfOne, 0) << "the flushes do not pass through the meter";

    const flushmeter::Reading beforeBatch = flushmeter::Read();
    {
        winregistry::Batch batch;
        WriteSettings(0, kSettings / 2);
        {
            winregistry::Batch nested;
            WriteSettings(kSettings / 2, kSettings);
        }
        // Read back on the batch's own thread, before the file has them.
        EXPECT_EQ(SettingsFound(), kSettings);
        EXPECT_EQ(FileText(m_file).find(SettingName(0)), std::string::npos) << "the file was written inside the batch";
    }
    EXPECT_EQ(flushmeter::Since(beforeBatch).flushes, flushesOfOne);
    SwitchToCopy();
    EXPECT_EQ(SettingsFound(), kSettings) << "the file lacks settings of the batch";
}

// Fault: a setting written again with the value it holds rewrote and
// flushed the whole file; programs write their settings whole, most of
// them unchanged. A changed value, or a value of another type, is stored.
TEST_F(RegistryTest, ASettingWrittenAgainAsItStandsIsNotStoredAgain)
{
    ASSERT_EQ(WriteDword(kKey, "Same", 7), ERROR_SUCCESS);
    const flushmeter::Reading before = flushmeter::Read();
    ASSERT_EQ(WriteDword(kKey, "Same", 7), ERROR_SUCCESS);
    EXPECT_EQ(flushmeter::Since(before).flushes, 0);

    ASSERT_EQ(WriteDword(kKey, "Same", 8), ERROR_SUCCESS);
    const char text[] = "8";
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Same", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_NE(FileText(m_file).find("\"Same\"=\"8\""), std::string::npos) << FileText(m_file);
}

// Another program that reads while a batch is open waits for its end, and
// then finds all of it.
TEST_F(RegistryTest, AnotherProgramReadingDuringABatchFindsAllOfIt)
{
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        char c = 0;
        _exit(read(go[0], &c, 1) == 1 ? static_cast<int>(SettingsFound()) : 255);
    }
    {
        winregistry::Batch batch;
        WriteSettings(0, 1);
        EXPECT_EQ(write(go[1], "r", 1), 1);
        WriteSettings(1, kSettings);
    }
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(static_cast<DWORD>(WEXITSTATUS(status)), kSettings) << "the other program read part of the batch";
    close(go[0]);
    close(go[1]);
}

// A program that dies inside a batch leaves the file as the batch found it,
// with everything written before, and unlocked.
TEST_F(RegistryTest, AProgramDyingInsideABatchLosesOnlyTheBatch)
{
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        if (WriteDword(kKey, "Before", 7) != ERROR_SUCCESS)
            _exit(1);
        winregistry::Batch batch;
        WriteSettings(0, kSettings);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    DWORD value = 0;
    EXPECT_EQ(ReadDword(kKey, "Before", value), ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(SettingsFound(), 0u);
    EXPECT_EQ(WriteDword(kKey, "After", 8), ERROR_SUCCESS);
}
