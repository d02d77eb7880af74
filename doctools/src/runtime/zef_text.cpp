/*
 * Moves text between the UTF-16 strings used here and BSTRs, narrow strings and variants, and does
 * the small work on it: case, trimming, prefixes and environment references. The functions share
 * no state, and each hands back its result as a new string or through its target argument. Case is
 * changed one code unit at a time, so the length stays as it was, which lets callers compare
 * prefixes of equal size.
 */
#include "zef_text.h"

#include <cstdlib>

#include <unicode/uchar.h>

#include "com/variant.h"
#include "win/oleauto.h"

ZString FromBstr(BSTR text)
{
    // The length is the BSTR's own, not the distance to a terminator, so embedded null characters
    // survive.
    return text ? ZString(text, SysStringLen(text)) : ZString();
}

BSTR ToBstr(const ZString& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void AssignBstr(BSTR* target, const ZString& text)
{
    if (!target)
        return;
    // The old string is freed unseen, so *target must hold a valid BSTR or null on entry.
    SysFreeString(*target);
    *target = ToBstr(text);
}

ZString Widen(const char* ascii)
{
    ZString out;
    // Without the unsigned cast a byte such as 0xE9 would be sign-extended to U+FFE9 where char is
    // signed.
    for (; ascii && *ascii; ++ascii)
        out.push_back(static_cast<unsigned char>(*ascii));
    return out;
}

ZString UpperCase(const ZString& text)
{
    ZString out(text);
    for (char16_t& c : out) {
        if (c < 0x80)
            c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        else
            c = static_cast<char16_t>(u_toupper(c));
    }
    return out;
}

ZString LowerCase(const ZString& text)
{
    ZString out(text);
    for (char16_t& c : out) {
        if (c < 0x80)
            c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
        else
            c = static_cast<char16_t>(u_tolower(c));
    }
    return out;
}

ZString TrimSpaces(const ZString& text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == ZString::npos)
        return {};
    const size_t last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1);
}

ZString Decimal(long long value)
{
    return Widen(std::to_string(value).c_str());
}

bool StartsWith(const ZString& text, const ZString& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const ZString& text, const ZString& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool VariantText(const VARIANT& value, ZString& text)
{
    const VARIANT* v = &value;
    // Only one level of reference to another variant is followed here.
    if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal)
        v = v->pvarVal;
    if (v->vt == VT_EMPTY) {
        text.clear();
        return true;
    }
    VARIANT converted;
    VariantInit(&converted);
    // On failure text keeps what it held before the call.
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(v), 0, VT_BSTR)))
        return false;
    text = FromBstr(converted.bstrVal);
    VariantClear(&converted);
    return true;
}

bool IsMissing(const VARIANT& value)
{
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

std::string ExpandEnvironment(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('%', i);
        if (open == std::string::npos) {
            out += text.substr(i);
            break;
        }
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::string name = text.substr(open + 1, close - open - 1);
        // An empty name, as in "%%", is no reference; a variable set to the empty string is one
        // and vanishes from the result.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) {
            out += value;
            i = close + 1;
        } else {
            // Not a reference: the first % stays and the search goes on from the second.
            out += text.substr(open, close - open);
            // With X unset and HOME=/r, "a%X%HOME%" gives "a%X/r": the second % closes the failed
            // name and then opens HOME.
            i = close;
        }
    }
    return out;
}
