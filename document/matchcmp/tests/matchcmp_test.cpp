// Adapting memory hits: the pairs of differing items, the values found in
// the stored translation, and the rewritten stored strings.
#include "document/matchcmp.h"

#include "textcore/segflags.h"
#include "textcore/segment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Makes results comparable with plain char literals: a no-break space becomes '_' and other
// characters outside ASCII become '?', so "Fällig" reads "F?llig".
std::string Narrow(const CUString& s)
{
    std::string out;
    const WCHAR* p = s;
    for (int i = 0; i < s.GetLength(); ++i)
        out += p[i] < 0x80 ? static_cast<char>(p[i]) : p[i] == 0xA0 ? '_' : '?';
    return out;
}

struct Adapted {
    int pairs = 0;       // CompareMatchSegments
    int translated = 0;  // FindTranMatchSegments
    std::string source;
    std::string translation;
};

// The callers' order of calls for one stored hit.
Adapted Adapt(const char16_t* document, const char16_t* storedSource, const char16_t* storedTranslation,
              const char* from = "EN-US", const char* to = "DE-DE")
{
    // The document side is a list with one text segment, because its CSegItemList is read from a
    // list position, while the stored ones are made from strings.
    CList<CSegment, CSegment&> docList;
    CSegment text;
    text.m_nSegNum = 1;
    text.m_dwFlags = SEG_TEXT;
    text.m_strText = document;
    docList.AddTail(text);

    HAMLOCALE hSrc = nullptr, hTgt = nullptr;
    CMatchCmp cmp;
    // The handles must be set first: CompareMatchSegments returns 0 without them.
    cmp.InitialiseAMLocales(from, hSrc, to, hTgt, 1, 1, 1);
    Adapted a;
    CSegItemList docItems(docList, docList.GetHeadPosition());
    CUString src = DecodeNbspEntity(storedSource);
    CSegItemList srcItems(src);
    a.pairs = cmp.CompareMatchSegments(&docItems, &srcItems, from, 1252, 80.0);
    // Each later step needs the pairs of the one before, so it runs only after a result of 1;
    // otherwise the strings of the result stay empty.
    if (a.pairs) {
        CUString tran = DecodeNbspEntity(storedTranslation);
        CSegItemList tranItems(tran);
        a.translated = cmp.FindTranMatchSegments(&tranItems);
        if (a.translated) {
            // The generators read the stored item lists, so they run while srcItems and tranItems
            // still exist.
            a.source = Narrow(EncodeNbspEntity(cmp.GenerateNewTMSrcMatch()));
            a.translation = Narrow(EncodeNbspEntity(cmp.GenerateNewTMTranMatch()));
        }
    }
    cmp.TidyMatchSegments();
    cmp.TidyAMLocales(hSrc, hTgt);
    EXPECT_EQ(hSrc, nullptr);
    return a;
}

TEST(MatchAdapt, StoredStringsTakeTheDocumentValues)
{
    struct Case {
        const char16_t* document;
        const char16_t* source;
        const char16_t* translation;
        const char* adaptedSource;
        const char* adaptedTranslation;
    } cases[] = {
        {u"Page 12", u"Page 7", u"Seite 7", "Page 12", "Seite 12"},
        {u"Page 12 of 40", u"Page 7 of 30", u"Seite 7 von 30", "Page 12 of 40", "Seite 12 von 40"},
        // The value twice in the translation: the first one is paired.
        {u"Page 12", u"Page 7", u"Seite 7 (7)", "Page 12", "Seite 12 (7)"},
        {u"April 9, 2002", u"March 5, 2001", u"5. M\u00e4rz 2001", "April 9, 2002", "9. April 2002"},
        {u"Due 5/3/01", u"Due 4/2/01", u"F\u00e4llig 02.04.01", "Due 5/3/01", "F?llig 03.05.01"},
        {u"Total 1,234,567 units", u"Total 7,654,321 units", u"Insgesamt 7.654.321 St\u00fcck",
         "Total 1,234,567 units", "Insgesamt 1.234.567 St?ck"},
        {u"Use ISO-9001", u"Use ISO-9000", u"ISO-9000 verwenden", "Use ISO-9001", "ISO-9001 verwenden"},
        // Tags and entities of the stored strings stay as they are.
        {u"Page 12 & more", u"<1>Page</1> 7 &amp; more", u"<1>Seite</1> 7 &amp; mehr", "<1>Page</1> 12 &amp; more",
         "<1>Seite</1> 12 &amp; mehr"},
    };
    // Both steps answer 1 for each row, whatever the number of pairs: the second row pairs two
    // numbers and still returns 1.
    for (const Case& c : cases) {
        Adapted a = Adapt(c.document, c.source, c.translation);
        EXPECT_EQ(a.pairs, 1) << c.adaptedSource;
        EXPECT_EQ(a.translated, 1) << c.adaptedSource;
        EXPECT_EQ(a.source, c.adaptedSource);
        EXPECT_EQ(a.translation, c.adaptedTranslation);
    }
}

TEST(MatchAdapt, NothingToAdapt)
{
    // Words that differ but hold no item.
    EXPECT_EQ(Adapt(u"Open the file", u"Close the file", u"Datei schlie\u00dfen").pairs, 0);
    // The stored translation lacks the value.
    Adapted a = Adapt(u"Page 12", u"Page 7", u"Seite sieben");
    // 12 and 7 are paired between the sources, but "sieben" is a word, so the translation step
    // finds nothing equal to 7.
    EXPECT_EQ(a.pairs, 1);
    EXPECT_EQ(a.translated, 0);
    // Without locale handles nothing is compared.
    CMatchCmp cmp;
    // This comparer was not given locales through InitialiseAMLocales, so its handles are null and
    // the call returns before it looks at the lists.
    CUString s(u"Page 7");
    CSegItemList items(s);
    EXPECT_EQ(cmp.CompareMatchSegments(&items, &items, "EN-US", 1252, 80.0), 0);
}

TEST(MatchAdapt, FaultUnequalLongNumbersNeverPair)
{
    // 2^32 + 7 read in 32 bits would be 7.
    Adapted a = Adapt(u"Code 12", u"Code 4294967303", u"Kode 7");
    // The stored 4294967303 must not be taken for the 7 of the translation; had they paired, the 7
    // would have been replaced by 12.
    EXPECT_EQ(a.translated, 0);
}

TEST(AutoMatchText, WholeTextsRewritten)
{
    HAMLOCALE en = GetAMLocale("EN-US", 1, 1, 1);
    HAMLOCALE fr = GetAMLocale("FR-FR", 1, 1, 1);
    HAMLOCALE de = GetAMLocale("DE-DE", 1, 1, 1);
    struct Case {
        HAMLOCALE to;
        const char16_t* text;
        const char* rewritten;
    } cases[] = {
        {de, u"On 5/3/01 at 3:05 PM", "On 03.05.01 at 15:05"},
        {fr, u"Sold 1,234,567 copies", "Sold 1_234_567 copies"},
        {de, u"nothing here", "nothing here"},
        {de, u"", ""},
    };
    // The values are read by the English locale and written by the row's own: 5/3/01 is May 3 and
    // becomes 03.05.01. The text around them is kept, and a text without values comes back as it
    // was.
    for (const Case& c : cases) {
        CUString text(c.text);
        AutoMatchString(en, c.to, text);
        EXPECT_EQ(Narrow(text), c.rewritten);
    }
    CUString unchanged(u"5/3/01");
    // A null target handle leaves the text untouched instead of dropping its values.
    AutoMatchString(en, nullptr, unchanged);
    EXPECT_EQ(Narrow(unchanged), "5/3/01");

    CList<CSegment, CSegment&> list;
    CSegment seg;
    seg.m_nSegNum = 1;
    seg.m_dwFlags = SEG_TEXT;
    seg.m_strText = u"see page 4";
    POSITION withNumber = list.AddTail(seg);
    seg.m_nSegNum = 2;
    seg.m_strText = u"see the page";
    POSITION without = list.AddTail(seg);
    // A number makes the first segment a candidate, while the second holds only words; a null
    // locale answers 0 even for the first.
    EXPECT_EQ(IsAutoMatchCandidate(en, list, withNumber), 1);
    EXPECT_EQ(IsAutoMatchCandidate(en, list, without), 0);
    EXPECT_EQ(IsAutoMatchCandidate(nullptr, list, withNumber), 0);
    FreeAMLocale(en);
    FreeAMLocale(fr);
    FreeAMLocale(de);
}

TEST(AutoMatchText, NbspEntities)
{
    // Each entity is replaced, the one at the end of the text included.
    EXPECT_EQ(DecodeNbspEntity(u"a&nbsp;b&nbsp;"), CUString(u"a\u00a0b\u00a0"));
    EXPECT_EQ(EncodeNbspEntity(u"a\u00a0b"), CUString(u"a&nbsp;b"));
}

} // namespace
