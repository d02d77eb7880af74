/*
 * Turns stored tagged text into UTF-8 for display and back; TermTextToStore repeats the display
 * conversion to recognise text that the user left unchanged.
 */
#include "tbtermtext.h"

#include "termbase/tbtext.h"

CString TermDisplayText(const CUString& stored)
{
    CUString text = stored;
    StripTags(text);
    text = EscapeEntities(text, FALSE, 0);
    CString shown;
    UnicodeToUtf8(text, shown);
    return shown;
}

CUString TermTextToStore(const CString& shown, const CUString& stored)
{
    if (shown == TermDisplayText(stored))
        return stored;
    CUString text;
    Utf8ToUnicode(shown, text);
    return EscapeEntities(text, TRUE, 0);
}
