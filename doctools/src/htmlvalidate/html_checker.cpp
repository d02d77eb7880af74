/*
 * Reads HTML one character at a time and writes it out again with its tag structure repaired.
 * CheckLine feeds OnCharacter, which copies plain text to the output buffer and gathers a tag in
 * the tag buffer. A finished tag goes to CheckTag, which sorts it by the tag list into opening,
 * closing or other. Open tags wait on a stack that decides what is closed, reopened or dropped.
 * Text and repairs leave through two callbacks. State carries over between lines, so they must
 * come in file order, with Finish after the last.
 */
#include "html_checker.h"

#include "ZefTools/resource.h"
#include "common/cls_common.h"
#include "runtime/zef_messages.h"

namespace {

// Name of the stack's bottom entry. IsNameCharacter rejects this character, so no tag read from a
// file can match it.
const ZString kBottomName = u"\x01";
const ZString kCrLf = u"\r\n";
// Open quote marks are stored at indexes 1 to 9, so m_quotes needs at least ten elements.
constexpr int kMaxQuoteDepth = 9;

ZString Filled(UINT id, const ZString& first, const ZString& second = ZString())
{
    return clsCommon::FormatString(ZefMessage(id), {first, second});
}

// Expects a capital; OnCharacter converts the character first.
bool StartsTag(char16_t upper)
{
    return upper == u'!' || upper == u'?' || upper == u'/' || (upper >= u'A' && upper <= u'Z');
}

bool IsNameCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

ZString TrimTagInside(const ZString& text)
{
    const ZString blanks = u" \r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == ZString::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

CHtmlChecker::CHtmlChecker(const CRecognisedTags& tags, TextSink output, RepairSink repairs)
    : m_tags(tags), m_output(std::move(output)), m_repairs(std::move(repairs))
{
    // This entry stays at index 0, so back() is valid at any time and a size above 1 means that
    // tags are open.
    m_stack.push_back({kBottomName, ZString(), -1, -1});
}

void CHtmlChecker::Flush()
{
    if (!m_outputBuffer.empty())
        m_output(m_outputBuffer);
    m_outputBuffer.clear();
}

void CHtmlChecker::CheckLine(const ZString& line)
{
    // A further document joined into the same file begins here.
    if (StartsWith(line, u"<!--RUDUDive")) {
        if (m_inComment) {
            // The line counter has not moved yet, so these repairs are logged at the end of the
            // previous line.
            Repair(m_line, m_column, ZefMessage(IDS_ZEF_TERMINATING_COMMENT));
            m_inComment = false;
            m_inTag = false;
            m_outputBuffer += u"-->" + kCrLf;
            m_tagBuffer.clear();
        }
        if (m_stack.size() > 1) {
            CloseAll();
            Repair(m_line, m_column, ZefMessage(IDS_ZEF_TERMINATING_TAGS));
        }
    }
    ++m_line;
    for (m_column = 1; m_column <= static_cast<long>(line.size()); ++m_column)
        OnCharacter(line[static_cast<size_t>(m_column - 1)]);
    if (!m_inTag) {
        Flush();
    } else if (m_inComment) {
        // Comment text is written out line by line, while an ordinary tag waits in the buffer
        // because CheckTag needs it whole.
        m_outputBuffer += m_tagBuffer;
        m_tagBuffer.clear();
        Flush();
    }
    // A tag that goes on past the line end is written when it is complete.
}

void CHtmlChecker::Finish()
{
    if (m_stack.size() > 1) {
        CloseAll();
        Repair(m_line, m_column, ZefMessage(IDS_ZEF_TERMINATING_TAGS));
    }
    // An unfinished tag at the end still reaches the file as it was.
    if (m_inTag) {
        m_outputBuffer += m_tagBuffer;
        m_tagBuffer.clear();
        m_inTag = false;
    }
    Flush();
}

void CHtmlChecker::OnCommentCharacter(char16_t ch)
{
    m_tagBuffer += ch;
    if (EndsWith(m_tagBuffer, u"-->")) {
        m_inComment = false;
        m_inTag = false;
        m_outputBuffer += m_tagBuffer;
        m_tagBuffer.clear();
    } else if (ch == u'>' && m_tagBuffer.size() >= 9 &&
               UpperCase(m_tagBuffer.substr(m_tagBuffer.size() - 9)) == u"</SCRIPT>" &&
               m_stack.back().name == u"SCRIPT") {
        // Script code hidden in a comment that lacks its end. The end put in
        // changes the file, so it is told like every other repair.
        Repair(m_line, m_column - 8, ZefMessage(IDS_ZEF_TERMINATING_COMMENT));
        m_inComment = false;
        m_inTag = false;
        m_outputBuffer += m_tagBuffer.substr(0, m_tagBuffer.size() - 9) + u"-->";
        m_tagBuffer = m_tagBuffer.substr(m_tagBuffer.size() - 9);
        // The comment end is already in the output, so the SCRIPT end tag now lands after it and
        // is checked like any other tag. CheckTag takes the buffer by reference, so the buffer is
        // cleared only afterwards.
        CheckTag(m_tagBuffer, m_line, m_column - 8);
        m_tagBuffer.clear();
    }
}

void CHtmlChecker::OnCharacter(char16_t ch)
{
    // Comments come first, so brackets and quotes inside them are not treated as markup.
    if (m_inComment) {
        OnCommentCharacter(ch);
    } else if (ch == u'<') {
        if (m_inQuoted) {
            m_tagBuffer += ch;
        } else if (m_inTag) {
            // The tag before never ended: close it here and start anew.
            Repair(m_tagLine, m_tagColumn, ZefMessage(IDS_ZEF_LT_IN_TAG));
            m_tagBuffer += u'>';
            CheckTag(m_tagBuffer, m_tagLine, m_tagColumn);
            m_tagBuffer = u"<";
            m_tagLine = m_line;
            m_tagColumn = m_column;
        } else {
            m_inTag = true;
            m_tagBuffer = u"<";
            m_tagLine = m_line;
            m_tagColumn = m_column;
        }
    } else if (ch == u'>') {
        if (m_inQuoted) {
            m_tagBuffer += ch;
        } else if (m_inTag) {
            m_inTag = false;
            m_tagBuffer += ch;
            CheckTag(m_tagBuffer, m_tagLine, m_tagColumn);
            m_tagBuffer.clear();
        } else {
            Repair(m_line, m_column, ZefMessage(IDS_ZEF_CHANGING_GT));
            m_outputBuffer += u"&gt;";
        }
    } else if (m_quoteDepth > 0 && ch == m_quotes[m_quoteDepth]) {
        // The innermost open quote is tested before a new one can open, so the same mark closes
        // its value instead of nesting. While any quote is open, angle brackets are plain text.
        m_tagBuffer += ch;
        --m_quoteDepth;
        m_inQuoted = m_quoteDepth > 0;
    } else if (ch == u'"' || ch == u'\'') {
        if (m_inTag) {
            m_tagBuffer += ch;
            // A quote opens a value after an equals sign, or after a plus
            // inside a value (a script string put together).
            const bool opens = m_previousNonBlank == u'=' || (m_previousNonBlank == u'+' && m_quoteDepth > 0);
            // In onclick="f('x'+'y')" the double quote after the equals sign opens depth 1. The
            // marks round x open nothing, the one after the plus opens depth 2 and the one after y
            // closes it. The last double quote returns to depth 0. Beyond nine levels a quote is
            // kept as text only.
            if (opens && m_quoteDepth < kMaxQuoteDepth) {
                m_quotes[++m_quoteDepth] = ch;
                m_inQuoted = true;
            }
        } else {
            m_outputBuffer += ch;
        }
    } else if (ch == u'-') {
        if (m_inTag) {
            m_tagBuffer += ch;
            // The tag flag stays set during a comment; CheckLine relies on this to tell comment
            // text from plain text.
            if (m_tagBuffer == u"<!--")
                m_inComment = true;
        } else {
            m_outputBuffer += ch;
        }
    } else if (m_inTag) {
        m_tagBuffer += ch;
    } else {
        m_outputBuffer += ch;
    }

    if (m_inTag && m_tagBuffer.size() == 2 && !StartsTag(UpperCase(m_tagBuffer.substr(1, 1))[0])) {
        // The bracket could open no tag: it was text.
        Repair(m_line, m_column - 1, ZefMessage(IDS_ZEF_CHANGING_LT));
        m_outputBuffer += u"&lt;";
        m_outputBuffer += ch;
        m_inTag = false;
        m_tagBuffer.clear();
    }
    if (ch != u' ')
        m_previousNonBlank = ch;
}

bool CHtmlChecker::IsSelfClosing(const ZString& text, const ZString& name)
{
    if (name.empty() || text.size() < 3 || text.compare(text.size() - 2, 2, u"/>") != 0)
        return false;
    // Not the slash that ends an unquoted value, as in <a href=docs/>.
    const size_t slash = text.size() - 2;
    const char16_t before = text[slash - 1];
    // A slash straight after the name also counts: in a bare P tag closed this way the slash is at
    // index 2, which is the name length 1 plus 1.
    return slash == name.size() + 1 || before == u' ' || before == u'"' || before == u'\'';
}

void CHtmlChecker::CheckTag(const ZString& text, long line, long column)
{
    // Capitals serve for comparing only; what reaches the output is the text as written.
    const ZString upper = UpperCase(text);
    ZString name;
    size_t i = 1;
    const bool closing = i < upper.size() && upper[i] == u'/';
    if (closing)
        ++i;
    while (i < upper.size() && IsNameCharacter(upper[i]))
        name += upper[i++];
    if (!name.empty() && closing)
        name.insert(0, 1, u'/');
    const ZString inside = text.size() >= 2 ? TrimTagInside(upper.substr(1, upper.size() - 2)) : ZString();

    if (!closing && IsSelfClosing(text, name)) {
        // An element closed in its own tag (<p/>, <br />) leaves nothing open.
        m_outputBuffer += text;
        return;
    }
    long flag = 0;
    switch (m_tags.Find(name, flag)) {
    case CRecognisedTags::Kind::Opening:
        CheckOpening(name, inside, flag, text, line, column);
        break;
    case CRecognisedTags::Kind::Closing:
        // The slash put in front for the lookup is taken off again, since the stack holds bare
        // names.
        CheckClosing(name.substr(1), text, line, column);
        break;
    case CRecognisedTags::Kind::None:
        CheckOther(name, text, line, column);
        break;
    }
}

void CHtmlChecker::CheckOpening(const ZString& name, const ZString& inside, long flag, const ZString& text,
                                long line, long column)
{
    // An A or FONT without attributes is neither written nor stacked. Its end tag, when it comes,
    // closes an earlier open one or is dropped as well.
    if (inside == u"A" || inside == u"FONT") {
        Repair(line, column, Filled(IDS_ZEF_IGNORING_EMPTY, name));
        return;
    }
    if (flag == 0 && IsOpen(name)) {
        Repair(line, column, Filled(IDS_ZEF_TERMINATING_PREVIOUS, name));
        CheckTag(u"</" + name + u">", line, column);
    }
    // The full text is kept so that CloseAndReopen can write the tag again with its attributes.
    m_stack.push_back({name, text, line, column});
    m_outputBuffer += text;
}

void CHtmlChecker::CheckClosing(const ZString& name, const ZString& text, long line, long column)
{
    if (m_stack.size() > 1 && m_stack.back().name == name) {
        m_outputBuffer += text;
        m_stack.pop_back();
    } else if (IsOpen(name)) {
        Repair(line, column, Filled(IDS_ZEF_OVERLAP, name, m_stack.back().name));
        CloseAndReopen(name);
        // CloseAndReopen has shifted the entries above the closed tag down by one, which leaves a
        // spare copy on top to remove.
        m_stack.pop_back();
    } else {
        Repair(line, column, Filled(IDS_ZEF_IGNORING_UNNECESSARY, name));
    }
}

void CHtmlChecker::CheckOther(const ZString& name, const ZString& text, long line, long column)
{
    // P comes here only when the tag list does not recognise it, and is then tracked by a flag
    // instead of the stack.
    if (name == u"P") {
        // The closing P put in changes the file, so it is told.
        if (m_paragraphOpen) {
            Repair(line, column, Filled(IDS_ZEF_TERMINATING_PREVIOUS, name));
            // This call goes through the branch for the P end tag, which writes it and clears
            // m_paragraphOpen before the new paragraph sets it again.
            CheckTag(u"</P>", line, column);
        }
        m_paragraphOpen = true;
        m_outputBuffer += text;
    } else if (name == u"/P") {
        if (m_paragraphOpen) {
            m_paragraphOpen = false;
            m_outputBuffer += text;
        } else {
            Repair(line, column, Filled(IDS_ZEF_IGNORING_UNNECESSARY, u"P"));
        }
    } else if (name == u"/BODY" || name == u"/HTML") {
        if (m_stack.size() > 1) {
            // Tags still open must be closed before this end tag is written, or their ends would
            // follow it.
            CloseAll();
            Repair(line, column, ZefMessage(IDS_ZEF_TERMINATING_TAGS));
        }
        m_outputBuffer += text;
    } else {
        m_outputBuffer += text;
    }
}

bool CHtmlChecker::IsOpen(const ZString& name) const
{
    for (size_t i = 1; i < m_stack.size(); ++i)
        if (m_stack[i].name == name)
            return true;
    return false;
}

// Writes end tags from the top of the stack down to, but not including, the named entry, and
// returns that entry's index. The stack itself is left as it is for the caller to adjust.
size_t CHtmlChecker::CloseDownTo(const ZString& name)
{
    for (size_t i = m_stack.size(); i-- > 0;) {
        if (m_stack[i].name == name) {
            m_outputBuffer += kCrLf;
            return i;
        }
        m_outputBuffer += u"</" + m_stack[i].name + u">";
    }
    return 0;
}

void CHtmlChecker::CloseAll()
{
    // The bottom name is found at index 0, so end tags for all stacked tags are written, and the
    // resize then keeps that entry alone.
    CloseDownTo(kBottomName);
    m_stack.resize(1);
}

void CHtmlChecker::CloseAndReopen(const ZString& name)
{
    const size_t at = CloseDownTo(name);
    m_outputBuffer += u"</" + name + u">";
    for (size_t i = at + 1; i < m_stack.size(); ++i) {
        m_outputBuffer += m_stack[i].text;
        m_stack[i - 1] = m_stack[i];
    }
}
