// The private folder of the test run, and a code-page catalogue built there
// (never beside the program).
#pragma once

#include "textcore/cpcatalogue.h"

#include <cstdlib>
#include <string>

inline std::string TestFolder()
{
    const char* folder = getenv("K63_TEST_DIR");
    return folder != nullptr ? folder : "/tmp";
}

inline void EnsureTestCatalogue()
{
    if (g_CodePageTable == NULL)
        g_CodePageTable = BuildCodePageTable((TestFolder() + "/mlang.tmp").c_str());
}
