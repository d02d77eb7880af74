// Documents over the real memory server: the server is registered and made
// by ProgID, a fresh memory is created for each test, units are stored as
// the editor stores them, and a small machine-translation component can be
// served under its ProgID.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "../../substdoc/tests/test_doc.h"
#include "com/com.h"
#include "fake_component.h"
#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "win/registry.h"

inline int RegisterMemoryServer()
{
    const std::string command = "\"" K63_REGSVR "\" /s \"" K63TM_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Source and translation of one segment; an empty translation leaves the
// segment untranslated.
struct SegPair {
    const char* source;
    const char* translation;
};

// Rebuilds the document's lists and records from pairs.
inline void FillPairs(CK63SubstDoc& doc, const std::vector<SegPair>& pairs)
{
    doc.EnableUndo(FALSE);
    doc.m_SourceSegList.RemoveAll();
    doc.m_TranSegList.RemoveAll();
    doc.m_SegDataArr.RemoveAll();
    AddItem(doc.m_SourceSegList, 0, "<file>", SEG_FILE);
    AddItem(doc.m_TranSegList, 0, "<file>", SEG_FILE);
    long n = 0;
    for (const SegPair& pair : pairs) {
        ++n;
        AddItem(doc.m_SourceSegList, n, pair.source);
        if (pair.translation != nullptr && *pair.translation != '\0')
            AddItem(doc.m_TranSegList, n, pair.translation);
    }
    doc.m_SegDataArr.SetSize(static_cast<int>(n + 2), -1);
    doc.m_nSourceSegs = n;
    doc.m_nTranSegs = n;
    doc.m_strSourceLang = "EN-US";
    doc.m_strTargetLang = "DE";
    doc.m_nSourceCP = 1252;
    doc.m_nTargetCP = 1252;
    doc.BuidSegPositions();
    doc.EnableUndo(TRUE);
}

// Stores one unit in the memory (empty file and project names).
inline long StoreUnit(IK63TMObj& tm, const char* source, const char* translation, const char* sourceLang = "EN-US",
                      const char* targetLang = "DE")
{
    CBstrHolder src{CUString(source)}, srcLang{CString(sourceLang)};
    CBstrHolder trn{CUString(translation)}, trnLang{CString(targetLang)};
    CBstrHolder file{CString("")}, project{CString("")};
    return tm.Update(&src, &srcLang, &trn, &trnLang, &file, &project, 0, 0);
}

// A new memory at path, open in tm, holding the units.
inline void CreateMemoryWith(IK63TMObj& tm, const std::string& path, const std::vector<SegPair>& units)
{
    tm.SetOptions(tm.GetOptions() | TMOPTION_NO_MESSAGES);
    std::remove(path.c_str());
    CBstrHolder file{CString(path.c_str())};
    ASSERT_EQ(0, tm.Create(&file));
    for (const SegPair& unit : units)
        StoreUnit(tm, unit.source, unit.translation);
}

inline CSegData& Record(CK63SubstDoc& doc, int n)
{
    return const_cast<CSegData&>(doc.m_SegDataArr.ElementAt(n));
}

// The translation text of segment n.
inline std::string TranslationOf(CK63SubstDoc& doc, long n)
{
    std::string text;
    for (POSITION pos = doc.m_TranSegList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = doc.m_TranSegList.GetNext(pos);
        if (item.m_nSegNum == n && (item.m_dwFlags & SEG_TEXT))
            text += Text(item.m_strText);
    }
    return text;
}

// A machine-translation component for the tests: "MT[" + text + "]" for
// every pair it supports, or an automation exception when told to fail.
class FakeMachineTranslation : public CFakeComponent {
public:
    static constexpr CLSID kClsid = {0x5A1C0D11, 0x2B7E, 0x4F3A, {0x9E, 0x21, 0x63, 0x0B, 0x7C, 0x44, 0x1D, 0x90}};

    FakeMachineTranslation() : CFakeComponent("K63MTA.K63MTAObj.1", kClsid) {}

    bool m_bSupported = true;
    int m_nThrowAt = 0; // the call that fails, 0 for none
    int m_nCalls = 0;
    std::vector<std::string> m_sent;

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        if (result != NULL) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        switch (id) {
        case 2: { // TranslateSegment: arguments arrive last first
            ++m_nCalls;
            if (m_nCalls == m_nThrowAt)
                return DISP_E_EXCEPTION;
            VARIANT& source = params->rgvarg[3];
            VARIANT& out = params->rgvarg[0];
            const CUString text(*source.pbstrVal);
            m_sent.push_back(Text(text));
            CUString translated("MT[");
            translated += text;
            translated += CUString("]");
            SysFreeString(*out.pbstrVal);
            *out.pbstrVal = translated.AllocSysString();
            return S_OK;
        }
        case 4:
            if (result != NULL)
                result->lVal = m_bSupported ? 1 : 0;
            return S_OK;
        case 5:
            if (result != NULL)
                result->lVal = 1;
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

};

// A document that notes its progress window; its Cancel is clicked when
// the bar reaches m_nCancelAt.
class CProgressDoc : public CTestDoc {
public:
    int m_nBegun = 0;
    int m_nEnded = 0;
    int m_nCancelAt = -1;
    void BeginProgress(UINT, UINT, int) override { ++m_nBegun; }
    void EndProgress() override { ++m_nEnded; }
    void SetProgressPos(int nPos) override
    {
        if (nPos == m_nCancelAt)
            m_bStopRequested = 1;
    }
};

class MemoryDocTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, RegisterMemoryServer());
        m_com = CoInitialize(NULL);
        m_doc = std::make_unique<CProgressDoc>();
        ASSERT_NE(nullptr, m_doc->m_pTMObj);
        m_doc->m_pTMObj->SetOptions(m_doc->m_pTMObj->GetOptions() | TMOPTION_NO_MESSAGES);
        const std::string path = TestDir() + "/memory.mdb";
        std::remove(path.c_str());
        CBstrHolder file{CString(path.c_str())};
        ASSERT_EQ(0, m_doc->m_pTMObj->Create(&file));
    }

    void TearDown() override
    {
        m_doc.reset();
        m_mt.reset();
        if (SUCCEEDED(m_com))
            CoUninitialize();
    }

    long Store(const char* source, const char* translation, const char* sourceLang = "EN-US",
               const char* targetLang = "DE")
    {
        return StoreUnit(*m_doc->m_pTMObj, source, translation, sourceLang, targetLang);
    }

    // Served under its ProgID until the document has gone.
    FakeMachineTranslation& InstallMT()
    {
        m_mt = std::make_unique<FakeMachineTranslation>();
        return *m_mt;
    }

    CMessageBoxCapture m_boxes;
    HRESULT m_com = E_FAIL;
    std::unique_ptr<FakeMachineTranslation> m_mt;
    std::unique_ptr<CProgressDoc> m_doc;
};

