// Dropping text into the translation view: text from elsewhere is copied
// in at the drop point, text dragged within the view is moved so that it
// lands where it was dropped, the keys pick the effect, and locked
// segments take nothing. Each drop is one undo level.
#include "tran_fixture.h"

#include "afxui/afxole.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

HGLOBAL Block(const void* bytes, size_t size)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(hMem), bytes, size);
    GlobalUnlock(hMem);
    return hMem;
}

struct Dragged {
    COleDataSource source;
    COleDataObject data;
    explicit Dragged(const std::u16string& text)
    {
        source.CacheGlobalData(CF_UNICODETEXT, Block(text.c_str(), (text.size() + 1) * 2));
        data.Attach(&source);
    }
    explicit Dragged(const std::string& ansi)
    {
        source.CacheGlobalData(CF_TEXT, Block(ansi.c_str(), ansi.size() + 1));
        data.Attach(&source);
    }
};

struct Doc {
    TranViewFixture f{380, 200};
    POSITION words, more;
    Doc()
    {
        f.Add(1, u"Source words here", false);
        f.Add(2, u"More source", false);
        words = f.Add(1, u"Translated words here", true);
        more = f.Add(2, u"More translation", true);
        f.Open();
        f.m_doc->ClearUndoBuffer();
    }
    CTranView* v() { return f.m_pTran; }
    CPoint At(POSITION pos, int offset)
    {
        CPoint pt = v()->GetTextPos(pos, offset, 0);
        return CPoint(pt.x, pt.y + 2);
    }
    // Enters, moves over and drops at a text position, as the drag loop does.
    BOOL Drop(COleDataObject& data, POSITION pos, int offset, DWORD keys, DROPEFFECT* pEffect = NULL)
    {
        const CPoint pt = At(pos, offset);
        v()->OnDragEnter(&data, keys, pt);
        const DROPEFFECT effect = v()->OnDragOver(&data, keys, pt);
        if (pEffect != NULL)
            *pEffect = effect;
        if (effect == DROPEFFECT_NONE) {
            v()->OnDragLeave();
            return FALSE;
        }
        const BOOL done = v()->OnDrop(&data, effect, pt);
        f.Paint();
        return done;
    }
    // What the view's own drag source records before its drag loop.
    void StartDragWithin(POSITION pos, int from, int to)
    {
        v()->m_posDragStart = v()->m_posDragEnd = pos;
        v()->m_nDragStartOffset = from;
        v()->m_nDragEndOffset = to;
        v()->m_bDragSource = TRUE;
        v()->m_bDragVisited = FALSE;
    }
};

TEST(TranViewDrop, TextFromElsewhereIsCopiedInAtTheDropPointAsOneUndoLevel)
{
    Doc d;
    Dragged unicode(std::u16string(u"gro\u00DFe "));
    EXPECT_TRUE(d.Drop(unicode.data, d.words, 11, 0));
    EXPECT_EQ(u"Translated gro\u00DFe words here", d.f.TranText(1));
    EXPECT_EQ(17, d.v()->m_nCaretOffset);
    d.f.Save("tranview_drop_copied");

    // Plain text only: taken in the view's code page.
    Dragged ansi(std::string("new "));
    EXPECT_TRUE(d.Drop(ansi.data, d.more, 0, 0));
    EXPECT_EQ(u"new More translation", d.f.TranText(2));

    d.f.m_doc->Undo();
    EXPECT_EQ(u"More translation", d.f.TranText(2));
    EXPECT_EQ(u"Translated gro\u00DFe words here", d.f.TranText(1));
    d.f.m_doc->Undo();
    EXPECT_EQ(u"Translated words here", d.f.TranText(1));
}

TEST(TranViewDrop, AWordMovedWithinAnItemLandsWhereItWasDropped)
{
    Doc d;
    Dragged word(std::u16string(u"words"));
    d.StartDragWithin(d.words, 11, 16);
    EXPECT_TRUE(d.Drop(word.data, d.words, 21, 0));
    EXPECT_EQ(u"Translated  herewords", d.f.TranText(1));
    EXPECT_FALSE(d.v()->m_bDragSource); // the source must not delete it again

    // Dropped onto itself: nothing changes.
    d.StartDragWithin(d.words, 0, 10);
    Dragged self(std::u16string(u"Translated"));
    d.Drop(self.data, d.words, 4, 0);
    EXPECT_EQ(u"Translated  herewords", d.f.TranText(1));

    d.f.m_doc->Undo();
    EXPECT_EQ(u"Translated words here", d.f.TranText(1));
}

TEST(TranViewDrop, KeysPickTheEffectAndLockedSegmentsTakeNothing)
{
    struct Case {
        DWORD keys;
        bool locked;
        DROPEFFECT effect;
    };
    const Case cases[] = {
        {0, false, DROPEFFECT_MOVE},
        {MK_SHIFT, false, DROPEFFECT_MOVE},
        {MK_ALT, false, DROPEFFECT_MOVE},
        {MK_CONTROL, false, DROPEFFECT_COPY},
        {MK_CONTROL | MK_SHIFT, false, DROPEFFECT_NONE},
        {0, true, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        Doc d;
        if (c.locked)
            d.f.Record(1).m_nFlags |= 0x10000;
        Dragged text(std::u16string(u"x"));
        DROPEFFECT effect = 99;
        d.Drop(text.data, d.words, 3, c.keys, &effect);
        EXPECT_EQ(c.effect, effect) << c.keys << " locked " << c.locked;
        // A drop the target refused to show still reaching it changes nothing.
        if (c.locked) {
            EXPECT_FALSE(d.v()->OnDrop(&text.data, DROPEFFECT_COPY, d.At(d.words, 3)));
            EXPECT_EQ(u"Translated words here", d.f.TranText(1));
        }
    }

    // Ctrl within the view copies: the dragged text stays.
    Doc d;
    d.StartDragWithin(d.words, 11, 16);
    Dragged word(std::u16string(u"words"));
    EXPECT_TRUE(d.Drop(word.data, d.more, 0, MK_CONTROL));
    EXPECT_EQ(u"Translated words here", d.f.TranText(1));
    EXPECT_EQ(u"wordsMore translation", d.f.TranText(2));
    d.f.m_doc->Undo();
    EXPECT_EQ(u"More translation", d.f.TranText(2));
}

} // namespace
