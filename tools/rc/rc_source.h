// The resource script after preprocessing: its lines (from the script and
// the resource scripts it includes) and the macros that headers defined.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct SourceLine {
    std::string file;
    int line = 0;
    std::string text;
};

struct Macro {
    std::string body;
    bool functionLike = false;
};

struct Source {
    std::vector<SourceLine> lines;
    std::map<std::string, Macro> macros;
    std::set<std::string> files; // every file read, for the build's dependencies
};

struct Error : std::runtime_error {
    Error(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// Reads the script: #include (headers give only their directives, as the
// system's compiler takes them), #define, #undef, #if/#ifdef/#ifndef/
// #elif/#else/#endif, #pragma once; comments and line continuations go.
// The preloaded headers come first, as if the script included them.
Source Preprocess(const std::string& path, const std::vector<std::string>& includeDirs,
                  const std::vector<std::string>& preload);

// The headers a script may use without including them: the styles, the
// framework's ids, the common controls' styles, the answers of message
// boxes and the virtual keys.
const std::vector<std::string>& FrameworkHeaders();

} // namespace rc
