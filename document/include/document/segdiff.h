// CSegDiff: two segment texts compared word by word, rendered as two item
// lists in which the words that differ are enclosed by marker items
// (tag ID 1: both texts differ here; 2: only in the first; 4: only in the
// second).
#pragma once

#include "afx/cstring.h"
#include "textcore/ustring.h"
#include "win/types.h"

#include <vector>

class CUndoSegList;

// Tag IDs of the marker items.
constexpr LONG SEGDIFF_CHANGED = 1;
constexpr LONG SEGDIFF_FIRST_ONLY = 2;
constexpr LONG SEGDIFF_SECOND_ONLY = 4;

class CSegDiff {
public:
    CSegDiff(const WCHAR* first, const WCHAR* second, CString language, long codePage);
    ~CSegDiff();
    CSegDiff(const CSegDiff&) = delete;
    CSegDiff& operator=(const CSegDiff&) = delete;

    // Empties both lists and fills them with the marked words.
    void display_script(CUndoSegList& first, CUndoSegList& second);

    // Appends the words of the text and the separator runs in front of
    // them; the run after the last word comes last.
    void AddWords(std::vector<CUString>& words, std::vector<CUString>& separators, const WCHAR* text);
    void discard_confusing_words();
    // Ranges over the kept words of each text.
    void compare_sequences(int firstStart, int firstEnd, int secondStart, int secondEnd);

    // Per word: 1 when it is part of the difference.
    const std::vector<BYTE>& FirstChanged() const { return m_side[0].changed; }
    const std::vector<BYTE>& SecondChanged() const { return m_side[1].changed; }

private:
    struct Side {
        std::vector<CUString> words;
        std::vector<CUString> separators;
        std::vector<BYTE> changed;     // one per word, plus one
        std::vector<int> wordIds;      // equal words, equal ids
        std::vector<int> keptIds;      // ids of the words the other text also has
        std::vector<int> keptIndex;    // their indexes among all words
    };

    void MarkChanged(int side, int start, int end);
    // The longest run of equal kept words (at most limit long), first in the
    // first range, then in the second; false when none.
    bool FindBlock(int a, int b, int c, int d, int limit, int& i, int& j, int& length);
    bool FindAnchor(int a, int b, int c, int d, int limit, int& i, int& j, int& length);
    void RenderSide(int side, CUndoSegList& list);

    Side m_side[2];
    long m_nCodePage;
    DWORD m_lcid;
    int m_bDBCP;
    CString m_strLanguage;
    // Word pairs the exhaustive block search may still visit before the
    // remaining comparisons take the bounded search.
    long long m_nBudget;
};
