// UTF-8 of the termbase's texts, and conversions to a language's code page.
#include "termbase/tbtext.h"

#include "tb_index_string.h"

#include "win/codepage.h"

namespace {

// The UTF-8 bytes of ch at out; how many.
int EncodeUnit(unsigned long ch, char* out)
{
    // Each range adds one byte and six more payload bits. For example 0xE9 falls in the second
    // range: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
    if (ch < 0x80) {
        out[0] = static_cast<char>(ch);
        return 1;
    }
    if (ch < 0x800) {
        out[0] = static_cast<char>(0xC0 | (ch >> 6));
        out[1] = static_cast<char>(0x80 | (ch & 0x3F));
        return 2;
    }
    if (ch < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (ch >> 12));
        out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (ch & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (ch >> 18));
    out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (ch & 0x3F));
    return 4;
}

// Trailing bytes that follow a first byte; 0x80-0xBF stand alone.
int TrailingBytes(unsigned char b)
{
    // The result is at most 5, which keeps it a valid index into the six offsets below. Lead bytes
    // from 0xF8 up are counted too, so the decoder can step over such long forms as one character.
    if (b < 0xC0)
        return 0;
    if (b < 0xE0)
        return 1;
    if (b < 0xF0)
        return 2;
    if (b < 0xF8)
        return 3;
    if (b < 0xFC)
        return 4;
    return 5;
}

// Indexed by the number of trailing bytes. Each entry is what the marker bits of lead and trailing
// bytes add up to when whole bytes are summed, so one subtraction removes them all.
const unsigned long kOffsetsFromUtf8[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                           0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// Bytes of the character that starts at p (1 for a stray byte).
int SequenceLength(unsigned char b)
{
    return TrailingBytes(b) + 1;
}

} // namespace

// Returns the number of bytes written, without a terminator. A surrogate without its partner is
// encoded alone in three bytes, and Utf8ToUnicode turns those back into the same unit.
int UnicodeToUtf8(CUString text, CString& out, int)
{
    const int n = text.GetLength();
    if (n == 0) {
        out.Empty();
        return 0;
    }
    // Written in place: a unit takes at most three bytes, a pair four.
    const WCHAR* p = text;
    char* q = out.GetBuffer(n * 3);
    int length = 0;
    for (int i = 0; i < n; ++i) {
        unsigned long ch = p[i];
        if (ch < 0x80) {
            q[length++] = static_cast<char>(ch);
            continue;
        }
        // The bound on i + 1 keeps a high surrogate at the very end from reading past the text.
        // The pair D83D DE00 becomes 0xF400 + 0x200 + 0x10000 = 0x1F600, and the extra step skips
        // its second half.
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            ch = ((ch - 0xD800) << 10) + (p[i + 1] - 0xDC00) + 0x10000;
            ++i;
        }
        length += EncodeUnit(ch, q + length);
    }
    out.ReleaseBuffer(length);
    return length;
}

int Utf8ToUnicode(CString utf8, CUString& out)
{
    out.Empty();
    const int n = utf8.GetLength();
    if (n == 0)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(utf8));
    // A UTF-16 unit uses up at least one byte, and a four-byte character yields two units, so n
    // units and the terminator are enough.
    WCHAR* buffer = out.GetBuffer(n + 1);
    int written = 0;
    for (int i = 0; i < n;) {
        const int extra = TrailingBytes(p[i]);
        if (i + extra >= n)
            break; // an incomplete last character (an index string cut inside it)
        unsigned long ch = 0;
        for (int k = 0; k <= extra; ++k) {
            ch += p[i + k];
            if (k < extra)
                ch <<= 6;
        }
        // For C3 A9 the loop sums 0x30C0 + 0xA9 = 0x3169; less 0x3080 that leaves 0xE9.
        ch -= kOffsetsFromUtf8[extra];
        i += extra + 1;
        if (ch <= 0xFFFF) {
            buffer[written++] = static_cast<WCHAR>(ch);
        } else if (ch <= 0x10FFFF) {
            // 0x1F600 less 0x10000 is 0xF600; its upper bits give D83D and its lower ten DE00.
            ch -= 0x10000;
            buffer[written++] = static_cast<WCHAR>(0xD800 + (ch >> 10));
            buffer[written++] = static_cast<WCHAR>(0xDC00 + (ch & 0x3FF));
        } else {
            // A value beyond the Unicode range becomes one replacement character, and decoding
            // goes on after it.
            buffer[written++] = 0xFFFD;
        }
        if (ch == 0)
            break;
    }
    buffer[written] = 0;
    out.ReleaseBuffer(-1);
    return out.GetLength();
}

// There is no direct conversion between the two encodings, so the text passes through UTF-16.
CString Utf8ToMbcs(CString utf8, UINT codePage)
{
    CUString text;
    Utf8ToUnicode(utf8, text);
    CString out;
    UnicodeToMbcs(codePage, text, out);
    return out;
}

int MbcsToUnicode(UINT codePage, const CString& multibyte, CUString& out)
{
    out.Empty();
    const int n = multibyte.GetLength();
    if (n == 0)
        return 0;
    if (tbtext_detail::IsOwnUnitForm(multibyte, codePage)) {
        WCHAR* units = out.GetBuffer(n);
        // The cast to unsigned char matters where char is signed: byte 0xE9 must become 0x00E9,
        // not 0xFFE9.
        for (int i = 0; i < n; ++i)
            units[i] = static_cast<unsigned char>(multibyte[i]);
        out.ReleaseBuffer(n);
        return n;
    }
    // The first call only measures and the second converts. As the length is passed explicitly, no
    // terminator is counted. A failure leaves out empty and returns 0.
    const int needed = MultiByteToWideChar(codePage, 0, multibyte, n, nullptr, 0);
    if (needed <= 0)
        return 0;
    WCHAR* buffer = out.GetBuffer(needed);
    const int written = MultiByteToWideChar(codePage, 0, multibyte, n, buffer, needed);
    out.ReleaseBuffer(written > 0 ? written : 0);
    return out.GetLength();
}

int UnicodeToMbcs(UINT codePage, const CUString& text, CString& out, int count)
{
    out.Empty();
    // A negative count, or one beyond the end, means the whole text.
    const int n = count < 0 || count > text.GetLength() ? text.GetLength() : count;
    if (n == 0)
        return 0;
    const int needed = WideCharToMultiByte(codePage, 0, text, n, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return 0;
    char* buffer = out.GetBuffer(needed);
    const int written = WideCharToMultiByte(codePage, 0, text, n, buffer, needed, nullptr, nullptr);
    out.ReleaseBuffer(written > 0 ? written : 0);
    return out.GetLength();
}

UINT GetDefaultAnsiCodePage()
{
    return GetACP();
}

// Cuts between characters, never inside one. With the bytes 61 C3 A9 and a limit of 2, the first
// step ends at 1 and the next would end at 3, so only 61 is kept.
CString CutUtf8(const CString& utf8, int maxBytes)
{
    if (utf8.GetLength() <= maxBytes)
        return utf8;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(utf8));
    int end = 0;
    while (end < utf8.GetLength()) {
        const int next = end + SequenceLength(p[end]);
        if (next > maxBytes)
            break;
        end = next;
    }
    return utf8.Left(end);
}

CString IndexStringKey(const CUString& index, int maxBytes)
{
    CString utf8;
    UnicodeToUtf8(index, utf8, 0);
    return CutUtf8(utf8, maxBytes);
}

// A text whose key is empty is stored as one blank, so the column is never empty. Searches use
// IndexStringKey, where the key stays empty and FindTerm turns it away.
CString IndexStringColumn(const CUString& index, int maxBytes)
{
    const CString key = IndexStringKey(index, maxBytes);
    return key.IsEmpty() ? CString(" ") : key;
}
