// The rows both concept displays show: per row a caption cell and a value
// cell, each with its own renderer, stacked one under the other.
#pragma once

#include "termbase/ui/uniscribetext.h"
#include "termbase/tbstylefont.h"

#include <memory>
#include <vector>

class CDC;
class CSimpleConceptObject;
class CVField;

class CConceptDisplayRows {
public:
    static constexpr int kMargin = 5;
    static constexpr int kRowGap = 3;

    struct Row {
        std::unique_ptr<CVField> field;
        CStyleFont captionStyle;
        CStyleFont valueStyle;
        CUniscribeText caption;
        CUniscribeText value;
        RECT rect{};
    };

    CConceptDisplayRows();
    ~CConceptDisplayRows();

    // Replaces the rows by the entry's and lays them out for the width.
    void Fill(CSimpleConceptObject& entry, CDC* pDC, int width);
    void RemoveAll();
    // Rows and the lines between them; cells meeting clip (device
    // coordinates) are drawn, scrolled up by yOffset.
    void Paint(CDC* pDC, const RECT& clip, int width, int yOffset);

    const std::vector<std::unique_ptr<Row>>& GetRows() const { return m_Rows; }
    int GetTotalHeight() const { return m_TotalHeight; }
    int GetCaptionWidth() const { return m_CaptionWidth; }

private:
    void AddRow(CDC* pDC, const CUString& caption, const CUString& value, BOOL languageRow, int y);

    std::vector<std::unique_ptr<Row>> m_Rows;
    int m_CaptionWidth = 120;
    int m_TotalHeight = 0;
    int m_Width = 0;
    long m_LCID = 0;
    int m_CodePage = 0;
    int m_CharSet = 0;
};
