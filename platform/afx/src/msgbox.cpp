// Message boxes through the installed sink.
#include "afx/msgbox.h"

#include "afx/app.h"
#include "afx/resources.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// No display yet: the text goes to stderr and the box takes its default.
class StderrMessageBoxSink : public IMessageBoxSink {
public:
    int Show(const char* text, const char* caption, UINT type) override
    {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return AfxDefaultMessageBoxAnswer(type);
    }
};

StderrMessageBoxSink g_stderrSink;
// Atomic, so one thread can swap the sink while another shows a box. Only the pointer is guarded:
// a replaced sink must outlive any Show still running in it.
std::atomic<IMessageBoxSink*> g_sink{&g_stderrSink};

// The buttons of each box type, left to right.
struct Buttons {
    int count;
    int ids[3];
};

Buttons ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {2, {IDOK, IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {3, {IDABORT, IDRETRY, IDIGNORE}};
    case MB_YESNOCANCEL: return {3, {IDYES, IDNO, IDCANCEL}};
    case MB_YESNO: return {2, {IDYES, IDNO}};
    case MB_RETRYCANCEL: return {2, {IDRETRY, IDCANCEL}};
    case MB_CANCELTRYCONTINUE: return {3, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
    // MB_OK and unknown types both get a single OK button.
    default: return {1, {IDOK}};
    }
}

std::string ProgramPath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    return path;
}

} // namespace

// Returns the previous sink so that the caller can restore it. NULL brings back the stderr sink,
// so g_sink is never null and MessageBoxA need not test it.
IMessageBoxSink* AfxSetMessageBoxSink(IMessageBoxSink* pSink)
{
    return g_sink.exchange(pSink != NULL ? pSink : &g_stderrSink);
}

IMessageBoxSink* AfxGetMessageBoxSink()
{
    return g_sink;
}

int AfxDefaultMessageBoxAnswer(UINT type)
{
    const Buttons buttons = ButtonsOf(type);
    // The default button is stored in steps of 0x100: MB_YESNO with MB_DEFBUTTON2 gives index 1,
    // IDNO. With MB_DEFBUTTON3 the index 2 is past the two buttons, so the first one, IDYES, is
    // taken.
    const int index = (int)((type & MB_DEFMASK) >> 8);
    return index < buttons.count ? buttons.ids[index] : buttons.ids[0];
}

int MessageBoxA(HWND /*hWnd*/, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return AfxGetMessageBoxSink()->Show(lpText != NULL ? lpText : "", lpCaption != NULL ? lpCaption : "Error",
                                        uType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    // An application object decides first, so its DoMessageBox can replace the plain box.
    if (pApp != NULL)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return MessageBoxA(NULL, lpszText, ProgramPath().c_str(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    // Grows the buffer until the whole text fits.
    std::string text(256, '\0');
    int n = AfxLoadString(nIDPrompt, text.data(), (UINT)text.size());
    // A text that comes this close to the buffer size may have been cut: 252 characters or more in
    // 256 bytes cause another load with 512.
    while (n >= (int)text.size() - 4) {
        text.assign(text.size() * 2, '\0');
        n = AfxLoadString(nIDPrompt, text.data(), (UINT)text.size());
    }
    text.resize((size_t)n);
    // -1 stands for no help topic given; the prompt's own ID then serves as one.
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text.c_str(), nType, nIDHelp);
}
