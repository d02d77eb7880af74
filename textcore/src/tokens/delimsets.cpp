// The exported delimiter, punctuation and separator sets. Their order is part
// of the interface: callers walk them as they stand.
#include "textcore/delimsets.h"

const WCHAR g_szDelim[26] = {
    u'/', u'\\', u'|', u'"', u':', u'<', u'>', u'(', u')', u'[', u']', u'{', u'}',
    u' ', u'.', u',', u';', u'?', u'!', u'\t', 0x2028, u'\n', 0x00A0, 0x201C, 0x201D,
    0};

const WCHAR g_szAltDelim[9] = {
    u'\t', u'\n', 0x2028, u'\r', u' ', 0x00A0, 0x2013, 0x2014, 0};

const WCHAR g_szPunct[22] = {
    u'.', u',', u';', u':', u')', u'(', u'}', u'{', u']', u'[', u'?', u'!',
    u'$', u'"', u'/', u'\\', u'|', u'<', u'>', 0x201C, 0x201D, 0};

const WCHAR g_szSeps[7] = {u' ', u'\t', u'\n', 0x2028, u'\r', 0x00A0, 0};

const char g_szTDelim[25] = {
    '\x2F', '\x5C', '\x7C', '\x22', '\x3A', '\x3C', '\x3E', '\x28', '\x29', '\x5B',
    '\x5D', '\x7B', '\x7D', '\x20', '\x2E', '\x2C', '\x3B', '\x3F', '\x21', '\x09',
    '\x0A', '\xA0', '\x93', '\x94', 0};

const char g_szTAltDelim[8] = {'\x09', '\x0A', '\x0D', '\x20', '\xA0', '\x96', '\x97', 0};
