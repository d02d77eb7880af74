// The text algorithms that CUString and CAString share, on raw buffers:
// the editor's search, whole-string replacement and trimming.
#pragma once

#include "unit_text.h"

#include <cstring>

namespace textcore {

// The editor's search (see CUString::Find with five arguments).
// equalN(textPos, patternPos, k) compares k units; isSeparator(unit) tells
// the whole-word test which units separate words.
template <class Ch, class EqualN, class IsSeparator>
int EditorFind(const Ch* text, int start, bool down, bool wholeWord, const Ch* pattern,
               EqualN equalN, IsSeparator isSeparator)
{
    const int textLen = UnitLen(text);
    const int patLen = pattern ? UnitLen(pattern) : 0;

    auto passesWholeWord = [&](int pos, int k) {
        const bool startsWord = pos == 0 || isSeparator(text[pos - 1]);
        const bool endsWord = pos + k == textLen || isSeparator(text[pos + k]);
        return startsWord && endsWord;
    };

    if (down) {
        if (start < 0)
            start = 0;
        if (start >= textLen)
            return -1;
        for (int pos = start; pos < textLen; ++pos) {
            // Near the end only the beginning of the pattern is compared.
            const int left = textLen - pos;
            const int k = patLen < left ? patLen : left;
            if (equalN(text + pos, pattern, k) && (!wholeWord || passesWholeWord(pos, k)))
                return pos;
        }
        return -1;
    }

    if (start < 0)
        return -1;
    int end = start == 0 ? textLen : start;
    if (end > textLen)
        end = textLen;
    int k = patLen < end ? patLen : end;
    int pos = end - k;
    while (k > 0) {
        if (equalN(text + pos, pattern + (patLen - k), k) && (!wholeWord || passesWholeWord(pos, k)))
            return pos + k; // the end of the match, not its start
        // At the start of the text ever shorter endings of the pattern are
        // compared with the text's beginning.
        if (pos > 0)
            --pos;
        else
            --k;
    }
    return -1;
}

// Occurrences of old (oldLen > 0) in the runs of a buffer that may hold zero
// units within its length; searches resume after each match.
template <class Ch>
int CountOccurrences(const Ch* data, int length, const Ch* old, int oldLen)
{
    int count = 0;
    const Ch* run = data;
    const Ch* end = data + length;
    while (run < end) {
        const Ch* hit;
        while ((hit = UnitStr(run, old)) != nullptr) {
            ++count;
            run = hit + oldLen;
        }
        run += UnitLen(run) + 1;
    }
    return count;
}

// Replaces every occurrence in place, left to right; text inserted is never
// searched again. The buffer has room for the new length. Returns it.
template <class Ch>
int ReplaceInPlace(Ch* data, int length, const Ch* old, int oldLen, const Ch* repl, int replLen)
{
    Ch* run = data;
    while (run < data + length) {
        Ch* hit;
        while ((hit = const_cast<Ch*>(UnitStr(static_cast<const Ch*>(run), old))) != nullptr) {
            const int tail = length - static_cast<int>(hit - data) - oldLen;
            memmove(hit + replLen, hit + oldLen, static_cast<size_t>(tail) * sizeof(Ch));
            memcpy(hit, repl, static_cast<size_t>(replLen) * sizeof(Ch));
            length += replLen - oldLen;
            data[length] = 0;
            run = hit + replLen;
        }
        run += UnitLen(run) + 1;
    }
    return length;
}

// Start of the trailing run of white space before the first zero unit, or
// -1 when the text does not end in white space. step(p) gives the size of
// the character at p.
template <class Ch, class IsSpace, class Step>
int TrailingSpaceStart(const Ch* text, IsSpace isSpace, Step step)
{
    int runStart = -1;
    int pos = 0;
    while (text[pos]) {
        if (isSpace(text + pos)) {
            if (runStart < 0)
                runStart = pos;
        } else {
            runStart = -1;
        }
        pos += step(text + pos);
    }
    return runStart;
}

template <class Ch, class IsSpace, class Step>
int LeadingSpaceLength(const Ch* text, IsSpace isSpace, Step step)
{
    int pos = 0;
    while (text[pos] && isSpace(text + pos))
        pos += step(text + pos);
    return pos;
}

} // namespace textcore
