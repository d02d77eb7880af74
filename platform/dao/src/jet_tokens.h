// Tokens of Jet SQL: the translator and the query analysis read statements
// token by token, so string literals and bracketed names are never mistaken
// for keywords.
#pragma once

#include <string>
#include <vector>

namespace dao_detail {

enum class JetTokenKind {
    Space,
    Word,      // name or keyword
    Bracketed, // [name]
    String,    // 'text' or "text"
    Date,      // #date#
    Number,
    Symbol,    // operators and punctuation; <=, >=, <> are one token
};

struct JetToken {
    JetTokenKind kind;
    std::string text;  // as written
    std::string value; // string contents unquoted, bracket or date contents; the text otherwise

    bool Is(JetTokenKind k) const { return kind == k; }
    bool IsSymbol(const char* symbol) const { return kind == JetTokenKind::Symbol && text == symbol; }
    // A word (not bracketed) equal to keyword without regard to case.
    bool IsKeyword(const char* keyword) const;
    // A word or bracketed name.
    bool IsName() const { return kind == JetTokenKind::Word || kind == JetTokenKind::Bracketed; }
};

// Raises the engine's syntax error for an unterminated literal or name.
std::vector<JetToken> TokenizeJet(const std::string& sql);
// The statement's first token is the keyword (read without the rest).
bool StartsWithKeyword(const std::string& sql, const char* keyword);

// Case-insensitive comparison of names (ASCII letters only, as Jet names).
bool SameName(const std::string& a, const std::string& b);

// The text of tokens [first, last) as written.
std::string JoinTokens(const std::vector<JetToken>& tokens, size_t first, size_t last);

// Index of the next token that is not a space, from first on; tokens.size() when none.
size_t NextSignificant(const std::vector<JetToken>& tokens, size_t first);

// SQLite's form of a name: in double quotes, inner quotes doubled.
std::string QuoteName(const std::string& name);
// SQLite's form of a text literal: in single quotes, inner quotes doubled.
std::string QuoteText(const std::string& text);

} // namespace dao_detail
