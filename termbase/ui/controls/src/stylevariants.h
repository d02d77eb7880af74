// The display side of a font style: the eight fonts of its markup variants
// (bold, italic, underline in any combination) and a script cache for each.
#pragma once

#include "afxui/afxgdi.h"
#include "uniscribe/usp10.h"

#include <memory>

class CStyleFont;

class CStyleVariants {
public:
    static constexpr int kCount = 8;

    explicit CStyleVariants(const CStyleFont& style) : m_Style(style) {}
    ~CStyleVariants();
    CStyleVariants(const CStyleVariants&) = delete;
    CStyleVariants& operator=(const CStyleVariants&) = delete;

    // bold | italic << 1 | underline << 2 of the run flags.
    static int VariantOf(DWORD flags);

    SCRIPT_CACHE* GetScriptCache(DWORD flags) { return &m_Caches[VariantOf(flags)]; }
    // Selects the variant's font unless it is selected already.
    void Select(CDC* pDC, DWORD flags);
    // Forgets the context the fonts were selected into, without touching
    // it: it may be gone.
    void Forget()
    {
        m_Selected = -1;
        m_pOriginalDC = nullptr;
        m_pOriginal = nullptr;
    }
    // Puts back the font the context had before the first Select.
    void Restore(CDC* pDC);
    // Drops the fonts and caches, so that the next use follows the style.
    void Free();

private:
    CFont& FontOf(int variant);

    const CStyleFont& m_Style;
    std::unique_ptr<CFont> m_Fonts[kCount];
    SCRIPT_CACHE m_Caches[kCount] = {};
    int m_Selected = -1;
    CFont* m_pOriginal = nullptr;
    CDC* m_pOriginalDC = nullptr;
};
