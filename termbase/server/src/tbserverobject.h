// The termbase server object: the editor's way into the suite's termbases.
// It holds one open termbase, finds its terms in the texts the editor sends
// and adds the term pairs the editor's user picks; the termbase program
// shows a concept when asked.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "com/automation_object.h"
#include "document/termbaseserver.h"
#include "termbase/tbsession.h"
#include "tbtermindex.h"

class CTermBaseServer : public CAutomationObject<CTermBaseServer, IK63TermBaseServer, &IID_IK63TermBaseServer> {
public:
    // Opens the termbase opened last, when it is still there.
    CTermBaseServer();
    ~CTermBaseServer() override;

    STDMETHODIMP FindInText(BSTR* text, LONG nSource, LONG* nTarget, LONG nArg, VARIANT* terms,
                            LONG* result) override;
    STDMETHODIMP Open(LONG* result) override;
    STDMETHODIMP Close() override;
    STDMETHODIMP IsGlossaryOpen(LONG* open) override;
    STDMETHODIMP GetLanguageIndex(BSTR* code, LONG* index, LONG* found) override;
    STDMETHODIMP ViewConcept(LONG* conceptID, LONG* nSource, LONG* nTarget) override;
    STDMETHODIMP Add(BSTR* source, BSTR* target, LONG* nSource, LONG* nTarget, LONG* result) override;
    STDMETHODIMP ViewMiniBrowser(LONG* nSource, LONG* nTarget, LONG* result) override;
    STDMETHODIMP FindTerms(BSTR* text, LONG nSource, LONG nTarget, LONG nArg, VARIANT* terms) override;
    STDMETHODIMP SetDisplayFonts(BSTR sourceFace, BSTR targetFace) override;

    // Opens the termbase at path for the user of the login name (added to
    // the termbase when it has none such) and remembers it. FALSE after a
    // failure the session has shown.
    BOOL OpenFile(const CString& path);
    // Called after each concept while an index is built (the file is free
    // then): tests change the file there.
    void SetIndexBuildStep(std::function<void()> step) { m_indexBuildStep = std::move(step); }
    // Called after each slice of the rows is read for an index (the file is
    // free then): tests change the file there.
    void SetRowSliceStep(std::function<void()> step) { m_rowSliceSteps.after = std::move(step); }
    // Called at the end of each slice of the rows read for an index, the
    // file still held, with the slice's number of rows: tests make slices
    // slow there.
    void SetRowSliceHeldStep(std::function<void(size_t rows)> step) { m_rowSliceSteps.held = std::move(step); }

    DECLARE_DISPATCH_TABLE()

private:
    // The index of the language pair as the file holds it now: loaded anew
    // when the file changed since it was loaded. NULL after a failure shown.
    CTermIndex* CurrentIndex(long sourceLCID, long targetLCID);
    // The records of one find, kept until the next.
    HRESULT AnswerTerms(const std::vector<FoundTerm>& found, LONG nArg, VARIANT* terms);
    void ShowConcept(long conceptID);

    CTermBaseSession m_session;
    CString m_strPath;
    std::unique_ptr<CTermIndex> m_pIndex;
    ULONGLONG m_nIndexStamp = 0; // the file's change stamp the index is current for; 0 for none
    std::vector<CUString> m_texts;
    std::vector<TERMWORD> m_words;
    std::vector<TERMPAIR> m_pairs;
    long m_nLastConcept = -1;
    std::function<void()> m_indexBuildStep;
    TermRowSliceSteps m_rowSliceSteps;
};
