// The scan of a server page, line by line: which characters belong to a
// script block (server "<% ... %>", client "<script ... </script>" or
// "<java ... </java>") and which stay in the HTML, with the placeholders
// and marker lines that stand for the blocks.
#pragma once

#include <functional>

#include "runtime/zef_text.h"

// "<!-- ASP2HTML n -->": the placeholder of block n in the HTML, and with
// CR LF its marker line in the side file.
ZString ScriptPlaceholder(long block);

class CScriptScanner {
public:
    // Each piece of text goes out through these, in order.
    using Sink = std::function<void(const ZString&)>;
    CScriptScanner(Sink html, Sink side) : m_html(std::move(html)), m_side(std::move(side)) {}

    void ScanLine(const ZString& line);
    // The page ended: a block left open is closed in the side file.
    void Finish();

private:
    void OnOpeningBracket(const ZString& line, size_t i);
    void OnCharacter(char16_t ch);

    Sink m_html;
    Sink m_side;
    bool m_inComment = false;
    bool m_inServer = false;
    bool m_inScript = false;
    bool m_inTag = false;
    bool m_inQuoted = false;
    char16_t m_quote = 0;
    short m_tagDepth = 0;
    long m_block = 0;
    char16_t m_previousNonBlank = 0;
    ZString m_lastTen;
    ZString m_htmlBuffer;
    ZString m_blockBuffer;
};
