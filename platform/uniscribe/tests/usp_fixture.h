// A stand-in device for the script layer's tests: a device context handle
// is the address of a font description, and drawing records the runs.
#pragma once

#include "uniscribe/usp10.h"
#include "uniscribe/uspdevice.h"

#include <cstring>
#include <string>
#include <vector>

struct FakeDC {
    UspFontDesc desc;
    std::vector<std::vector<WORD>> drawn;

    FakeDC(const char* face, LONG height)
    {
        std::strncpy(desc.face, face, sizeof desc.face - 1);
        desc.height = height;
    }
    HDC Handle() { return reinterpret_cast<HDC>(this); }
    static void Install();
};

// A shaped run and the calls to make it.
struct ShapedRun {
    SCRIPT_ANALYSIS sa{};
    std::vector<WORD> glyphs;
    std::vector<WORD> clusters;
    std::vector<SCRIPT_VISATTR> attrs;
    std::vector<int> advances;
    std::vector<GOFFSET> offsets;
    int width = 0;
    HRESULT hr = S_OK;
};

ShapedRun Shape(HDC hdc, SCRIPT_CACHE* cache, const std::u16string& text, SCRIPT_ANALYSIS sa);
std::vector<SCRIPT_ITEM> Itemize(const std::u16string& text, int paragraphLevel);
