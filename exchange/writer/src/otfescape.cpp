/*
 * Prepares text for a double-quoted attribute value: four markup characters become entities and
 * the rest, single quotes included, stays as it is.
 */
#include "exchange/otfescape.h"

CUString EscapeOTFAttribute(const CUString& value)
{
    CUString out;
    for (int i = 0; i < value.GetLength(); ++i) {
        const WCHAR ch = value.GetAt(i);
        switch (ch) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}
