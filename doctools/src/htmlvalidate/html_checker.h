// The HTML validator's scan: stray angle brackets become entities, open
// comments and elements are closed, overlapping inline elements are
// untangled, empty and surplus tags dropped. The repaired text goes out a
// line at a time; every repair is logged with its line and column.
#pragma once

#include <functional>
#include <vector>

#include "recognised_tags.h"
#include "runtime/zef_text.h"

class CHtmlChecker {
public:
    using TextSink = std::function<void(const ZString&)>;
    // Repairs arrive as (line, column, text of the repair).
    using RepairSink = std::function<void(long, long, const ZString&)>;

    CHtmlChecker(const CRecognisedTags& tags, TextSink output, RepairSink repairs);

    void CheckLine(const ZString& line);
    // The input ended: open elements are closed and held text written.
    void Finish();

private:
    struct Element {
        ZString name; // upper case
        ZString text; // the tag as written
        long line;
        long column;
    };

    void OnCharacter(char16_t ch);
    void OnCommentCharacter(char16_t ch);
    static bool IsSelfClosing(const ZString& text, const ZString& name);
    void CheckTag(const ZString& text, long line, long column);
    void CheckOpening(const ZString& name, const ZString& inside, long flag, const ZString& text, long line,
                      long column);
    void CheckClosing(const ZString& name, const ZString& text, long line, long column);
    void CheckOther(const ZString& name, const ZString& text, long line, long column);
    bool IsOpen(const ZString& name) const;
    size_t CloseDownTo(const ZString& name);
    void CloseAll();
    void CloseAndReopen(const ZString& name);
    void Repair(long line, long column, const ZString& text) { m_repairs(line, column, text); }
    void Flush();

    const CRecognisedTags& m_tags;
    TextSink m_output;
    RepairSink m_repairs;

    std::vector<Element> m_stack; // [0] is the bottom, which no tag names
    long m_line = 0;
    long m_column = 0;
    bool m_inTag = false;
    bool m_inQuoted = false;
    bool m_inComment = false;
    bool m_paragraphOpen = false;
    char16_t m_quotes[10] = {};
    int m_quoteDepth = 0;
    char16_t m_previousNonBlank = 0;
    ZString m_tagBuffer;
    long m_tagLine = 0;
    long m_tagColumn = 0;
    ZString m_outputBuffer;
};
