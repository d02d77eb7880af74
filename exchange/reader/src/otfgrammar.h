// The scanner and parser of the OpenTag reader. The language is flat: a
// document is a sequence of text runs, references and single tags, and
// nothing is nested, so the parser reads one item at a time and performs its
// action at once; attribute actions run as each attribute is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "afx/collections.h"
#include "textcore/segment.h"
#include "textcore/ustring.h"

class COTFParser;

// The elements that have an attribute mode of their own.
enum class OTFElem { Xml, OpenTag, File, P, G, S, Grp, Mrk, Rf, Ix, Ixd, X, Other };

class COTFGrammar {
public:
    COTFGrammar(COTFParser& parser, std::string bytes);
    // Reads every item; raises SSException at the first error.
    void Run();

private:
    enum class Tok {
        Eof, Text, DecRef, HexRef, Entity, LoneAmp, XmlStart, ElemStart, OtherStart, EmptyOther,
        Close, CloseOther, Name, Eq, Value, EndGt, EndSlashGt, EndQGt
    };
    struct Token {
        Tok kind = Tok::Eof;
        size_t start = 0;
        size_t end = 0;
        std::string_view Text(const std::string& bytes) const { return std::string_view(bytes).substr(start, end - start); }
    };

    // Scanner.
    Token LexContent();
    Token LexAttribute(OTFElem elem);
    Token LexValue();
    [[noreturn]] void LexError(size_t start, size_t failedAt) const;
    [[noreturn]] void SyntaxError(const Token& token) const;
    bool At(size_t i, char ch) const { return i < m_bytes.size() && m_bytes[i] == ch; }
    size_t SkipBlanks(size_t i) const;

    // Parser.
    void ParseElement(const Token& start);
    void Attribute(OTFElem elem, const std::string& name, const std::string& value);

    // Actions.
    void OnText(std::string_view bytes);
    void OnCharacter(const CUString& chars);
    void OnCharRef(const Token& token, bool hex);
    void OnEntity(std::string_view name, std::string_view whole);
    void OnElement(OTFElem elem, const std::string& text, bool hasAttributes);
    void OnClose(std::string_view name, const std::string& text);
    void AddItem(DWORD flags, LONG tag, const std::string& text, bool numberZero = false);
    void AddItem(DWORD flags, LONG tag, const CUString& text, bool numberZero = false);
    DWORD TakeNoColour();

    COTFParser& m_parser;
    CList<CSegment, CSegment&>& m_list;
    std::string m_bytes;
    size_t m_pos = 0;

    bool m_bIgnoreText = true;
    LONG m_nParaId = 0;
    LONG m_nPendingGId = 0;
    LONG m_nBold = 0, m_nItalic = 0, m_nUnderline = 0;
    LONG m_nPendingPRid = 0, m_nPendingRfRid = 0, m_nPendingXId = 0, m_nPendingIxRid = 0, m_nPendingRfId = 0;
    int m_bGrpTables = 0;
    LONG m_nGrpRid = 0;
    std::string m_strRfType, m_strPType;
    std::vector<LONG> m_gIds, m_grpTags, m_paraTags, m_ixdTags;
    std::vector<DWORD> m_openFormats, m_paraFlags;
    bool m_bNoColour = false;
};

// The character of a named entity of the Windows Latin-1 set ("euro",
// "nbsp" ... "yuml"), or 0 when the name is none of them. Names are
// case-sensitive.
WCHAR OTFEntityChar(std::string_view name);
// A byte of the Windows Latin-1 code page as UTF-16.
WCHAR OTFLatin1Char(unsigned char byte);
