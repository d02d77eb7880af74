// The segment views' tooltips: rectangles of the client area, each with
// the descriptions of the tags around the text it covers, rebuilt after
// every redraw; and the reading of a tag's description.
#pragma once

#include "afxui/afxwin.h"
#include "textcore/ustring.h"

#include <string>
#include <vector>

class CSegmentTips {
public:
    struct Tool {
        UINT id;
        CRect rect;
        std::string text;
    };

    void DeleteAll() { m_tools.clear(); }
    void Add(const CRect& rect, const std::string& text);
    // The tool under a client point, or NULL.
    const Tool* HitTest(CPoint pt) const;
    const std::vector<Tool>& Tools() const { return m_tools; }
    // Shows the tool under pt beside the window, or hides the tip.
    void Show(HWND hWnd, CPoint pt) const;

private:
    std::vector<Tool> m_tools;
};

// The ts attribute of a tag's markup in the ANSI code page; empty when
// there is none.
std::string TagDescription(const CUString& markup);
// The text a tooltip shows for a description: the title first, entities
// decoded (an ampersand doubled for the tip), line feeds as spaces, and
// the highlight attribute of the markup left out.
std::string TipText(std::string description);
