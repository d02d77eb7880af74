// The termbase program: K63TermBase [termbase.tdb]
// K63TERMBASE_EXIT_AFTER_PAINT=<file.png> (tests only): saves a picture of
// the main window once it has painted, answers every message box with its
// default button (printing it), and ends.
#include <cstdio>
#include <cstdlib>

#include <QPixmap>
#include <QWidget>

#include "afx/msgbox.h"
#include "afxui/display.h"
#include "afxui/qt.h"
#include "afxui/wnd.h"

#include "tbapp.h"

namespace {

CTermBaseApp theApp;

class CPrintedBoxes : public IMessageBoxSink {
public:
    int Show(const char* text, const char*, UINT type) override
    {
        std::fprintf(stderr, "[message box] %s\n", text != nullptr ? text : "");
        return AfxDefaultMessageBoxAnswer(type);
    }
};

} // namespace

int main(int argc, char** argv)
{
    theApp.SetArguments(argc, argv);
    static CPrintedBoxes printedBoxes;
    if (const char* pszShot = std::getenv("K63TERMBASE_EXIT_AFTER_PAINT"); pszShot != nullptr && *pszShot != '\0') {
        const QString path = QString::fromLocal8Bit(pszShot);
        theApp.m_exitAfterFirstPaint = [path](CWnd* pWnd) {
            if (QWidget* widget = AfxWidgetFromHandle(pWnd->m_hWnd))
                widget->window()->grab().save(path);
        };
        AfxSetMessageBoxSink(&printedBoxes);
    }
    return AfxWinMain(argc, argv);
}
