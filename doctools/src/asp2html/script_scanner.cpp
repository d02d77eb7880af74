/*
 * Splits a server page, character by character, into HTML and script blocks. For each character
 * ScanLine first updates the state, with OnOpeningBracket deciding what a "<" opens, and then
 * OnCharacter stores it on the side the state selects and closes finished blocks. The state
 * carries over from line to line, so one scanner must get the lines in page order, followed by
 * Finish. In the side file a block is its marker line, its text and a CR LF, the layout
 * CPlaceholderRestorer reads back.
 */
#include "script_scanner.h"

#include "runtime/zef_errors.h"

// The restorer looks blocks up by this exact text, so its spacing and its start must stay in step
// with kPlaceholderStart there.
ZString ScriptPlaceholder(long block)
{
    return u"<!-- ASP2HTML " + Decimal(block) + u" -->";
}

namespace {

// i may be at most line.size(). A line that ends too early compares as different.
bool At(const ZString& line, size_t i, const char16_t* text)
{
    const ZString wanted(text);
    return line.compare(i, wanted.size(), wanted) == 0;
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// The text at i is `lowered` in any letter case (the tags looked for are ASCII).
bool AtIgnoringCase(const ZString& text, size_t i, const char16_t* lowered)
{
    for (; *lowered; ++lowered, ++i)
        if (i >= text.size() || AsciiLower(text[i]) != *lowered)
            return false;
    return true;
}

bool EndsWithIgnoringCase(const ZString& text, const char16_t* lowered)
{
    const size_t length = std::char_traits<char16_t>::length(lowered);
    return text.size() >= length && AtIgnoringCase(text, text.size() - length, lowered);
}

} // namespace

void CScriptScanner::OnOpeningBracket(const ZString& line, size_t i)
{
    // A "<%" inside a server block belongs to that block: splitting the block
    // there would not come back as it was.
    if (At(line, i, u"<%") && !m_inScript && !m_inServer) {
        ++m_block;
        m_inServer = true;
        // Between a tag's attributes the placeholder has to look like an attribute itself: <td
        // <%=a%>> becomes <td ASP2HTML="<!-- ASP2HTML 1 -->">. Right after "=" it is a value, so
        // only the quotes are added.
        const bool attributeForm = m_inTag && !m_inQuoted;
        if (attributeForm)
            m_htmlBuffer += m_previousNonBlank == u'=' ? u"\"" : u"ASP2HTML=\"";
        m_htmlBuffer += ScriptPlaceholder(m_block);
        if (attributeForm)
            m_htmlBuffer += u'"';
        m_side(ScriptPlaceholder(m_block) + u"\r\n");
    } else if ((AtIgnoringCase(line, i, u"<script") || AtIgnoringCase(line, i, u"<java")) && !m_inServer &&
               !m_inScript) {
        ++m_block;
        m_inScript = true;
        m_htmlBuffer += ScriptPlaceholder(m_block);
        m_side(ScriptPlaceholder(m_block) + u"\r\n");
    } else if (At(line, i, u"<!--")) {
        m_inComment = true;
    } else if (!m_inServer && !m_inScript && !m_inQuoted) {
        // Only a "<" before a letter, a "/" or the line's end opens a tag, so the one in "a < b"
        // changes nothing.
        const bool last = i + 1 >= line.size();
        const char16_t next = last ? 0 : AsciiLower(line[i + 1]);
        if (last || next == u'/' || (next >= u'a' && next <= u'z')) {
            m_inTag = true;
            m_inQuoted = false;
            // The depth is a 16-bit number, so the limit is tested before the increment.
            if (m_tagDepth == 32767)
                ZefRaise(kZefOverflow);
            ++m_tagDepth;
        }
    }
}

void CScriptScanner::ScanLine(const ZString& line)
{
    m_htmlBuffer.clear();
    m_blockBuffer.clear();
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t ch = line[i];
        if (ch == u'<' && !m_inComment) {
            OnOpeningBracket(line, i);
        } else if (ch == u'<') {
            // inside a comment: nothing opens
        } else if (ch == u'>') {
            if (!m_inComment && m_inTag && !m_inScript && !m_inServer && !m_inQuoted) {
                --m_tagDepth;
                if (m_tagDepth == 0)
                    m_inTag = false;
            }
            if (m_inComment && i >= 2 && At(line, i - 2, u"-->"))
                m_inComment = false;
        } else if (m_quote != 0 && ch == m_quote) {
            // Quotes count only inside a tag: the apostrophe of "don't" in running text opens
            // nothing. Within a quoted value the other kind of quote is plain text.
            if (!m_inComment && m_inTag && !m_inServer && !m_inScript) {
                m_inQuoted = false;
                m_quote = 0;
            }
        } else if (ch == u'"' || ch == u'\'') {
            if (!m_inComment && m_inTag && !m_inServer && !m_inScript && !m_inQuoted) {
                m_inQuoted = true;
                m_quote = ch;
            }
        }
        // Comes after the state change, so the "<" that opens a block is stored with the block and
        // not in the HTML.
        OnCharacter(ch);
    }
    // A block that runs over several lines goes out piece by piece; the extra CR LF follows only
    // where the block ends.
    if (!m_blockBuffer.empty())
        m_side(m_blockBuffer);
    if (!m_htmlBuffer.empty())
        m_html(m_htmlBuffer);
}

void CScriptScanner::OnCharacter(char16_t ch)
{
    if (ch != u' ')
        m_previousNonBlank = ch;
    if (m_inServer || m_inScript)
        m_blockBuffer += ch;
    else
        m_htmlBuffer += ch;
    // The longest ending looked for, "</script>", has nine characters, so ten are enough. They are
    // kept across calls of ScanLine.
    m_lastTen += ch;
    if (m_lastTen.size() > 10)
        m_lastTen.erase(0, m_lastTen.size() - 10);
    if (ch != u'>')
        return; // every block ends with a closing bracket
    if (m_inServer && EndsWith(m_lastTen, u"%>")) {
        m_inServer = false;
        if (!m_blockBuffer.empty())
            m_side(m_blockBuffer + u"\r\n");
        m_blockBuffer.clear();
    }
    if (m_inScript) {
        if (EndsWithIgnoringCase(m_lastTen, u"</script>") || EndsWithIgnoringCase(m_lastTen, u"</java>")) {
            m_inScript = false;
            if (!m_blockBuffer.empty())
                m_side(m_blockBuffer + u"\r\n");
            m_blockBuffer.clear();
            // The HTML behind a script starts as plain text, even when the script began inside a
            // tag.
            m_inQuoted = false;
            m_inServer = false;
            m_inTag = false;
        }
    }
}

void CScriptScanner::Finish()
{
    // The CR LF that ends every block in the side file, so the block comes
    // back whole even when the page never closed it.
    if (m_inServer || m_inScript)
        m_side(u"\r\n");
}
