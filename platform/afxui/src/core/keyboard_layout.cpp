// The input locale as a keyboard layout handle.
#include "display.h"

#include "afxui/wininput.h"
#include "win/nls.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

#include <string>

// Turns the input method's locale, or the user's default if that has no LCID, into a handle with
// the language id in both words: 0x0409 gives 0x04090409.
HKL GetKeyboardLayout(DWORD)
{
    afxui::EnsureDisplay();
    const std::u16string name = QGuiApplication::inputMethod()->locale().bcp47Name().toStdU16String();
    LCID lcid = LocaleNameToLCID(reinterpret_cast<LPCWSTR>(name.c_str()), 0);
    if (lcid == 0)
        lcid = GetUserDefaultLCID();
    const WORD lang = LANGIDFROMLCID(lcid);
    return reinterpret_cast<HKL>((UINT_PTR)MAKELONG(lang, lang));
}
