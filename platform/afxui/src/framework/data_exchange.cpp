// Dialog data exchange and validation.
#include "framework_state.h"

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "afx/resources.h"
#include "afxui/afxres.h"
#include "afxui/dataexchange.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Compares the whole present text with the new one and writes only on a difference. text must not
// be NULL, since the comparison reads it.
void SetTextIfChanged(HWND hWnd, LPCSTR text)
{
    // Setting the same text again would only flicker (and notify).
    const int length = ::GetWindowTextLengthA(hWnd);
    // One more than the length, because the call also writes a terminator: a text of 5 needs 6
    // bytes. The resize below drops it again.
    std::string current((size_t)length + 1, '\0');
    ::GetWindowTextA(hWnd, current.data(), length + 1);
    current.resize((size_t)length);
    if (current != text)
        ::SetWindowTextA(hWnd, text);
}

std::string WindowText(HWND hWnd)
{
    const int length = ::GetWindowTextLengthA(hWnd);
    std::string text((size_t)length + 1, '\0');
    const int n = ::GetWindowTextA(hWnd, text.data(), length + 1);
    // The count actually copied decides, since the length asked for beforehand may be larger than
    // the text. A failed or empty read gives an empty string.
    text.resize((size_t)(n > 0 ? n : 0));
    return text;
}

// Blanks around the number are allowed, nothing else.
bool ParseLong(const std::string& text, long long& value)
{
    const char* start = text.c_str();
    char* end = NULL;
    // strtoll sets errno on overflow but doesn't clear it on success, so a leftover ERANGE would
    // reject a good number.
    errno = 0;
    value = std::strtoll(start, &end, 10);
    // end still at start means that no digits were found, as in an empty field. ERANGE means the
    // number doesn't fit 64 bits.
    if (end == start || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        end++;
    // Anything left over rejects the text: "12 " passes, while "12abc" stops at the a and fails.
    return *end == '\0';
}

// Works like ParseLong but takes fractions and exponents, with the decimal point of the C
// runtime's locale. "1e400" is out of range for a double and fails.
bool ParseDouble(const std::string& text, double& value)
{
    const char* start = text.c_str();
    char* end = NULL;
    errno = 0;
    value = std::strtod(start, &end);
    if (end == start || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        end++;
    return *end == '\0';
}

[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt)
{
    // The message comes before Fail, because Fail throws and nothing after it would run. The
    // prompt's id doubles as the help id.
    AfxMessageBox(nIDPrompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

// The limits arrive as text, so integer and floating-point checks can share it. They fill %1 and
// %2 of the prompt. Like FailWith it leaves by the exception from Fail, so callers need no return
// after it.
[[noreturn]] void FailRange(CDataExchange* pDX, UINT nIDPrompt, const std::string& low, const std::string& high)
{
    CString prompt;
    AfxFormatString2(prompt, nIDPrompt, low.c_str(), high.c_str());
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

// An integer member within [low, high]; parse failures name the kind.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long low, long long high, UINT nIDPrompt,
                     const char* format)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        const std::string text = WindowText(hWndCtrl);
        // The range is tested on the 64-bit value, before narrowing. For a BYTE, "300" fails here
        // instead of turning into 44, and "-1" fails for a UINT. On failure value keeps what it
        // had.
        if (!ParseLong(text, parsed) || parsed < low || parsed > high)
            FailWith(pDX, nIDPrompt);
        value = (T)parsed;
    } else {
        char text[32];
        // format must suit T as it is passed to a variadic call, where BYTE and short arrive as
        // int. 32 bytes are ample for the types used here: the longest text, "-2147483648", has 11
        // characters.
        std::snprintf(text, sizeof text, format, value);
        SetTextIfChanged(hWndCtrl, text);
    }
}

template <class T>
void ExchangeFloat(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0;
        if (!ParseDouble(WindowText(hWndCtrl), parsed))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = (T)parsed;
    } else {
        char text[64];
        // digits counts significant digits, not decimals. The callers pass what the type can hold,
        // so a float of 0.1 shows as 0.1 and not as 0.100000001490116. A value with more digits
        // than that is shown rounded.
        std::snprintf(text, sizeof text, "%.*g", digits, (double)value);
        SetTextIfChanged(hWndCtrl, text);
    }
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE)
{
}

// Remembers the control for Fail and for the DDV checks, so a check has to follow the exchange of
// its own field directly. A missing control throws and leaves the previous one remembered.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == NULL)
        AfxThrowNotSupportedException();
    m_hWndLastControl = hWndCtrl;
    // Cleared for each control, or Fail would send an edit-selection message to a check box that
    // follows an edit field.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // The offending field gets the focus back, its text selected.
    if (m_bSaveAndValidate && m_hWndLastControl != NULL) {
        ::SetFocus(m_hWndLastControl);
        // 0 to -1 selects the whole text, so typing replaces the bad entry.
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    // Throws in both directions, even when no focus was set. UpdateData catches it and returns
    // FALSE.
    AfxThrowUserException();
}

// Runs DoDataExchange in one direction: TRUE moves control contents into members, FALSE the
// reverse. After a failure the members exchanged before the bad field keep their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // The changes the exchange makes must not reach the handlers.
    const HWND hWndOldLockout = afxui::LockoutNotifyWindow();
    // The former lockout window is saved above and put back at the end, so an update inside
    // another one doesn't end the outer lockout.
    afxui::SetLockoutNotifyWindow(m_hWnd);
    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* e) {
        e->Delete(); // the user has been told already
    } catch (CException* e) {
        // CUserException is itself a CException, so its handler must come first; otherwise a
        // refused entry would be reported a second time here.
        e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        e->Delete();
    }
    afxui::SetLockoutNotifyWindow(hWndOldLockout);
    return bOK;
}

// A window without an override has nothing to exchange, and its UpdateData succeeds.
void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl).c_str();
    else
        SetTextIfChanged(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, "%d");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // UINT_MAX fits the 64-bit limits, so values above INT_MAX are accepted too.
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, AFX_IDP_PARSE_UINT, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // The limits are 32-bit ones even where long has 64 bits, so a field accepts the same numbers
    // on each platform.
    ExchangeInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT, "%ld");
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT, "%hd");
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, 255, AFX_IDP_PARSE_BYTE, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeFloat(pDX, nIDC, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeFloat(pDX, nIDC, value, FLT_DIG);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0);
    } else {
        // A check box knows 0, 1 and 2 (undetermined). Any other value is set to 0 in the member
        // as well as in the control, so 5 becomes 0 in both.
        if (value < 0 || value > 2)
            value = 0;
        ::SendMessageA(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Stays -1 if no button of the group is checked. When loading, -1 matches no index and clears
    // them all.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from nIDC to the next control with WS_GROUP.
    int index = 0;
    do {
        // Only radio buttons are counted. In a group of radio, label, radio, a check on the second
        // radio gives 1, not 2.
        if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) != 0)
                    value = index;
            } else {
                ::SendMessageA(hWndCtrl, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            index++;
        }
        // The end of the group is tested after stepping on, since the first control normally
        // carries WS_GROUP itself and would stop the loop at once.
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != NULL && !(::GetWindowLongA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// No selection is CB_ERR, which is -1, in both directions: it is stored in index when saving, and
// an index of -1 clears the selection when loading.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

// findMessage matters only for loading, where it picks between a prefix and an exact match. Saving
// reads the control's text and falls back on the selected item; with neither, value becomes empty.
static void ExchangeComboString(CDataExchange* pDX, int nIDC, CString& value, UINT findMessage)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // A drop-down list has no edit text: the selected item's.
        std::string text = WindowText(hWndCtrl);
        if (text.empty()) {
            const int index = (int)::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0);
            if (index != CB_ERR) {
                const int length = (int)::SendMessageA(hWndCtrl, CB_GETLBTEXTLEN, (WPARAM)index, 0);
                // CB_GETLBTEXTLEN leaves out the terminator that CB_GETLBTEXT writes, hence the
                // extra byte.
                text.assign((size_t)length + 1, '\0');
                ::SendMessageA(hWndCtrl, CB_GETLBTEXT, (WPARAM)index, reinterpret_cast<LPARAM>(text.data()));
                text.resize((size_t)length);
            }
        }
        value = text.c_str();
        return;
    }
    int index = CB_ERR;
    if (findMessage == CB_SELECTSTRING) {
        // Finds and selects in one message, taking the first item that begins with value: "Ar"
        // selects "Arial". The -1 starts the search at the top of the list.
        index = (int)::SendMessageA(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, reinterpret_cast<LPARAM>((LPCSTR)value));
    } else {
        // The exact search only finds, so the selection is a separate message.
        index = (int)::SendMessageA(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, reinterpret_cast<LPARAM>((LPCSTR)value));
        if (index != CB_ERR)
            ::SendMessageA(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
    }
    if (index == CB_ERR)
        SetTextIfChanged(hWndCtrl, value); // ignored by a drop-down list
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, CB_SELECTSTRING);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

static void ExchangeListString(CDataExchange* pDX, int nIDC, CString& value, UINT findMessage)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const int index = (int)::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR) {
            // With nothing selected the member is emptied, not left at its old text.
            value.Empty();
            return;
        }
        const int length = (int)::SendMessageA(hWndCtrl, LB_GETTEXTLEN, (WPARAM)index, 0);
        ::SendMessageA(hWndCtrl, LB_GETTEXT, (WPARAM)index, reinterpret_cast<LPARAM>(value.GetBufferSetLength(length)));
        value.ReleaseBuffer();
        return;
    }
    // Without a match the result is LB_ERR, -1, and setting that as the selection clears the
    // list's highlight.
    const int index =
        (int)::SendMessageA(hWndCtrl, findMessage, (WPARAM)-1, reinterpret_cast<LPARAM>((LPCSTR)value));
    ::SendMessageA(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    // Matches by prefix, so the first item beginning with value is selected; DDX_LBStringExact
    // wants the whole text. Neither looks at case.
    ExchangeListString(pDX, nIDC, value, LB_FINDSTRING);
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, LB_FINDSTRINGEXACT);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Attaches on the first exchange only. Later calls return here, before PrepareCtrl, so the
    // remembered control stays that of the field before.
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

template <class T>
static void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, UINT nIDPrompt)
{
    // Both limits are allowed values. Loading is not checked, so a member outside its range can
    // still be shown.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    FailRange(pDX, nIDPrompt, std::to_string(minVal), std::to_string(maxVal));
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE); }
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE); }
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) { CheckRange(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { CheckRange<int>(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE); }

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // A NaN fails both comparisons and so is refused like any value out of range.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    char low[64];
    char high[64];
    std::snprintf(low, sizeof low, "%.*g", DBL_DIG, minVal);
    std::snprintf(high, sizeof high, "%.*g", DBL_DIG, maxVal);
    FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, low, high);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // Saving refuses a text that is too long, while loading limits what can be typed. The second
    // alone wouldn't do, because EM_LIMITTEXT doesn't shorten text already in the control.
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, std::to_string(nChars).c_str());
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

// Replaces %1 to %9 in one pass over the loaded string, so a percent sign inside an inserted text
// isn't expanded again. "%1 to %2" with "1" and "10" gives "1 to 10". A NULL insert counts as
// empty text.
static void FormatStrings(CString& rString, UINT nIDS, const LPCSTR* strings, int count)
{
    char format[512] = "";
    AfxLoadString(nIDS, format, sizeof format);
    std::string result;
    for (const char* p = format; *p != '\0'; p++) {
        // A number beyond count stays as written: with one string, "%2" is copied through. A
        // percent sign at the very end meets the terminator in p[1] and is copied as well.
        if (*p == '%' && p[1] >= '1' && p[1] <= '9' && p[1] - '1' < count) {
            const LPCSTR insert = strings[p[1] - '1'];
            result += insert != NULL ? insert : "";
            p++;
        } else {
            result += *p;
        }
    }
    // rString is assigned only now, so the inserted strings may point into its old text.
    rString = result.c_str();
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1)
{
    const LPCSTR strings[] = {lpsz1};
    FormatStrings(rString, nIDS, strings, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    const LPCSTR strings[] = {lpsz1, lpsz2};
    FormatStrings(rString, nIDS, strings, 2);
}
