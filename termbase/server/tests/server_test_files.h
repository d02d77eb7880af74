// What the server's tests share: the languages their termbases hold and
// where their files go.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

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

} // namespace tbservertest
