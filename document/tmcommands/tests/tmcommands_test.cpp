// Translation Memory > Update and the per-segment resets, over the real
// memory server.
#include "fake_dispatch.h"
#include "../../applytm/tests/memory_fixture.h"

#include "document/transmemlist.h"

#include <filesystem>


namespace {

class UpdateTest : public MemoryDocTest {};

// Open, lock granted, every Update refused with a reason.
class FailingMemory : public CFakeDispatch {
public:
    // Counts the store attempts, so the test can show that a failed one is not repeated.
    int m_nUpdates = 0;
    long m_nOptions = 0;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        // Every call answers a 32-bit zero unless its case says otherwise. For Update that means
        // nothing was recorded, which sends the document on to GetLastError; for IsReadOnly it
        // means the memory is writable.
        if (result != NULL) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        switch (id) {
        case 4: // Update
            ++m_nUpdates;
            return S_OK;
        case 8: // IsOpen
            result->lVal = 1;
            return S_OK;
        case 44: // SetOptions
            // The other bits are kept, so the lock that OnUpdateTm asks for is there when it reads
            // the options back.
            m_nOptions = params->rgvarg[0].lVal & ~0x100;
            return S_OK;
        case 45: // GetOptions
            result->lVal = static_cast<LONG>(m_nOptions);
            return S_OK;
        case 46: { // GetLastError: text, code (last first)
            // Dispatch arguments arrive in reverse, so the text, the first parameter, is at index
            // 1 and the code at index 0.
            BSTR* text = params->rgvarg[1].pbstrVal;
            // The string is passed by reference, so the old one is freed before its pointer is
            // replaced; otherwise it would leak.
            SysFreeString(*text);
            *text = CUString("The disk is full.").AllocSysString();
            *params->rgvarg[0].plVal = 5;
            return S_OK;
        }
        default:
            return S_OK;
        }
    }
};

TEST_F(UpdateTest, ConfirmedSegmentsAreStoredOnceAndASecondUpdateStoresNothingNew)
{
    FillPairs(*m_doc, {{"Open the cover carefully.", "Oeffnen Sie die Abdeckung vorsichtig."},
                       {"Not confirmed at all here.", "Nicht bestaetigt."},
                       {"Insert the paper tray again.", "Setzen Sie das Papierfach wieder ein."},
                       {"Confirmed with an empty translation.", ""}});
    // A pair with an empty translation gets no item from FillPairs. Adding one makes segment 4
    // exist without text, so it is skipped as empty and not reported as missing.
    AddItem(m_doc->m_TranSegList, 4, "");
    m_doc->BuidSegPositions();
    Record(*m_doc, 1).m_nFlags = SD_ACCEPTED;
    Record(*m_doc, 3).m_nFlags = SD_ACCEPTED;
    Record(*m_doc, 4).m_nFlags = SD_ACCEPTED;
    m_doc->OnUpdateTm();
    // Segments 1 and 3 are stored. Segment 2 is not accepted, and segment 4 has no translation
    // text.
    EXPECT_EQ(2, m_doc->m_nTMUpdateStored);
    EXPECT_EQ(0, m_doc->m_nTMUpdateFailed);
    for (const auto& box : m_boxes.Boxes())
        ADD_FAILURE() << box.text;
    EXPECT_EQ(1, m_doc->m_nBegun);
    EXPECT_EQ(1, m_doc->m_nEnded);
    EXPECT_EQ(SD_ACCEPTED, Record(*m_doc, 1).m_nFlags); // the document's flags stay

    // The server now answers zero without an error for both units, so neither counter moves.
    m_doc->OnUpdateTm();
    EXPECT_EQ(0, m_doc->m_nTMUpdateStored);
    EXPECT_EQ(0, m_doc->m_nTMUpdateFailed);

    // What was stored is found again.
    FillPairs(*m_doc, {{"Open the cover carefully.", ""}});
    int exact = 0, fuzzy = 0, usable = 0;
    m_doc->ReApplyTM(NULL, 0, 0, NULL, 0, 0, exact, fuzzy, usable, 1, 0, 0);
    EXPECT_EQ("Oeffnen Sie die Abdeckung vorsichtig.", TranslationOf(*m_doc, 1));
    // The update lock was given back.
    EXPECT_EQ(0, m_doc->m_pTMObj->GetOptions() & TMOPTION_UPDATE_LOCK);
}

TEST_F(UpdateTest, AFailedStoreIsReportedNotCountedAsStored)
{
    // A memory whose every store fails, leaving its reason.
    FailingMemory failing;
    // FALSE leaves the ownership here: the fake lives on the stack and must not be released by the
    // client object.
    m_doc->m_pTMObj->AttachDispatch(&failing, FALSE);
    FillPairs(*m_doc, {{"Open the cover carefully.", "Oeffnen Sie die Abdeckung vorsichtig."}});
    Record(*m_doc, 1).m_nFlags = SD_ACCEPTED;
    m_boxes.Clear();
    m_doc->OnUpdateTm();
    EXPECT_EQ(0, m_doc->m_nTMUpdateStored);
    EXPECT_EQ(1, m_doc->m_nTMUpdateFailed);
    ASSERT_FALSE(m_boxes.Boxes().empty());
    // The summary of failures is the last message of the run and carries the reason that
    // GetLastError supplied.
    EXPECT_NE(std::string::npos, m_boxes.Boxes().back().text.find("1 segments could not be stored"));
    EXPECT_NE(std::string::npos, m_boxes.Boxes().back().text.find("The disk is full."));
    EXPECT_EQ(1, failing.m_nUpdates);
    // Detached before the fake goes out of scope, so the client object is not left pointing at it.
    m_doc->m_pTMObj->DetachDispatch();
}

// Open, lock granted, every Update fails inside the automation layer.
class ThrowingMemory : public FailingMemory {
public:
    // Differs from its base in two calls: a reset really drops the lock bit, so that its release
    // can be checked, and Update fails as a call where the base merely answers zero. The rest is
    // passed on.
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* info, UINT* arg) override
    {
        if (id == 44 && (params->rgvarg[0].lVal & TMOPTION_RESET)) { // a reset gives the lock back
            m_nOptions = params->rgvarg[0].lVal & ~(TMOPTION_RESET | TMOPTION_UPDATE_LOCK);
            return S_OK;
        }
        if (id != 4)
            return FailingMemory::Invoke(id, iid, lcid, flags, params, result, info, arg);
        if (info != NULL) {
            *info = EXCEPINFO{};
            // With DISP_E_EXCEPTION the caller takes the description from this structure and owns
            // the string. InvokeHelper turns it into the exception whose text the test looks for.
            info->bstrDescription = CUString("The memory file is damaged.").AllocSysString();
        }
        return DISP_E_EXCEPTION;
    }
};

// The exception leaves SendConfirmedSegments in the middle of the run, so the state checked here
// can only have been restored by the scope in OnUpdateTm.
TEST_F(UpdateTest, AFailingMemoryCallEndsTheUpdateClearingBusyProgressAndLock)
{
    ThrowingMemory throwing;
    m_doc->m_pTMObj->AttachDispatch(&throwing, FALSE);
    FillPairs(*m_doc, {{"Open the cover carefully.", "Oeffnen Sie die Abdeckung vorsichtig."}});
    Record(*m_doc, 1).m_nFlags = SD_ACCEPTED;
    m_boxes.Clear();
    EXPECT_NO_THROW(m_doc->OnUpdateTm());
    EXPECT_EQ(0, m_doc->m_bTMBusy);
    EXPECT_EQ(1, m_doc->m_nBegun);
    EXPECT_EQ(1, m_doc->m_nEnded);
    EXPECT_EQ(0, throwing.m_nOptions & TMOPTION_UPDATE_LOCK);
    // One message only: the early return skips the summaries.
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_NE(std::string::npos, m_boxes.Boxes()[0].text.find("The memory file is damaged."));
    m_doc->m_pTMObj->DetachDispatch();
}

TEST_F(UpdateTest, UpdateStopsAndSaysSoWhenASegmentIsMissing)
{
    // Segment 2 has no items in the translation.
    FillPairs(*m_doc, {{"Open the cover carefully.", "Oeffnen Sie die Abdeckung vorsichtig."},
                       {"Second segment of the text.", ""},
                       {"Insert the paper tray again.", "Setzen Sie das Papierfach wieder ein."}});
    for (int n = 1; n <= 3; ++n)
        Record(*m_doc, n).m_nFlags = SD_ACCEPTED;
    m_boxes.Clear();
    m_doc->OnUpdateTm();
    // The run returns at segment 2, so segment 3 is never sent although it is accepted and
    // complete.
    EXPECT_EQ(1, m_doc->m_nTMUpdateStored);
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_NE(std::string::npos, m_boxes.Boxes()[0].text.find("Segment 2 could not be found"));
    EXPECT_EQ("Zef Translation Memory", m_boxes.Boxes()[0].caption);
}

TEST_F(UpdateTest, RecordsPastTheSegmentsAreNotLookedFor)
{
    FillPairs(*m_doc, {{"Open the cover carefully.", "Oeffnen Sie die Abdeckung vorsichtig."},
                       {"Second segment of the text.", "Zweites Segment."}});
    // Five records run from 0 to 4 while there are two segments. Without the lower limit from
    // LastSegmentRecord the run would look for segment 3 and report it missing.
    m_doc->m_SegDataArr.SetSize(5, -1); // spare records beyond the segments
    for (int n = 1; n <= 4; ++n)
        Record(*m_doc, n).m_nFlags = SD_ACCEPTED;
    m_boxes.Clear();
    m_doc->OnUpdateTm();
    EXPECT_EQ(2, m_doc->m_nTMUpdateStored);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes()[0].text);
}

TEST_F(UpdateTest, CancelStopsTheUpdateBetweenSegmentsAndWhatWasSentStaysStored)
{
    FillPairs(*m_doc, {{"Open the cover carefully.", "Oeffnen Sie die Abdeckung vorsichtig."},
                       {"Insert the paper tray again.", "Setzen Sie das Papierfach wieder ein."},
                       {"Close the cover when done.", "Schliessen Sie die Abdeckung danach."}});
    for (int n = 1; n <= 3; ++n)
        Record(*m_doc, n).m_nFlags = SD_ACCEPTED;
    m_doc->m_nCancelAt = 1; // once segment 1 has been sent
    // Answers the question whether to stop, which comes up as the first of the two messages.
    m_boxes.QueueAnswer(IDYES);
    m_doc->OnUpdateTm();
    EXPECT_EQ(1, m_doc->m_nTMUpdateStored);
    ASSERT_EQ(2u, m_boxes.Boxes().size());
    EXPECT_EQ("Are you sure you want to terminate\nthe translation process?", m_boxes.Boxes()[0].text);
    // The figures are the last segment handled, the number of source segments and the units
    // stored: 1, 3 and 1.
    EXPECT_EQ("The update was stopped after segment 1 of 3.\n1 segments were stored in the translation memory and "
              "stay there.",
              m_boxes.Boxes()[1].text);
    EXPECT_EQ("Zef Translation Memory", m_boxes.Boxes()[1].caption);
    EXPECT_EQ(0, m_doc->m_bTMBusy);
    EXPECT_EQ(1, m_doc->m_nEnded);
    EXPECT_EQ(0, m_doc->m_pTMObj->GetOptions() & TMOPTION_UPDATE_LOCK);

    // The next update is not ended by the stop of the last one.
    m_doc->m_nCancelAt = -1;
    m_boxes.Clear();
    m_doc->OnUpdateTm();
    // Segment 1 is in the memory already and counts as nothing new, which leaves segments 2 and 3.
    EXPECT_EQ(2, m_doc->m_nTMUpdateStored);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(UpdateTest, RefusalsBeforeAnythingIsSent)
{
    FillPairs(*m_doc, {});
    // A single record is record 0, which is no segment, so the last record number is 0 and the
    // update is refused before the server is looked at.
    m_doc->m_SegDataArr.SetSize(1, -1);
    m_boxes.Clear();
    m_doc->OnUpdateTm();
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ("No translation updates waiting for translation memory", m_boxes.Boxes()[0].text);

    FillPairs(*m_doc, {{"Some text to store.", "Etwas Text."}});
    m_doc->m_pTMObj->Close();
    m_boxes.Clear();
    m_doc->OnUpdateTm();
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ("Open translation memory before trying to update it", m_boxes.Boxes()[0].text);
    // Both refusals come before the progress window would be opened.
    EXPECT_EQ(0, m_doc->m_nBegun);
}

TEST_F(UpdateTest, OpeningByPathKeepsTheRecentListAndReadOnlyFlag)
{
    const std::string path = TestDir() + "/memory.mdb";
    m_doc->OnCloseTm();
    m_doc->OnOpenSpecifiedTM(CString(path.c_str()));
    EXPECT_EQ(1, m_doc->m_pTMObj->IsOpen());
    EXPECT_EQ(0, m_doc->m_bTMReadOnly);
    EXPECT_EQ(CString(path.c_str()), m_doc->m_pTransMemList->GetName(0));
    m_doc->OnOpenSpecifiedTM(CString((TestDir() + "/missing.mdb").c_str()));
    // The failed open takes out only its own name, so the memory opened before stays at the head
    // of the list.
    EXPECT_EQ(CString(path.c_str()), m_doc->m_pTransMemList->GetName(0));
}

TEST_F(UpdateTest, ClearingFlagsWritesOnlyWhenSomethingChanges)
{
    FillPairs(*m_doc, {{"One.", "Eins."}, {"Two.", "Zwei."}});
    Record(*m_doc, 1).m_nFlags = SD_ACCEPTED | SD_COUNTED;
    Record(*m_doc, 1).m_dScore = 100.0;
    Record(*m_doc, 2).m_nFlags = SD_EDITED;
    m_doc->MarkUndoLevel();
    EXPECT_TRUE(m_doc->ClearCompletedFlag(1));
    // The counted flag survives, because only the accepted and matched bits are cleared.
    EXPECT_EQ(SD_EDITED | SD_COUNTED, Record(*m_doc, 1).m_nFlags);
    EXPECT_EQ(0.0, Record(*m_doc, 1).m_dScore);
    // There is no record 9, so the call returns before touching the array.
    EXPECT_FALSE(m_doc->ClearCompletedFlag(9));
    EXPECT_TRUE(m_doc->ClearWordCountFlag(1));
    EXPECT_EQ(SD_EDITED, Record(*m_doc, 1).m_nFlags);
    m_doc->MarkUndoLevel();
    // Measured after the level is closed, so that the earlier changes are settled and any growth
    // would come from the next call.
    const int size = m_doc->GetUndoBufferSize();
    EXPECT_FALSE(m_doc->ClearCompletedFlag(2)); // already reset: no record
    EXPECT_EQ(size, m_doc->GetUndoBufferSize());
}

} // namespace

namespace {

// A document whose new-memory dialog answers with a given name.
class CNamingDoc : public CProgressDoc {
public:
    CString m_strAnswer;
    // An empty answer plays the part of a cancelled dialog, and any other text that of a chosen
    // file.
    BOOL PickNewTMFile(CString& path) override
    {
        path = m_strAnswer;
        return !m_strAnswer.IsEmpty();
    }
};

TEST(CreateTM, ANameWithoutExtensionGetsMdbAndCancelCreatesNothing)
{
    ASSERT_EQ(0, RegisterMemoryServer());
    const HRESULT com = CoInitialize(NULL);
    {
        CMessageBoxCapture boxes;
        CNamingDoc doc;
        const std::string base = TestDir() + "/made";
        doc.m_strAnswer = CString(base.c_str());
        CString path;
        EXPECT_TRUE(doc.CreateTM(path));
        // The caller gets the name with the extension added, the same one the file has on disk.
        EXPECT_EQ(CString((base + ".mdb").c_str()), path);
        EXPECT_TRUE(std::filesystem::exists(base + ".mdb"));
        doc.m_strAnswer.Empty();
        CString none;
        EXPECT_FALSE(doc.CreateTM(none));
        // A cancel leaves the path empty, which is how OnNewTm knows that it must not touch the
        // recent list.
        EXPECT_TRUE(none.IsEmpty());
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

} // namespace
