// One tagged text of the termbase (a term or a field value) held as text
// runs: read from and written back to its stored tagged form, turned into
// the plain form stored beside it as the index string, laid out in lines of
// a given width in any script and drawn with its markup.
#pragma once

#include "afx/coll_list.h"
#include "afxui/winwindow.h"
#include "termbase/ui/scriptitem.h"
#include "termbase/ui/textrun.h"

#include <memory>
#include <vector>

class CStyleFont;
class CStyleVariants;

// Text alignment of the renderer's lines.
constexpr int kAlignLeft = 0;  // TA_LEFT
constexpr int kAlignRight = 2; // TA_RIGHT

using CTextRunList = CList<CTextRun, const CTextRun&>;

class CUniscribeText : public CObject {
public:
    CUniscribeText();
    ~CUniscribeText() override;
    CUniscribeText(const CUniscribeText&) = delete;
    CUniscribeText& operator=(const CUniscribeText&) = delete;

    // Replaces the runs by those of text; 1 parsed, 0 error (a message box
    // has told the user; the runs read before the error stay).
    int SetText(const CUString& text, long lcid);
    // Appends the runs of text to the current runs; 1 parsed, 0 error.
    int ParseTaggedText(const CUString& text, long lcid);
    // The stored tagged form of the runs.
    CUString GetTaggedText(long lcid) const;
    // The index form: the runs' texts without markup, normalised.
    CUString GetPlainText(long lcid) const;

    const CTextRunList& GetRuns() const { return m_Runs; }
    CTextRunList& GetRuns() { return m_Runs; }

    // Code pages 1255 and 1256 lay out flush right, all others flush left.
    void SetCodePage(int codePage, int charSet);
    int GetAlignment() const { return m_Alignment; }
    int GetCodePage() const { return m_CodePage; }
    // Takes a shared style (never deleted here); null changes nothing.
    void SetStyle(CStyleFont* pStyle);
    void SetFaceName(const char* face);
    // The wrap width becomes the rectangle's width, which is returned.
    int SetRect(const RECT& rect);
    const RECT& GetRect() const { return m_Rect; }
    // Bottom of the last line; 0 without lines.
    int GetHeight() const;
    int GetLineHeight() const { return m_LineHeight; }
    const std::vector<std::unique_ptr<CTextLine>>& GetLines() const { return m_Lines; }
    // For an owner that rebuilds lines one by one after an edit.
    std::vector<std::unique_ptr<CTextLine>>& GetLines() { return m_Lines; }

    void Layout(CDC* pDC);
    // The next line from runPos/charIndex, reusing the unchanged shaped items
    // of oldLine; none when the text is exhausted, when itemising fails, or in
    // probe mode always (probing only tells whether a rebuild would change).
    std::unique_ptr<CTextLine> Itemize(CDC* pDC, CTextLine* pOldLine, BOOL& changed, POSITION& runPos,
                                       int& charIndex, int width, BOOL probe);
    // Cuts the line's last item where the available width ends; characters kept.
    int BreakLines(CDC* pDC, CTextLine& line, int available, int& nextChar, BOOL firstOnLine);
    int Shape(CDC* pDC, CScriptItem& item);
    void PositionLine(CTextLine& line, int width, int& y);
    std::vector<CScriptItem*> GetVisualOrder(const CTextLine& line) const;
    void MeasureLineHeight(CDC* pDC);
    // clip->left -1: no clip; yOffset -1: none.
    void Paint(CDC* pDC, const RECT* pClip, BOOL atOrigin, int yOffset, BOOL placeholder);
    void Draw(CDC* pDC, const CTextLine& line, BOOL atOrigin, int yOffset);
    void DeleteLines();

    CScriptItem* HitTest(int x, int y) const;
    // Sets the mouse cursor for a window point over the text: the arrow
    // outside every item, the link cursor over a link, else the cursor
    // stays. Says which it was.
    enum class Cursor { Unchanged, Arrow, Link };
    Cursor UpdateCursor(int x, int y) const;
    // The program's cursor over links (the pointing hand).
    static HCURSOR LinkCursor();
    CTextLine* FindItem(POSITION runPos, int charIndex, CScriptItem*& pItem, int& offset, int* pItemIndex = nullptr,
                        int* pLineIndex = nullptr) const;
    SCRIPT_CACHE* GetScriptCache(DWORD flags);
    // No context or flags -1: only forgets which variant is selected.
    void SelectVariant(CDC* pDC, DWORD flags);

private:
    void EmitRun(const CUString& piece, const CList<DWORD, DWORD>& stack, const CUString& linkTarget);

    CStyleVariants& Variants();

    CTextRunList m_Runs{10};
    std::vector<std::unique_ptr<CTextLine>> m_Lines;
    RECT m_Rect{};
    int m_Alignment = kAlignRight;
    CStyleFont* m_pStyle = nullptr;
    std::unique_ptr<CStyleFont> m_OwnedStyle;
    std::unique_ptr<CStyleVariants> m_Variants;
    int m_WrapWidth = 0;
    int m_CodePage = 0;
    int m_CharSet = 0;
    int m_LineHeight = -1;
};
