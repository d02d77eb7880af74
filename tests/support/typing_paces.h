// The paces a driven program's keys are typed at: all at once, as a fast
// typist's burst, and with a typist's pauses between keys, short enough
// that the next window is not there yet when its keys come. A driver
// takes the milliseconds from one key to the next (0: all at once).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct TypingPace {
    const char* name;
    int ms;
};

inline const TypingPace kTypingPaces[] = {
    {"AtOnce", 0}, {"Every15ms", 15}, {"Every30ms", 30}, {"Every50ms", 50}, {"Every100ms", 100},
};

inline void PrintTo(const TypingPace& pace, std::ostream* out)
{
    *out << pace.name;
}

// Rows of a table over the paces are named by their pace.
inline std::string PaceName(const testing::TestParamInfo<TypingPace>& info)
{
    return info.param.name;
}
