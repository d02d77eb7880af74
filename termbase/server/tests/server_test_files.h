// What the server's tests share: the languages their termbases hold, where
// their files go and what a server finds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "com/safearray.h"
#include "tbserverobject.h"
#include "termbase/tbtext.h"
#include "win/oleauto.h"

namespace tbservertest {

constexpr LONG kEnglish = 1033;
constexpr LONG kGerman = 1031;

// A file of this run's own under the test folder: runs side by side never
// share one.
inline std::string TestPath(const std::string& name)
{
    const char* folder = std::getenv("K63_TEST_DIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/" + std::to_string(::getpid()) + "-" + name;
}

// The translations the server finds in text, as the termbase apply asks.
inline std::vector<std::string> FoundTranslations(CTermBaseServer& server, const char16_t* text)
{
    BSTR source = SysAllocString(text);
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ(server.FindTerms(&source, kEnglish, kGerman, 0, &answer), S_OK);
    SysFreeString(source);
    std::vector<std::string> found;
    LONG upper = -1;
    SafeArrayGetUBound(answer.parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
        TERMWORD word{};
        SafeArrayGetElement(answer.parray, &i, &word);
        CString bytes;
        UnicodeToUtf8(CUString(word.pszReplacement), bytes);
        found.emplace_back(bytes);
    }
    SafeArrayDestroy(answer.parray);
    return found;
}

} // namespace tbservertest
