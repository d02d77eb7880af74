/*
 * Builds a frame with a source and a translation view over one document and drives the translation
 * view by sending it window messages. The constructor creates the windows, Add fills the two
 * segment lists, and Open must follow, as it counts the segments, records their positions and
 * starts the views. Typing, key and caret helpers end in Paint, so pending updates and events are
 * handled before a test reads the result through TranText or Record.
 */
#include "tran_fixture.h"

#include "ui_environment.h"
#include "views/extframe.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstring>
#include <utility>

namespace {

void SetFace(LOGFONTA& lf, const char* face, LONG height)
{
    lf = LOGFONTA{};
    // The copy stops one short of LF_FACESIZE, and the cleared structure supplies the terminating
    // zero for a longer name.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
}

template <class View>
View* MakePane(CFrameWnd* pFrame, CDocument* pDoc, const CRect& rect, UINT id)
{
    View* pView = new View;
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    pView->Create(NULL, "", AFX_WS_DEFAULT_VIEW, rect, pFrame, id, &context);
    return pView;
}

} // namespace

std::u16string U16(const CUString& text)
{
    const WCHAR* p = text;
    return std::u16string(reinterpret_cast<const char16_t*>(p), (size_t)text.GetLength());
}

TranViewFixture::TranViewFixture(int width, int height, const char* face, LONG size)
    : m_doc(std::make_unique<CLookupDoc>())
{
    // The unique_ptr owns the document, so the framework must not delete it when its last view
    // goes.
    m_doc->m_bAutoDelete = FALSE;
    SetFace(m_doc->m_lfSource, face, size);
    SetFace(m_doc->m_lfTran, face, size);
    m_doc->m_nSourceCP = 1252;
    m_doc->m_nTargetCP = 1252;
    m_doc->m_strSourceLang = "EN-US";
    m_doc->m_strTargetLang = "DE";
    m_doc->m_bAutoPropogate = 0;
    // The editor's frame base: its colour table colours the number cells.
    m_pFrame = new CExtFrameWnd;
    m_pFrame->Create(NULL, "Translation", WS_OVERLAPPEDWINDOW, CRect(0, 0, 2 * width + 8, height + 30));
    AfxGetApp()->m_pMainWnd = m_pFrame;
    m_pSource = MakePane<CSourceView>(m_pFrame, m_doc.get(), CRect(0, 0, width, height), AFX_IDW_PANE_FIRST);
    m_pTran = MakePane<CTranView>(m_pFrame, m_doc.get(), CRect(width + 4, 0, 2 * width + 4, height),
                                  AFX_IDW_PANE_FIRST + 1);
}

TranViewFixture::~TranViewFixture()
{
    if (AfxGetApp()->m_pMainWnd == m_pFrame)
        AfxGetApp()->m_pMainWnd = NULL;
    // The frame is a heap object that MFC deletes itself at the end of DestroyWindow, so there is
    // no delete here; its views go with it while m_doc is still alive.
    if (m_pFrame != NULL)
        m_pFrame->DestroyWindow();
    uitest::ProcessEvents(0);
}

POSITION TranViewFixture::Add(int nSeg, const std::u16string& text, bool bTran, DWORD flags)
{
    CSegment item;
    item.m_nSegNum = nSeg;
    item.m_dwFlags = flags;
    item.m_strText = CUString(reinterpret_cast<const WCHAR*>(text.c_str()));
    return (bTran ? m_doc->m_TranSegList : m_doc->m_SourceSegList).AddTail(item);
}

void TranViewFixture::Open()
{
    m_doc->m_nSourceSegs = m_doc->CalcNumSegments(m_doc->m_SourceSegList, NULL);
    m_doc->m_nTranSegs = m_doc->CalcNumSegments(m_doc->m_TranSegList, NULL);
    // Records are indexed by segment number, which starts at 1 in the tests, so four segments need
    // five elements; an array already large enough keeps its size.
    if (m_doc->m_SegDataArr.GetSize() <= m_doc->m_nSourceSegs)
        m_doc->m_SegDataArr.SetSize(m_doc->m_nSourceSegs + 1);
    m_doc->BuidSegPositions();
    m_doc->EnableUndo(TRUE);
    m_doc->m_bDocReady = 1;
    m_pSource->OnInitialUpdate();
    m_pTran->OnInitialUpdate();
    m_pFrame->ShowWindow(SW_SHOW);
    m_pTran->SetFocus();
    Paint();
}

void TranViewFixture::Paint()
{
    m_pSource->UpdateWindow();
    m_pTran->UpdateWindow();
    uitest::ProcessEvents(0);
}

void TranViewFixture::Type(const std::string& bytes)
{
    // Unsigned, because a signed char would turn the byte 0xE7 into 0xFFFFFFE7 as a message
    // parameter.
    for (unsigned char byte : bytes)
        m_pTran->SendMessage(WM_CHAR, byte, 1);
    Paint();
}

void TranViewFixture::Char(UINT ch)
{
    m_pTran->SendMessage(WM_CHAR, ch, 1);
    Paint();
}

void TranViewFixture::Key(UINT vk, bool ctrl, bool shift, UINT repeat)
{
    if (!ctrl && !shift) {
        m_pTran->SendMessage(WM_KEYDOWN, vk, (LPARAM)repeat);
        Paint();
        return;
    }
    uitest::SendKey(m_pTran->m_hWnd, vk, ctrl, shift);
    Paint();
}

void TranViewFixture::PlaceCaret(POSITION pos, int offset)
{
    m_pTran->m_posCaret = pos;
    m_pTran->m_nCaretOffset = offset;
    m_pTran->OnSetCaret(0);
    Paint();
}

void TranViewFixture::Save(const char* name)
{
    uitest::SaveScreenshot(m_pFrame->m_hWnd, name);
}

CSegData& TranViewFixture::Record(int nSeg)
{
    return const_cast<CSegData&>(m_doc->m_SegDataArr.ElementAt(nSeg));
}

std::u16string TranViewFixture::TranText(int nSeg)
{
    std::u16string text;
    // GetNext returns the current item and moves pos on. Tags are skipped, so Zwei, an opening
    // tag, Dinge and a closing tag give ZweiDinge.
    for (POSITION pos = m_doc->m_TranSegList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = m_doc->m_TranSegList.GetNext(pos);
        if (item.m_nSegNum == nSeg && IsVisibleText(item.m_dwFlags))
            text += U16(item.m_strText);
    }
    return text;
}
