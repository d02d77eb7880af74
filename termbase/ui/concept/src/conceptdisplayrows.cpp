/*
 * Turns a concept entry into stacked rows of two cells and draws them with the lines between. Fill
 * sets the widths, language, code page and character set that AddRow reads, then adds the language
 * row and one row per field value, each placed below the measured bottom of the one before. Paint
 * reuses that layout and only shifts it by the scroll offset, so a new width or a changed entry
 * needs another Fill.
 */
#include "termbase/concept/conceptdisplayrows.h"

#include "afxui/afxgdi.h"
#include "termbase/concept/simpleconceptobject.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"
#include "termbase/tbtext.h"
#include "termbase/tbvfield.h"
#include "textcore/cpcatalogue.h"

#include <algorithm>

namespace {

constexpr COLORREF kFieldCaptionColor = RGB(128, 0, 0);
constexpr COLORREF kRuleColor = RGB(192, 192, 192);

// Right and bottom edges are exclusive: a row from 0 to 20 does not meet a clip area that starts
// at 20.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Names are plain text: escaped so that the tagged-text reader keeps "<".
CUString AsTaggedText(const CString& plain, long lcid)
{
    return EscapeEntities(CUString(static_cast<const char*>(plain)), TRUE, lcid);
}

} // namespace

CConceptDisplayRows::CConceptDisplayRows() = default;
CConceptDisplayRows::~CConceptDisplayRows() = default;

void CConceptDisplayRows::RemoveAll()
{
    m_Rows.clear();
    m_TotalHeight = 0;
}

void CConceptDisplayRows::Fill(CSimpleConceptObject& entry, CDC* pDC, int width)
{
    RemoveAll();
    m_Width = width;
    // A third for the captions: a width of 300 puts the dividing line at 100.
    m_CaptionWidth = width / 3;
    m_LCID = entry.m_nLCID;
    m_CodePage = (int)GetCodePageForLCID(m_LCID, CPMASK_WINDOWS);
    m_CharSet = GetCharsetForLCID(m_LCID, CPMASK_WINDOWS);

    int y = 0;
    AddRow(pDC, AsTaggedText(GetLanguageName(m_LCID), m_LCID), entry.m_Term.m_strText, TRUE, y);
    y = m_Rows.back()->rect.bottom + kRowGap;
    for (const auto& value : entry.m_Fields.m_Values) {
        // A value whose field definition is not found still gets its row, with an empty caption.
        CField* field = CFieldsDBCache::LookUpField(value->m_nFieldID, entry.m_pDatabase);
        CUString text;
        value->GetText(text);
        AddRow(pDC, AsTaggedText(field != nullptr ? field->m_strFieldName : CString(), m_LCID), text, FALSE, y);
        // Borrowed from the entry: refill or remove the rows before the entry's values are cleared
        // or destroyed.
        m_Rows.back()->field->m_pValue = value.get();
        y = m_Rows.back()->rect.bottom + kRowGap;
    }
    m_TotalHeight = m_Rows.empty() ? 0 : m_Rows.back()->rect.bottom;
}

void CConceptDisplayRows::AddRow(CDC* pDC, const CUString& caption, const CUString& value, BOOL languageRow, int y)
{
    // The row is allocated on its own, so the style addresses given to its cells stay valid when
    // the vector grows.
    auto row = std::make_unique<Row>();
    row->field = std::make_unique<CVField>();
    row->field->m_nLCID = m_LCID;
    row->field->m_strCaption = caption;
    row->field->m_strValueText = value;
    row->captionStyle.SetCharSet((BYTE)m_CharSet);
    row->valueStyle.SetCharSet((BYTE)m_CharSet);
    if (languageRow) {
        row->captionStyle.SetBold(TRUE);
    } else {
        row->captionStyle.SetItalic(TRUE);
        row->captionStyle.SetColor(kFieldCaptionColor);
    }
    const struct {
        CUniscribeText& text;
        CStyleFont& style;
        const CUString& content;
        int left;
        int right;
    } cells[] = {
        {row->caption, row->captionStyle, caption, kMargin, m_CaptionWidth - kMargin},
        {row->value, row->valueStyle, value, m_CaptionWidth + kMargin, m_Width - kMargin},
    };
    // The height is known only after layout, so it follows the taller cell. With y = 0 and cells
    // 16 and 32 high, the bottom is 33, the row ends at 34 and Fill starts the next one at 37.
    int bottom = y + 1;
    for (const auto& cell : cells) {
        cell.text.SetCodePage(m_CodePage, m_CharSet);
        cell.text.SetStyle(&cell.style);
        cell.text.SetText(cell.content, m_LCID);
        // Starts with no height, and at least one pixel wide: for a total width of 12 the caption
        // would run from 5 to -1 and is given 5 to 6.
        cell.text.SetRect(RECT{cell.left, y + 1, std::max(cell.left + 1, cell.right), y + 1});
        cell.text.Layout(pDC);
        bottom = std::max(bottom, y + 1 + cell.text.GetHeight());
    }
    row->rect = RECT{0, y, m_Width, bottom + 1};
    m_Rows.push_back(std::move(row));
}

void CConceptDisplayRows::Paint(CDC* pDC, const RECT& clip, int width, int yOffset)
{
    for (const auto& row : m_Rows) {
        RECT shown = row->rect;
        shown.top -= yOffset;
        shown.bottom -= yOffset;
        if (!Meets(shown, clip))
            continue;
        for (CUniscribeText* cell : {&row->caption, &row->value}) {
            cell->SelectVariant(nullptr, static_cast<DWORD>(-1));
            // The cell's own rectangle is unscrolled, so it gets the offset too; the shifted copy
            // above serves only the clip test.
            cell->Paint(pDC, nullptr, FALSE, yOffset, FALSE);
            cell->SelectVariant(nullptr, static_cast<DWORD>(-1));
        }
    }
    CPen rule(PS_SOLID, 1, kRuleColor);
    CPen* oldPen = pDC->SelectObject(&rule);
    for (const auto& row : m_Rows) {
        // Falls inside the gap between rows: a row ending at 34 has its line at 35, and the next
        // row starts at 37.
        const int y = row->rect.bottom + 1 - yOffset;
        pDC->MoveTo(0, y);
        pDC->LineTo(width, y);
    }
    pDC->MoveTo(m_CaptionWidth, -yOffset);
    pDC->LineTo(m_CaptionWidth, m_TotalHeight + kRowGap - yOffset);
    // The pen is a local object and must be out of the context before it is destroyed.
    pDC->SelectObject(oldPen);
}
