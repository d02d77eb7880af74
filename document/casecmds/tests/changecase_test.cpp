// Case, width and kana conversion with the target language's rules, and the
// case command as one undo level.
#include <gtest/gtest.h>

#include <clocale>

#include "../../substdoc/tests/test_doc.h"

namespace {

// Checks text conversion through a table of language, code, input and expected output, then the
// commands built on it. Each row runs ChangeCase with a document that supplies only the target
// language, and Utf8 makes both sides readable when they differ. Separate tests cover the process
// locale, input that must stay untouched, undo of a translation-wide change, and the format
// commands with and without a view.
struct CaseCase {
    const char* language;
    DWORD code;
    const char16_t* text;
    const char16_t* expected;
};

// Encodes each 16-bit unit by itself: U+00E9 becomes C3 A9 and U+30AB becomes E3 82 AB. The table
// holds no surrogate pairs, so three bytes are enough.
std::string Utf8(const CUString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i) {
        const unsigned c = s.GetAt(i);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class ChangeCaseTable : public ::testing::TestWithParam<CaseCase> {};

TEST_P(ChangeCaseTable, ConvertsWithTheTargetLanguagesRules)
{
    const CaseCase& c = GetParam();
    CMessageBoxCapture boxes;
    CTestDoc doc;
    // The language must be set before the call, as ChangeCase reads it from the document each
    // time.
    doc.m_strTargetLang = c.language;
    CUString text(reinterpret_cast<const WCHAR*>(c.text));
    ChangeCase(c.code, text, &doc);
    EXPECT_EQ(Utf8(CUString(reinterpret_cast<const WCHAR*>(c.expected))), Utf8(text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeCaseTable,
    ::testing::Values(
        CaseCase{"EN-US", CASE_UPPER, u"mixed Case text", u"MIXED CASE TEXT"},
        CaseCase{"EN-US", CASE_LOWER, u"MIXED Case", u"mixed case"},
        CaseCase{"EN-US", CASE_TITLE, u"hELLO wORLD\tafter tab\u00A0nbsp well-known",
                 u"Hello World\tAfter Tab\u00A0Nbsp Well-known"},
        CaseCase{"EN-US", CASE_TOGGLE, u"Toggle ME", u"tOGGLE me"},
        // Sentence case is the view's work: the text stays as it is here.
        CaseCase{"EN-US", CASE_SENTENCE, u"some TEXT", u"some TEXT"},
        CaseCase{"EN-US", CASE_UPPER, u"istanbul", u"ISTANBUL"},
        CaseCase{"TR", CASE_UPPER, u"istanbul", u"\u0130STANBUL"},
        CaseCase{"TR", CASE_LOWER, u"ISPARTA", u"\u0131sparta"},
        CaseCase{"TR", CASE_TITLE, u"izmir \u0131sparta", u"\u0130zmir Isparta"},
        CaseCase{"JA", CASE_FULLWIDTH, u"AB1 \uFF76", u"\uFF21\uFF22\uFF11\u3000\u30AB"},
        CaseCase{"JA", CASE_HALFWIDTH, u"\uFF21\u30AB", u"A\uFF76"},
        CaseCase{"JA", CASE_FULLWIDTH_LATIN, u"A\uFF76", u"\uFF21\uFF76"},
        CaseCase{"JA", CASE_FULLWIDTH_KANA, u"A\uFF76", u"A\u30AB"},
        CaseCase{"JA", CASE_HALFWIDTH_KANA, u"\uFF21\u30AB", u"\uFF21\uFF76"},
        CaseCase{"JA", CASE_HALFWIDTH_LATIN, u"\uFF21\u30AB", u"A\u30AB"},
        CaseCase{"JA", CASE_HIRAGANA, u"\u30AB\u30BF\u30AB\u30CA", u"\u304B\u305F\u304B\u306A"},
        CaseCase{"JA", CASE_KATAKANA, u"\u3072\u3089\u304C\u306A", u"\u30D2\u30E9\u30AC\u30CA"},
        CaseCase{"JA", CASE_NONE, u"\u30AB", u"\u30AB"},
        // A character outside the Japanese width and kana sets stays.
        CaseCase{"JA", CASE_FULLWIDTH, u"\u00E9\u4E00", u"\u00E9\u4E00"},
        CaseCase{"ZH-CN", CASE_SIMPLIFIED, u"\u6F22\u8A9E", u"\u6C49\u8BED"},
        CaseCase{"ZH-TW", CASE_TRADITIONAL, u"\u6C49\u8BED", u"\u6F22\u8A9E"}));

TEST(ChangeCase, ProcessLocaleDoesNotChangeTheRules)
{
    // Whatever locale the process runs in, English rules stay English.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
    // If this locale is not installed, the call changes nothing and the test still holds.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    CMessageBoxCapture boxes;
    CTestDoc doc;
    doc.m_strTargetLang = "EN-US";
    // The letter i tells the rules apart: Turkish upper case would give U+0130.
    CUString text("istanbul");
    ChangeCase(CASE_UPPER, text, &doc);
    // The locale belongs to the process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ("ISTANBUL", Utf8(text));
}

TEST(ChangeCase, EmptyTextAndCodesOutsideTheRangeDoNothing)
{
    CUString empty;
    ChangeCase(CASE_UPPER, empty, nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    CUString text("abc");
    // A code above CASE_AUTOMATCH is turned away before any conversion.
    ChangeCase(50069, text, nullptr);
    // Auto-match is done by the document, so without one the text stays.
    ChangeCase(CASE_AUTOMATCH, text, nullptr);
    EXPECT_EQ("abc", Utf8(text));
}

TEST(ChangeCase, TranslationCaseChangeIsOneUndoLevel)
{
    // One code for each way of converting: the whole string, character by character, and through a
    // transliterator.
    for (DWORD code : {CASE_UPPER, CASE_TITLE, CASE_FULLWIDTH}) {
        CMessageBoxCapture boxes;
        CTestDoc doc;
        FillDocument(doc);
        const std::string before = ListText(doc.m_TranSegList);
        doc.ChangeTranslationCase(code, 0);
        EXPECT_NE(before, ListText(doc.m_TranSegList));
        EXPECT_TRUE(doc.CanUndo());
        doc.Undo();
        EXPECT_EQ(before, ListText(doc.m_TranSegList));
        // Nothing is left after a single Undo, so the change to several segments made exactly one
        // level.
        EXPECT_FALSE(doc.CanUndo());
    }
}

TEST(FormatCommands, BoldBeepsAndChangesNothingWhenTheSelectionCannotBeEdited)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    doc.OnFormatBold();
    // The state must not flip when the command is refused.
    EXPECT_EQ(0, doc.m_bBold);

    // Stands in for a view whose selection can be edited, and records the bits it is given.
    struct EditableView : ISegmentViewSink {
        DWORD formatted = 0;
        int CanEditSelection() override { return 1; }
        void FormatSelection(DWORD bits) override { formatted = bits; }
    } view;
    doc.SetViewSink(&view);
    doc.OnFormatItalic();
    EXPECT_EQ(1, doc.m_bItalic);
    EXPECT_EQ(SEG_ITALIC, view.formatted);

    BOOL checked = FALSE, enabled = FALSE;
    // The selection is italic and the state is on, so the command shows checked but disabled; bold
    // is in neither and stays enabled.
    doc.m_dwSelFormat = SEG_ITALIC;
    doc.GetFormatState(SEG_ITALIC, doc.m_bItalic, checked, enabled);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(enabled);
    doc.GetFormatState(SEG_BOLD, doc.m_bBold, checked, enabled);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(enabled);
    // view is destroyed before doc, so it is detached here to leave no pointer to a dead object.
    doc.SetViewSink(nullptr);
}

} // namespace
