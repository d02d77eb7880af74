// The byte level of the OpenTag writer: the output sink, UTF-8, the two
// text escapers and the colour names.
#include <cstring>

#include "exchange/otfdocument.h"
#include "exchange/otfwriter.h"
#include "textcore/zefconv.h"

namespace {

// The position is the colour's index, 0 to 16, so the order must stay and the limit in
// OTFColourName must match.
const char* const kColourNames[] = {"None",   "Black",      "Blue",     "Cyan",       "Green",   "Magenta",
                                    "Red",    "Yellow",     "White",    "Dk_Blue",    "Dk_Cyan", "Dk_Green",
                                    "Dk_Magenta", "Dk_Red", "Dk_Yellow", "Dk_Gray",   "Lt_Gray"};

constexpr WCHAR NBSP = 0x00A0;
constexpr WCHAR LINE_SEPARATOR = 0x2028;

// Compares the first bytes with case, so "EN" fits "EN-US" but not "en-us".
bool StartsWith(const CString& s, const char* prefix)
{
    return std::strncmp(static_cast<const char*>(s), prefix, std::strlen(prefix)) == 0;
}

bool IsCjk(const CString& lang)
{
    return StartsWith(lang, "KO") || StartsWith(lang, "JA") || StartsWith(lang, "ZH");
}

// Splits a code point into one to four UTF-8 bytes, six bits in each byte after the first. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendCodePoint(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

void COTFSink::Write(const char* bytes, size_t n)
{
    // Text mode: every line feed reaches the file as CR LF.
    for (size_t i = 0; i < n; ++i) {
        // Callers pass a bare line feed: "a\n" becomes a, CR, LF, while a CR already there would
        // be doubled.
        if (bytes[i] == '\n')
            m_bytes += '\r';
        m_bytes += bytes[i];
    }
}

const char* OTFColourName(int index)
{
    // The result is NULL for an index outside the table, so the caller has to check it.
    if (index < 0 || index > 16)
        return nullptr;
    return kColourNames[index];
}

void AppendUtf8(std::string& out, const WCHAR* text, int length)
{
    for (int i = 0; i < length; ++i) {
        unsigned cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Half a pair has no valid UTF-8 form, so U+FFFD stands in its place.
            cp = 0xFFFD;
        }
        AppendCodePoint(out, cp);
    }
}

int PutsWideAsMultiByte(const WCHAR* text, COTFSink* file, UINT codePage)
{
    if (text == nullptr || file == nullptr)
        return 0;
    int length = 0;
    while (text[length] != 0)
        ++length;
    std::string bytes;
    // 65001 is the UTF-8 code page and goes through the encoder above, which needs no conversion
    // call.
    if (codePage == 65001) {
        AppendUtf8(bytes, text, length);
    } else if (length > 0) {
        // The first call, without a buffer, asks for the size and the second fills it. The length
        // is passed, so no terminator is counted; a result of 0 leaves the output empty.
        const int n = zefWideCharToMultiByte(codePage, 0, text, length, NULL, 0, NULL, NULL);
        if (n > 0) {
            bytes.resize(static_cast<size_t>(n));
            zefWideCharToMultiByte(codePage, 0, text, length, bytes.data(), n, NULL, NULL);
        }
    }
    file->Write(bytes);
    return 0;
}

// Writes text with its markup characters escaped. What stands between two sentences is adjusted to
// the target language, guided by doc.sentenceEnd, which the previous call left behind, so calls
// must follow the order of the text.
int SGMLPuts2W(COTFDocument& doc, const WCHAR* text, COTFSink* file, UINT codePage, int between)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    if (between) {
        // Only blanks and no-break spaces count as a gap; other text between sentences is written
        // as it is.
        bool blank = true;
        for (int i = 0; i < length && blank; ++i)
            blank = text[i] == u' ' || text[i] == NBSP;
        if (blank) {
            // Languages written without spaces between sentences get none.
            if (IsCjk(doc.targetLang) && !doc.sentenceEnd)
                return 0;
            // Two spaces after an English full stop become one elsewhere.
            static const WCHAR kOneSpace[] = {u' ', 0};
            // From EN to DE, two spaces after "Done." become one; from EN to another EN language
            // both stay.
            if (!IsCjk(doc.targetLang) && doc.sentenceEnd && length == 2 && StartsWith(doc.sourceLang, "EN")
                && !StartsWith(doc.targetLang, "EN")) {
                text = kOneSpace;
                length = 1;
            }
        }
    }
    doc.sentenceEnd = 0;
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        const WCHAR ch = text[i];
        switch (ch) {
        case u'&': bytes += "&amp;"; break;
        case u'<': bytes += "&lt;"; break;
        case u'>': bytes += "&gt;"; break;
        case LINE_SEPARATOR: bytes += "<x type=\"lb\"/>"; break;
        default:
            if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < length) {
                // Both halves go over in one call; one at a time, each would turn into U+FFFD.
                AppendUtf8(bytes, text + i, 2);
                ++i;
            } else {
                AppendUtf8(bytes, text + i, 1);
            }
        }
        // Set anew for each character, so the last one decides: "Done." leaves it set, while
        // "Done. " clears it.
        doc.sentenceEnd = ch == u'.' || ch == u'?' || ch == u'!' || ch == u':';
    }
    // Without a file nothing is written, but sentenceEnd has been brought up to date all the same.
    if (file != nullptr)
        file->Write(bytes);
    return 0;
}

// Escapes the three markup characters and passes other bytes on unconverted; unlike the wide form
// it leaves sentenceEnd alone.
int SGMLPuts2A(const char* text, COTFSink* file, UINT codePage)
{
    std::string bytes;
    for (const char* p = text; *p != 0; ++p) {
        switch (*p) {
        case '&': bytes += "&amp;"; break;
        case '<': bytes += "&lt;"; break;
        case '>': bytes += "&gt;"; break;
        default: bytes += *p;
        }
    }
    if (file != nullptr)
        file->Write(bytes);
    return 0;
}

// Counts runs of visible text with the same segment number, not distinct numbers: 1, 1, 2, 1 gives
// 3. Items that aren't visible text are passed over and don't break a run.
int CountOTFSegments(CList<CSegment, CSegment&>& list)
{
    int count = 0;
    bool first = true;
    LONG last = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = list.GetNext(pos);
        if (!IsVisibleText(seg.m_dwFlags))
            continue;
        // The flag makes the first visible item count even if its number is 0, the starting value
        // of last.
        if (first || seg.m_nSegNum != last)
            ++count;
        first = false;
        last = seg.m_nSegNum;
    }
    return count;
}
