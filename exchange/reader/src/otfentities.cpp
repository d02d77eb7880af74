// Named entities of the OpenTag reader: the markup four, and one name for
// each byte 0x80 to 0xFF of the Windows Latin-1 code page that has one.
#include "otfgrammar.h"

#include "textcore/zefconv.h"

namespace {

// Index = byte - 0x80; "" for the bytes without a name.
const char* const kHighNames[128] = {
    "euro", "", "lsquor", "fnof", "ldquor", "hellip", "dagger", "Dagger",
    "", "permil", "Scaron", "lsaquo", "OElig", "", "", "",
    "", "lsquo", "rsquo", "ldquo", "rdquo", "bull", "ndash", "mdash",
    "tilde", "trade", "scaron", "rsaquo", "oelig", "", "", "Yuml",
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
    "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr",
    "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
    "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
};

} // namespace

WCHAR OTFLatin1Char(unsigned char byte)
{
    const char ch = static_cast<char>(byte);
    WCHAR out[2] = {0, 0};
    if (zefMultiByteToWideChar(1252, 0, &ch, 1, out, 2) == 1)
        return out[0];
    // The few bytes the code page leaves undefined stand for themselves.
    return byte;
}

WCHAR OTFEntityChar(std::string_view name)
{
    if (name == "amp")
        return u'&';
    if (name == "lt")
        return u'<';
    if (name == "gt")
        return u'>';
    if (name == "quot")
        return u'"';
    for (int i = 0; i < 128; ++i) {
        if (kHighNames[i][0] != 0 && name == kHighNames[i])
            return OTFLatin1Char(static_cast<unsigned char>(0x80 + i));
    }
    return 0;
}
