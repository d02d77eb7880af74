// Applying a termbase: the term replacement in a segment's items, and the
// whole-document run against a small termbase server served in-process.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../applytm/tests/memory_fixture.h"
#include "com/safearray.h"
#include "com/variant.h"

namespace {

// The remaining fields are zero, so ReplaceTerms starts with a term that is not dropped. The
// replacement is held as a bare pointer and its text has to outlive the record.
TERMWORD Term(LONG start, LONG length, const char16_t* replacement)
{
    return TERMWORD{start, length, 0, replacement, 0};
}

// A bar closes each item, so the result shows in which item a text ended up as well as the text
// itself. Items that are not text appear as a bare tag.
std::string SegmentText(CList<CSegment, CSegment&>& items)
{
    std::string text;
    for (POSITION pos = items.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = items.GetNext(pos);
        text += (item.m_dwFlags & SEG_TEXT) ? Text(item.m_strText) + "|" : "<>|";
    }
    return text;
}

TEST(ReplaceTerms, OverlapsSpansAndShifts)
{
    // In the shift case the first replacement is one character longer, so the term at offset 8 is
    // replaced at 9. In the tag case the term covers 4 to 13 but the first item ends at 8: four
    // characters go there, and the other five are cut from the next text item, leaving " on". Tags
    // do not count in the offsets, so in the last case offset 5 is the start of "right".
    struct Case {
        const char* name;
        std::vector<const char*> texts; // nullptr: a tag between text items
        std::vector<TERMWORD> terms;
        const char* want;
    } cases[] = {
        {"the longest of one start wins", {"laser printer paper"}, {Term(0, 5, u"L"), Term(0, 13, u"LP")}, "LP paper|"},
        {"equal lengths keep the first", {"laser printer"}, {Term(0, 5, u"A"), Term(0, 5, u"B")}, "A printer|"},
        {"later terms follow the shift", {"one two three"}, {Term(0, 3, u"eins"), Term(8, 5, u"drei")},
         "eins two drei|"},
        {"a term across a tag", {"red lamp", nullptr, "shade on"}, {Term(4, 9, u"Lampenschirm")},
         "red Lampenschirm|<>| on|"},
        {"a term in a later item", {"left ", nullptr, "right"}, {Term(5, 5, u"rechts")}, "left |<>|rechts|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUndoSegList items;
        for (const char* text : c.texts) {
            if (text != nullptr)
                AddItem(items, 1, text);
            else
                AddItem(items, 1, "<b>", 0);
        }
        CList<TERMWORD, TERMWORD&> terms;
        // The loop takes copies because AddTail wants a reference it may modify, and ReplaceTerms
        // marks and removes terms in its list.
        for (TERMWORD term : c.terms)
            terms.AddTail(term);
        // All items carry segment number 1, the number passed here; ReplaceTerms passes over items
        // of other segments.
        EXPECT_TRUE(CK63SubstDoc::ReplaceTerms(items, terms, 1));
        EXPECT_EQ(c.want, SegmentText(items));
    }
}

// A termbase that knows a few words; told to, it answers with an array
// that is not one of term records.
class FakeTermBase : public IK63TermBaseServer {
public:
    std::vector<std::pair<std::u16string, std::u16string>> m_words;
    LONG m_bOpen = 1;
    bool m_bBadAnswer = false;
    // Each text handed to FindTerms, in order. The tests read from it which segments were looked
    // up and which were skipped beforehand.
    std::vector<std::string> m_asked;
    // Runs once a text has been asked for (the user acting meanwhile).
    std::function<void()> m_onAsked;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IK63TermBaseServer) {
            *ppv = static_cast<IK63TermBaseServer*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the test fixture owns this object as a member. The document
    // releases the interface after each use, and that must not destroy it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHODIMP FindInText(BSTR*, LONG, LONG*, LONG, VARIANT*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Open(LONG* result) override
    {
        *result = 0;
        m_bOpen = 1;
        return S_OK;
    }
    STDMETHODIMP Close() override
    {
        m_bOpen = 0;
        return S_OK;
    }
    STDMETHODIMP IsGlossaryOpen(LONG* open) override
    {
        *open = m_bOpen;
        return S_OK;
    }
    STDMETHODIMP GetLanguageIndex(BSTR*, LONG* index, LONG* value) override
    {
        *index = 1;
        *value = 0;
        return S_OK;
    }
    STDMETHODIMP ViewConcept(LONG*, LONG*, LONG*) override { return S_OK; }
    STDMETHODIMP Add(BSTR*, BSTR*, LONG*, LONG*, LONG*) override { return S_OK; }
    STDMETHODIMP ViewMiniBrowser(LONG*, LONG*, LONG*) override { return S_OK; }
    STDMETHODIMP FindTerms(BSTR* text, LONG, LONG, LONG, VARIANT* terms) override
    {
        const std::u16string source(*text);
        // The text is noted before the callback runs, so a lookup during which the user cancels is
        // still listed.
        m_asked.push_back(Text(CUString(*text)));
        if (m_onAsked)
            m_onAsked();
        std::vector<TERMWORD> found;
        for (const auto& [word, replacement] : m_words) {
            // The search goes on one character after each hit, so overlapping occurrences are
            // reported as well. The records point into m_words, which must stay unchanged until
            // the caller has used the answer.
            for (size_t at = source.find(word); at != std::u16string::npos; at = source.find(word, at + 1))
                found.push_back(Term(static_cast<LONG>(at), static_cast<LONG>(word.size()), replacement.c_str()));
        }
        SAFEARRAY* array = NULL;
        SafeArrayAllocDescriptor(1, &array);
        // The descriptor is filled in by hand because the element size has to be set before the
        // data is allocated. A size of 4 differs from that of a term record, and this is what
        // makes ReadTerms refuse the array.
        array->cbElements = m_bBadAnswer ? 4 : sizeof(TERMWORD);
        array->rgsabound[0].lLbound = 0;
        array->rgsabound[0].cElements = static_cast<ULONG>(found.size());
        SafeArrayAllocData(array);
        // A bad answer is left unfilled, since whole records do not fit its small elements.
        for (LONG i = 0; i < static_cast<LONG>(found.size()) && !m_bBadAnswer; ++i)
            SafeArrayPutElement(array, &i, &found[static_cast<size_t>(i)]);
        VariantInit(terms);
        terms->vt = VT_ARRAY | VT_RECORD;
        // The array now belongs to the caller, which frees it by clearing the variant.
        terms->parray = array;
        return S_OK;
    }
};

class TermApplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_termbase.m_words = {{u"printer", u"Drucker"}, {u"paper", u"Papier"}};
        m_doc.m_pTermBase = &m_termbase;
        // Each pair is a source and its translation. The first two segments are open, one with
        // known words and one without. The third will be accepted, the fourth has a translation of
        // its own, and the fifth is still a plain copy of its source.
        FillPairs(m_doc, {{"The printer needs paper.", ""},
                          {"Nothing known here.", ""},
                          {"Confirmed printer.", "Bestaetigt."},
                          {"An edited printer line.", "Eine bearbeitete Zeile."},
                          {"Copied printer text.", "Copied printer text."}});
        Record(m_doc, 3).m_nFlags = SD_ACCEPTED;
        // Edited segments are not excluded by their flag. The fourth is skipped because its
        // translation differs from the source, while the fifth equals it and is looked up.
        Record(m_doc, 4).m_nFlags = SD_EDITED;
        Record(m_doc, 5).m_nFlags = SD_EDITED;
        m_doc.m_bCopySource = 1;
        // Closes the level that holds the setup, so an Undo in a test takes back the run and not
        // the filling.
        m_doc.MarkUndoLevel();
        // Boxes raised while the document was set up are dropped, so each test counts its own.
        m_boxes.Clear();
    }
    void TearDown() override { m_doc.m_pTermBase = NULL; }

    // The capture is declared before the document so that it is already in place when the
    // document's constructor reports the absent memory server.
    CMessageBoxCapture m_boxes;
    FakeTermBase m_termbase;
    CProgressDoc m_doc;
};

TEST_F(TermApplyTest, TermsReplaceSourceWordsOfOpenSegmentsAsAMachineTranslation)
{
    m_doc.ReApplyZozer();
    EXPECT_EQ("The Drucker needs Papier.", TranslationOf(m_doc, 1));
    // Replaced terms mark the segment as a machine match, and these flags keep it out of a further
    // run.
    EXPECT_EQ(SD_MATCHED | SD_MT, Record(m_doc, 1).m_nFlags);
    EXPECT_EQ(75.0, Record(m_doc, 1).m_dScore);
    // No term: a copy of the source, the record as it was.
    EXPECT_EQ("Nothing known here.", TranslationOf(m_doc, 2));
    // The counted mark is masked out because it says nothing about terms.
    EXPECT_EQ(0, Record(m_doc, 2).m_nFlags & ~SD_COUNTED);
    EXPECT_EQ("Bestaetigt.", TranslationOf(m_doc, 3));
    // Source offsets are never applied to other words.
    EXPECT_EQ("Eine bearbeitete Zeile.", TranslationOf(m_doc, 4));
    EXPECT_EQ("Copied Drucker text.", TranslationOf(m_doc, 5));
    EXPECT_EQ((std::vector<std::string>{"The printer needs paper.", "Nothing known here.", "Copied printer text."}),
              m_termbase.m_asked);
    EXPECT_EQ(1, m_doc.m_nEnded);

    // One Undo restores text and scores of all segments, which shows that the whole run is a
    // single level.
    m_doc.Undo();
    EXPECT_EQ("", TranslationOf(m_doc, 1));
    EXPECT_EQ(0.0, Record(m_doc, 1).m_dScore);
    EXPECT_EQ("Copied printer text.", TranslationOf(m_doc, 5));
}

TEST_F(TermApplyTest, CancelStopsTheRunBetweenSegmentsKeepingWhatWasDoneAsOneUndoLevel)
{
    // Cancel in the progress window while the first segment is looked up,
    // and Yes to the question.
    const std::string before = ListText(m_doc.m_TranSegList);
    // The request arrives while segment 1 is being looked up. The run checks for it only after
    // that answer has been stored, so segment 1 is still applied and segment 2 is never asked.
    m_termbase.m_onAsked = [this] { m_doc.m_bStopRequested = 1; };
    m_boxes.QueueAnswer(IDYES);
    m_doc.ReApplyZozer();
    EXPECT_EQ((std::vector<std::string>{"The printer needs paper."}), m_termbase.m_asked);
    EXPECT_EQ("The Drucker needs Papier.", TranslationOf(m_doc, 1));
    EXPECT_EQ(SD_MATCHED | SD_MT, Record(m_doc, 1).m_nFlags);
    EXPECT_EQ("Copied printer text.", TranslationOf(m_doc, 5)); // not reached
    EXPECT_EQ(SD_EDITED, Record(m_doc, 5).m_nFlags);
    ASSERT_EQ(2u, m_boxes.Boxes().size());
    EXPECT_EQ("Are you sure you want to terminate\nthe translation process?", m_boxes.Boxes()[0].text);
    EXPECT_EQ("Applying the termbase was stopped after segment 1 of 5.\nThe segments done so far keep their terms.",
              m_boxes.Boxes()[1].text);
    // The progress window is closed once although the loop was left early.
    EXPECT_EQ(1, m_doc.m_nEnded);

    m_doc.Undo();
    EXPECT_EQ(before, ListText(m_doc.m_TranSegList));
    EXPECT_EQ(0, Record(m_doc, 1).m_nFlags & ~SD_COUNTED);
    EXPECT_EQ(0.0, Record(m_doc, 1).m_dScore);

    // The next run is not ended by the stop of the last one.
    m_termbase.m_onAsked = nullptr;
    m_termbase.m_asked.clear();
    m_doc.ReApplyZozer();
    // Undo has opened segment 1 again, so segments 1, 2 and 5 are looked up. StartProcess has
    // cleared the old request, otherwise the run would end after the first.
    EXPECT_EQ(3u, m_termbase.m_asked.size());
    EXPECT_EQ("Copied Drucker text.", TranslationOf(m_doc, 5));
}

TEST_F(TermApplyTest, AnUnreadableAnswerLeavesTheDocumentAsItWas)
{
    m_termbase.m_bBadAnswer = true;
    const std::string before = ListText(m_doc.m_TranSegList);
    m_doc.ReApplyZozer();
    EXPECT_EQ(before, ListText(m_doc.m_TranSegList));
    EXPECT_EQ(0.0, Record(m_doc, 1).m_dScore);
    EXPECT_EQ(1, m_doc.m_nBegun);
    // The run returns in the middle of its loop, yet the window it opened is closed, because the
    // closing is tied to leaving the function.
    EXPECT_EQ(1, m_doc.m_nEnded);
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_NE(std::string::npos, m_boxes.Boxes().back().text.find("cannot be read"));
    // Nothing is left open: the next edit starts a level of its own.
    AddItem(m_doc.m_TranSegList, 2, "Neu.");
    m_doc.MarkUndoLevel();
    // The single Undo must remove just the item added above, which it does only if the failed run
    // left no changes in an open level.
    m_doc.Undo();
    EXPECT_EQ(before, ListText(m_doc.m_TranSegList));
}

TEST_F(TermApplyTest, MissingOrClosedTermbaseIsSaid)
{
    m_termbase.m_bOpen = 0;
    m_doc.ReApplyZozer();
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ("No Terminology database is currently open", m_boxes.Boxes()[0].text);
    m_doc.m_pTermBase = NULL;
    m_boxes.Clear();
    m_doc.OnCloseGlos();
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ("Failed to load TermBase DLL", m_boxes.Boxes()[0].text);
    // Neither call got as far as opening the progress window: the closed termbase is noticed
    // before the run starts, and the absent one as soon as its interface is asked for.
    EXPECT_EQ(0, m_doc.m_nBegun);
}

} // namespace
