/*
 * Converts a run of UTF-16 text to the bytes of a code page, with RTF escapes, for a file or a
 * string. PrintRTF chooses a form for each character: characters that are markup in the document
 * format become codes inside the internal style group, and the rest is written after closing that
 * group. Printer passes both kinds to the targets and keeps the group state in the caller's
 * CT4WinStyles, so a group can stay open from one call to the next. WriteBytes escapes what the
 * code page conversion yields.
 */
#include "exchange/printrtf.h"

#include <string>

#include "textcore/zefconv.h"
#include "win/codepage.h"

namespace {

class Printer {
public:
    Printer(CT4WinStyles& styles, FILE* file, CString* out) : m_styles(styles), m_file(file), m_out(out) {}

    void Write(const char* text, size_t n)
    {
        if (m_file != nullptr)
            std::fwrite(text, 1, n, m_file);
        if (m_out != nullptr)
            *m_out += CString(text, static_cast<int>(n));
    }
    void Write(const char* text) { Write(text, std::char_traits<char>::length(text)); }
    // Leaves the group open, so that neighbouring codes share one group; the next Plain or Close
    // ends it.
    void Internal(const char* text)
    {
        m_styles.OpenInternal(m_file);
        m_styles.OpenInternal(m_out);
        Write(text);
    }
    void Plain(const char* text)
    {
        Close();
        Write(text);
    }
    void Close()
    {
        m_styles.Close(m_file);
        m_styles.Close(m_out);
    }

private:
    CT4WinStyles& m_styles;
    FILE* m_file;
    CString* m_out;
};

bool IsDoubleByte(UINT cp)
{
    return cp == 932 || cp == 936 || cp == 949 || cp == 950;
}

// The bytes of one character. The RTF escapes of single bytes apply to the
// one-byte form of a character only: in a multi-byte code page 0x95 and
// 0xA0 are parts of other characters.
void WriteBytes(Printer& printer, const char* bytes, int n, UINT cp)
{
    const bool dbcs = IsDoubleByte(cp);
    bool afterLead = false;
    for (int i = 0; i < n; ++i) {
        const BYTE b = static_cast<BYTE>(bytes[i]);
        // Lead and trail byte go out together because a trail byte can equal an RTF special
        // character. In code page 932 the character 0x83 0x5C would otherwise have its second byte
        // escaped as a backslash.
        if (dbcs && !afterLead && IsDBCSLeadByteEx(cp, b) && i + 1 < n) {
            printer.Write(bytes + i, 2);
            ++i;
            continue;
        }
        afterLead = false;
        if (b == '{')
            printer.Write("\\{");
        else if (b == '}')
            printer.Write("\\}");
        else if (b == '\\')
            printer.Write("\\\\");
        else if (n == 1 && b == 0x95)
            printer.Write("\\bullet ");
        else if (n == 1 && b == 0xA0)
            printer.Write("\\~");
        else
            printer.Write(bytes + i, 1);
    }
}

} // namespace

void PrintRTF(CT4WinStyles& styles, TradosKind kind, FILE* file, const WCHAR* text, UINT cp, CString* out)
{
    if (text == nullptr || *text == 0 || (file == nullptr && out == nullptr))
        return;
    const bool xml = kind == TradosKind::XML;
    const bool mif = kind == TradosKind::MIF;
    // In MIF an open group is kept, so a code at the start of the text can continue the one left
    // by the tag before it.
    if (!mif)
        styles.Close(file);
    Printer printer(styles, file, out);
    for (const WCHAR* p = text; *p != 0; ++p) {
        const WCHAR c = *p;
        if (c == u'\n')
            continue;
        // The first match wins: the MIF forms of tab and 0xA0 must stand before the general ones,
        // or MIF text would get the plain RTF words.
        if (xml && c == u'<') {
            printer.Internal("&lt;");
        } else if (xml && c == u'&') {
            printer.Internal("&amp;");
        } else if (mif && c == u'<') {
            printer.Internal("<:lt>");
        } else if (mif && c == u'>') {
            printer.Internal("<:gt>");
        } else if (mif && c == 0xA0) {
            printer.Internal("<:hs>");
        } else if (mif && c == u'\t') {
            printer.Internal("<:t>");
        } else if (mif && c == 0x7F) {
            printer.Internal("<:r1>");
        } else if (c == u'\t') {
            printer.Plain("\\tab ");
        } else if (c == 0x2028) {
            printer.Internal("\\line ");
        } else if (c == u'{' || c == u'}' || c == u'\\') {
            const char escaped[3] = {'\\', static_cast<char>(c), 0};
            printer.Plain(escaped);
        } else if (c == 0x2022) {
            printer.Plain("\\bullet ");
        } else if (c == 0xA0) {
            printer.Plain("\\~");
        } else if (c == 0x201C) {
            printer.Plain("\\ldblquote ");
        } else if (c == 0x201D) {
            printer.Plain("\\rdblquote ");
        } else if (c == 0x2018) {
            printer.Plain("\\lquote ");
        } else if (c == 0x2019) {
            printer.Plain("\\rquote ");
        } else {
            printer.Close();
            // A surrogate pair is one character.
            const int units = (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) ? 2 : 1;
            char bytes[8];
            // A character that yields no bytes is dropped. For a surrogate pair such as D83D DE00
            // both units are converted in one call, and the step below then skips the second.
            // Reading p[1] is valid even at the end, where it is the terminator.
            const int n = zefWideCharToMultiByte(cp, 0, p, units, bytes, units == 2 ? 8 : 5, NULL, NULL);
            if (n > 0)
                WriteBytes(printer, bytes, n, cp);
            p += units - 1;
        }
    }
}
