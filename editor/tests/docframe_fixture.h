// A translation document saved to disk and opened in the editor's frame,
// for the commands that work on the panes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "../../document/applytm/tests/memory_fixture.h"
#include "afxui/afxwin.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "resource.h"
#include "splitview.h"
#include "substdoc.h"
#include "ui_environment.h"
#include "views/tranview.h"

namespace editortest {

// What an update handler decided for one command.
class CStateProbe : public CCmdUI {
public:
    BOOL m_bOn = -1;
    int m_nCheck = -1;
    void Enable(BOOL bOn) override { m_bOn = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
};

class DocFrameTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(0, RegisterMemoryServer());
        m_com = CoInitialize(NULL);
    }

    void TearDown() override
    {
        if (m_pFrame != nullptr)
            CloseFrame();
        m_template.reset();
        if (SUCCEEDED(m_com))
            CoUninitialize();
        EditorTest::TearDown();
    }

    // The frame closes with its document, whatever was changed; its going
    // does not end the next test's modal loops.
    void CloseFrame()
    {
        m_pDoc->SetModifiedFlag(FALSE);
        m_pFrame->SendMessage(WM_CLOSE);
        uitest::ProcessEvents(0);
        uitest::TakeBackQuit();
    }

    // Saves a document that fill builds and opens it in the frame.
    void Open(const std::function<void(CSubstDoc&)>& fill, const char* name = "docframe.duv")
    {
        m_path = Path(name);
        {
            CSubstDoc doc;
            doc.m_bAutoDelete = FALSE;
            fill(doc);
            ASSERT_TRUE(doc.OnSaveDocument(m_path.c_str()));
            doc.OnCloseDocument();
        }
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CSubstDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CK63SubstView));
        m_pDoc = dynamic_cast<CSubstDoc*>(m_template->OpenDocumentFile(m_path.c_str()));
        ASSERT_NE(m_pDoc, nullptr);
        m_pFrame = m_pDoc->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->MoveWindow(0, 0, 1000, 640);
        m_pFrame->ShowWindow(SW_SHOW);
        Paint();
        m_pSource = dynamic_cast<CSourceView*>(m_pFrame->GetSplitView()->GetSourcePane());
        m_pTran = dynamic_cast<CTranView*>(m_pFrame->GetSplitView()->GetTranslationPane());
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTran, nullptr);
        // What the start said about missing components is not the test's.
        m_boxes.Clear();
    }

    void Paint()
    {
        m_pFrame->UpdateWindow();
        uitest::ProcessEvents(0);
    }

    void Command(UINT nID)
    {
        const HWND hFrame = m_pFrame->GetSafeHwnd();
        m_pFrame->SendMessage(WM_COMMAND, nID);
        // A command may close the frame (Exit, Close): the object is gone then.
        if (::IsWindow(hFrame))
            Paint();
        else
            uitest::ProcessEvents(0);
    }

    CStateProbe State(UINT nID)
    {
        CStateProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(m_pDoc, FALSE);
        return probe;
    }

    HRESULT m_com = E_FAIL;
    std::string m_path;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CSubstDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
    CSourceView* m_pSource = nullptr;
    CTranView* m_pTran = nullptr;
};

} // namespace editortest
