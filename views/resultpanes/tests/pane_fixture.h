// The result panes over an editor document and a real memory: the
// memory pane and the glossary pane side by side in an editor frame (its
// colour table), the source-difference bar docked below them, and a
// lookup that fills the hit list as the editor's lookup does.
#pragma once

#include <gtest/gtest.h>

#include "../../../document/applytm/tests/memory_fixture.h"
#include "views/resultpanes.h"
#include "views/srcdiffbar.h"

#include <string>
#include <vector>

class CExtFrameWnd;

// The editor document's difference display, as the editor's document
// provides it.
class CPaneDoc : public CTestDoc {
public:
    int m_nDiffs = 0;
    void GenerateDiff() override;
};

class PaneTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A document of the given source segments, in the languages and code
    // page given, fonts for the script.
    void Fill(const std::vector<SegPair>& pairs, const char* sourceLang = "EN-US", const char* targetLang = "DE",
              long codePage = 1252, const char* face = "Liberation Sans");
    long Store(const char* source, const char* translation);
    // Looks segment nSeg up in the memory; returns the number of hits.
    int Lookup(long nSeg, double minScore = 50.0);
    void Paint();
    // The memory pane's caret to the first text of hit nHit, as a click.
    void ClickHit(int nHit);
    // The client point of the start of hit nHit in the memory pane.
    CPoint HitPoint(int nHit);
    void Save(const char* name);

    // The items of a difference list: text as is, markers as "[n" / "n]".
    static std::string Marked(CUndoSegList& list);

    CMessageBoxCapture m_boxes;
    HRESULT m_com = E_FAIL;
    std::unique_ptr<CPaneDoc> m_doc;
    CExtFrameWnd* m_pFrame = NULL;
    CTMView* m_pTM = NULL;
    CGlossaryView* m_pGlossary = NULL;
    CSrcDiffDlgBar* m_pBar = NULL;
};
