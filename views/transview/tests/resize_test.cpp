// A growing window: after the editor's window is enlarged, in one step or
// in several as a window manager sends them, both panes show what a fresh
// paint of them shows, also when the translator typed, or a number cell
// was redrawn, just before and the display had not painted that yet.
#include "tran_fixture.h"

#include "ui_environment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSegments = 13;
// The panes' largest size: the frame is made for it.
constexpr int kWidest = 380;
constexpr int kTallest = 400;

const char16_t kLong[] = u"Never put the machine in the dishwasher, rinse every part by hand";

class Growing {
public:
    // Segment nLong carries a text that wraps over several lines in the
    // smallest panes; the caret stands at its end.
    explicit Growing(int nLong) : f(kWidest, kTallest)
    {
        for (int n = 1; n <= kSegments; n++) {
            const std::u16string text = n == nLong ? std::u16string(kLong) : u"Segment " + Number(n);
            f.Add(n, text, false);
            POSITION pos = f.Add(n, text, true);
            if (n == nLong)
                m_posLong = pos;
        }
        m_nLong = nLong;
    }

    // Both panes side by side at one size, as the editor's splitter puts them.
    void Place(const CSize& size)
    {
        f.m_pSource->MoveWindow(0, 0, size.cx, size.cy);
        f.m_pTran->MoveWindow(size.cx + 4, 0, size.cx, size.cy);
    }

    void Open(const CSize& size)
    {
        Place(size);
        f.Open();
        f.PlaceCaret(m_posLong, (int)std::u16string(kLong).size());
        // Both panes bring the long segment into view.
        f.m_pSource->DisplaySegment(m_nLong);
        f.m_pTran->DisplaySegment(m_nLong);
        f.Paint();
    }

    // What happens between two paints: a letter typed into the long
    // segment, or not, and the number cells of that segment redrawn.
    void ChangeWithoutPainting(bool bType)
    {
        if (bType)
            f.m_pTran->SendMessage(WM_CHAR, 'x', 1);
        f.m_pSource->HighlightSegNum(m_nLong, 0);
        f.m_pTran->HighlightSegNum(m_nLong, 0);
    }

    // What the display shows of the pane (the caret's bar left out).
    QImage Shown(CWnd* pPane)
    {
        QWidget* frame = uitest::Widget(f.m_pFrame->m_hWnd);
        QWidget* pane = uitest::Widget(pPane->m_hWnd);
        const QImage window = QGuiApplication::primaryScreen()->grabWindow(frame->winId()).toImage();
        QImage shown
            = window.copy(QRect(pane->mapTo(frame, QPoint(0, 0)), pane->size())).convertToFormat(QImage::Format_RGB32);
        POINT caret{};
        if (pPane == f.m_pTran && ::GetCaretPos(&caret))
            for (int y = caret.y - 1; y <= caret.y + f.m_pTran->m_nCharHeight + 1; y++)
                for (int x = caret.x - 2; x <= caret.x + 3; x++)
                    if (shown.valid(x, y))
                        shown.setPixel(x, y, qRgb(255, 0, 255));
        return shown;
    }

    // Both panes painted whole again, as when a box shown over them goes.
    void Repaint()
    {
        f.m_pSource->Invalidate(TRUE);
        f.m_pTran->Invalidate(TRUE);
        f.Paint();
    }

    // Where the pane put its segments: the first and last shown, and the
    // top, height and line count of each.
    static std::vector<long> Placed(CSourceView* v)
    {
        std::vector<long> placed{v->m_nFirstDrawn, v->m_nLastDrawn};
        POSITION pos = v->GetLayoutCache().GetHeadPosition();
        while (pos != NULL) {
            const CSegUniData& ud = v->GetLayoutCache().GetNext(pos);
            placed.insert(placed.end(),
                {(long)ud.m_nSegment, ud.m_y, ud.m_nHeight, ud.m_pLines != NULL ? (long)ud.m_pLines->GetCount() : 0L});
        }
        return placed;
    }

    // The same for a layout made afresh at the pane's size.
    static std::vector<long> PlacedAfresh(CSourceView* v)
    {
        v->RemoveCachedPositions();
        v->Invalidate(TRUE);
        v->UpdateWindow();
        uitest::ProcessEvents(0);
        return Placed(v);
    }

    TranViewFixture f;

private:
    static std::u16string Number(int n)
    {
        std::u16string text;
        for (const char c : std::to_string(n))
            text += (char16_t)c;
        return text;
    }

    POSITION m_posLong = NULL;
    int m_nLong = 0;
};

int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

std::string ShotPath(const std::string& name)
{
    // Beside the test program, where the fixture's screenshots go.
    const std::filesystem::path folder
        = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

TEST(TranViewResize, AfterTheWindowGrowsBothPanesShowWhatAFreshPaintShows)
{
    struct Case {
        const char* name;
        int nLong; // the wrapped segment; 13 scrolls the panes down to it
        std::vector<CSize> sizes; // the panes' sizes after the first
        // The display paints after every step; the number cells alone are
        // redrawn before the last one (otherwise a letter is typed before
        // every step as well).
        bool paintBetween;
    } cases[] = {
        {"resize_scrolled_one_step", kSegments, {{kWidest, kTallest}}, false},
        {"resize_scrolled_steps", kSegments, {{230, 220}, {300, 300}, {kWidest, kTallest}}, false},
        {"resize_scrolled_dragged", kSegments, {{230, 220}, {300, 300}, {kWidest, kTallest}}, true},
        {"resize_top_steps", 2, {{250, 200}, {kWidest, 330}}, false},
    };
    const CSize smallest(170, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Growing g(c.nLong);
        g.Open(smallest);
        if (c.nLong == kSegments) {
            // Scrolled down to the caret's segment, the first ones hidden.
            ASSERT_GT(g.f.m_pSource->GetScrollPos(SB_VERT), 1);
            ASSERT_GT(g.f.m_pTran->GetScrollPos(SB_VERT), 1);
        }
        g.f.Save((std::string(c.name) + "_before").c_str());
        for (size_t i = 0; i < c.sizes.size(); i++) {
            if (i + 1 == c.sizes.size() || !c.paintBetween)
                g.ChangeWithoutPainting(!c.paintBetween);
            g.Place(c.sizes[i]);
            if (c.paintBetween)
                g.f.Paint();
        }
        g.f.Paint();
        const QImage source = g.Shown(g.f.m_pSource);
        const QImage tran = g.Shown(g.f.m_pTran);
        source.save(QString::fromStdString(ShotPath(std::string(c.name) + "_source_after")));
        tran.save(QString::fromStdString(ShotPath(std::string(c.name) + "_tran_after")));
        g.Repaint();
        const QImage repaintedSource = g.Shown(g.f.m_pSource);
        const QImage repaintedTran = g.Shown(g.f.m_pTran);
        repaintedSource.save(QString::fromStdString(ShotPath(std::string(c.name) + "_source_repainted")));
        repaintedTran.save(QString::fromStdString(ShotPath(std::string(c.name) + "_tran_repainted")));
        EXPECT_EQ(0, DifferentPixels(source, repaintedSource)) << "source pane";
        EXPECT_EQ(0, DifferentPixels(tran, repaintedTran)) << "translation pane";
        const std::vector<long> placedSource = Growing::Placed(g.f.m_pSource);
        const std::vector<long> placedTran = Growing::Placed(g.f.m_pTran);
        EXPECT_EQ(Growing::PlacedAfresh(g.f.m_pSource), placedSource) << "source pane";
        EXPECT_EQ(Growing::PlacedAfresh(g.f.m_pTran), placedTran) << "translation pane";
    }
}

} // namespace
