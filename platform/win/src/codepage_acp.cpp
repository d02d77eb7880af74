// The process ANSI code page: a setting, UTF-8 unless the environment or the
// program says otherwise.
#include "win/codepage.h"

#include <atomic>
#include <cstdlib>

namespace {

constexpr UINT kDefaultAnsiCodePage = CP_UTF8;

// 0 until first read.
std::atomic<UINT> g_ansiCodePage{0};

// Refusing the special values also keeps 0 out of the setting, where it means "not read yet".
bool IsRealCodePage(UINT codePage)
{
    return codePage > CP_THREAD_ACP && IsValidCodePage(codePage);
}

UINT AnsiCodePageFromEnvironment()
{
    const char* value = std::getenv("K63_ANSI_CODEPAGE");
    if (!value || !*value)
        return kDefaultAnsiCodePage;
    char* end = nullptr;
    const unsigned long codePage = std::strtoul(value, &end, 10);
    // The whole value must be a number, so "1252x" falls back to the default. The range is checked
    // before the cast, since 4294968548 would otherwise shrink to 1252 where long has 64 bits.
    if (*end != '\0' || codePage > 0xFFFF || !IsRealCodePage(static_cast<UINT>(codePage)))
        return kDefaultAnsiCodePage;
    return static_cast<UINT>(codePage);
}

} // namespace

UINT GetACP()
{
    UINT codePage = g_ansiCodePage.load(std::memory_order_relaxed);
    if (codePage == 0) {
        UINT expected = 0;
        // The exchange succeeds only while the setting is still 0. If another thread has set a
        // code page meanwhile, that one stays, and the load below returns it.
        g_ansiCodePage.compare_exchange_strong(expected, AnsiCodePageFromEnvironment());
        codePage = g_ansiCodePage.load(std::memory_order_relaxed);
    }
    return codePage;
}

BOOL SetProcessAnsiCodePage(UINT CodePage)
{
    if (!IsRealCodePage(CodePage))
        return FALSE;
    g_ansiCodePage.store(CodePage, std::memory_order_relaxed);
    return TRUE;
}

// Derived from the ANSI code page on each call, so SetProcessAnsiCodePage changes both.
UINT GetOEMCP()
{
    switch (const UINT ansi = GetACP()) {
    case 1250:
        return 852;
    case 1251:
        return 866;
    case 1252:
        return 437;
    case 1253:
        return 737;
    case 1254:
        return 857;
    case 1255:
        return 862;
    case 1256:
        return 864; // the DOS Arabic page this system converts
    case 1257:
        return 775;
    default:
        return ansi; // 874, 932, 936, 949, 950, 1258 and UTF-8 serve both
    }
}
