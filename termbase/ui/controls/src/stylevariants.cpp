/*
 * Maps run flags to one of eight fonts, creates that font on first use and selects it. Select
 * notes the context and the font it held, Restore puts that font back, and Free destroys fonts and
 * script caches. Free forgets the context without restoring it, so Restore has to come first while
 * the context is still in use.
 */
#include "stylevariants.h"

#include "termbase/tbstylefont.h"
#include "termbase/ui/textrun.h"

#include <cstdio>

CStyleVariants::~CStyleVariants() { Free(); }

int CStyleVariants::VariantOf(DWORD flags)
{
    // Bold with underline gives 1 | 4 = 5.
    return ((flags & kRunBold) != 0 ? 1 : 0) | ((flags & kRunItalic) != 0 ? 2 : 0)
           | ((flags & kRunUnderline) != 0 ? 4 : 0);
}

void CStyleVariants::Free()
{
    Forget();
    for (int i = 0; i < kCount; i++) {
        ScriptFreeCache(&m_Caches[i]);
        m_Caches[i] = nullptr;
        m_Fonts[i].reset();
    }
    m_Selected = -1;
}

void CStyleVariants::Restore(CDC* pDC)
{
    if (pDC != nullptr && pDC == m_pOriginalDC && m_pOriginal != nullptr)
        pDC->SelectObject(m_pOriginal);
    m_pOriginalDC = nullptr;
    m_pOriginal = nullptr;
    m_Selected = -1;
}

CFont& CStyleVariants::FontOf(int variant)
{
    if (m_Fonts[variant] == nullptr) {
        const CStyleLogFont& style = *m_Style.GetLogFont();
        LOGFONT lf{};
        lf.lfHeight = style.lfHeight;
        lf.lfWidth = style.lfWidth;
        // The variant bits only add to the style: a style that is bold by itself stays bold in
        // variant 0.
        lf.lfWeight = (variant & 1) != 0 ? FW_BOLD : style.lfWeight;
        lf.lfItalic = (variant & 2) != 0 ? 1 : style.lfItalic;
        lf.lfUnderline = (variant & 4) != 0 ? 1 : style.lfUnderline;
        lf.lfCharSet = style.lfCharSet;
        lf.lfPitchAndFamily = style.lfPitchAndFamily;
        std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", style.lfFaceName);
        m_Fonts[variant] = std::make_unique<CFont>();
        m_Fonts[variant]->CreateFontIndirect(&lf);
    }
    return *m_Fonts[variant];
}

void CStyleVariants::Select(CDC* pDC, DWORD flags)
{
    const int variant = VariantOf(flags);
    // Only the variant is compared, not the context, so Restore or Forget has to come between two
    // contexts.
    if (variant == m_Selected)
        return;
    CFont* previous = pDC->SelectObject(&FontOf(variant));
    // Only the first selection into a context returns its own font; later ones return one of the
    // variants.
    if (m_pOriginalDC != pDC) {
        m_pOriginalDC = pDC;
        m_pOriginal = previous;
    }
    m_Selected = variant;
}
