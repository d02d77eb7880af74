// A walk over the bytes of a translation document that checks, before
// anything is built from them, that every count and every length fits in
// the bytes that remain and that the header's version and flags are ones a
// document can have. Loading then reads bytes known to be whole, so a
// damaged or hostile file fails here with an archive exception instead of
// asking for huge allocations halfway through replacing the open document.
#pragma once

#include <cstddef>

#include "win/types.h"

namespace duv {

// The version thresholds, exactly as the format compares them.
constexpr double V002 = 0.02;
constexpr double V004 = 0.04;
constexpr double V005 = 0.05;
constexpr double V006 = 0.06;
constexpr double V007 = 0.07;
constexpr double V008 = 0.08;
constexpr double V009 = 0.09;
constexpr double V011 = 0.11;
constexpr double V012 = 0.12;

// Archived sizes of the records.
constexpr size_t SEGDATA_BYTES = 20;      // two word counts, flags, score
constexpr size_t SEGMENT_FIXED_BYTES = 16; // four 32-bit values before the text
constexpr size_t MIN_STRING_BYTES = 1;     // a one-byte length prefix

struct Layout {
    bool bEmpty = false; // fewer bytes than a version: a new empty document
    double dVersion = 0.0;
};

// Raises CArchiveException: badIndex for a version outside 0 .. 0.12 or a
// segment number below 0 or beyond what the containers can number,
// generic for a 0.12 file without the data-first flag or a damaged string,
// endOfFile for anything that runs past the end.
Layout CheckLayout(const BYTE* pData, size_t nSize);

} // namespace duv
