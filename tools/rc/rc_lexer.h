// Tokens of resource statements and preprocessor expressions. Names of
// object-like macros are replaced by their bodies as they are read.
#pragma once

#include "rc_source.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { Number, Name, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;   // names and punctuation as written; strings decoded (UTF-8)
    int64_t value = 0;  // numbers
    std::string where;  // file:line for messages
};

class Lexer {
public:
    // text is the whole input; where names its first line.
    Lexer(const std::map<std::string, Macro>& macros, std::string text, std::string where, bool expand = true);
    // Text joined from the lines of several files: line n of the text is
    // reported as lineNames[n - 1].
    Lexer(const std::map<std::string, Macro>& macros, std::string text, std::vector<std::string> lineNames);

    const Token& Peek();
    Token Next();
    bool At(const char* punctOrName);      // the next token is this punctuation or name (case ignored)
    bool Accept(const char* punctOrName);  // ... and takes it
    void Expect(const char* punctOrName);
    [[noreturn]] void Fail(const std::string& what);

private:
    Token Scan();
    void SkipSpace();

    const std::map<std::string, Macro>& m_macros;
    std::string m_text;
    size_t m_pos = 0;
    std::string m_file;
    int m_line = 0;
    std::vector<std::string> m_lineNames;
    std::string Location() const;
    bool m_expand;
    std::deque<Token> m_pending;
    int m_depth = 0;
};

// Splits "file:line" back for the lexer of a line.
std::string Where(const SourceLine& line);

// Expressions: | ^ & == != < > <= >= << >> + - * / % ~ ! - unary, ( ),
// && ||, numbers, macro names, defined(NAME) / defined NAME. Unknown
// names are 0, as in the preprocessor.
int64_t EvaluateExpression(Lexer& lexer, const std::map<std::string, Macro>& macros);

} // namespace rc
