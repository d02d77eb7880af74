// Jet SQL tokens.
#include "jet_tokens.h"

#include "dao/exception.h"

namespace dao_detail {

namespace {

// Bytes from 0x80 up count as letters, so a name with UTF-8 characters stays one word.
bool IsNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Passes the whole statement as the error's detail. It does not return, so TokenizeJet can use a
// position it searched for without a further check.
[[noreturn]] void ThrowUnterminated(const std::string& sql)
{
    DaoThrowError(daoErrSyntax, sql.c_str());
}

} // namespace

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Names are mostly compared with themselves, spelt the same way.
    if (a.compare(b) == 0)
        return true;
    // Only ASCII case is ignored; accented letters that differ in case make different names.
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpper(a[i]) != ToUpper(b[i]))
            return false;
    }
    return true;
}

bool JetToken::IsKeyword(const char* keyword) const
{
    // The kind is checked first, so a bracketed [Select] is a name and not the keyword.
    return kind == JetTokenKind::Word && SameName(text, keyword);
}

// Compares the whole first word, so "SELECTED" does not start with SELECT. It reads no further
// than that word and therefore does not throw on an unclosed quote later on.
bool StartsWithKeyword(const std::string& sql, const char* keyword)
{
    size_t i = 0;
    while (i < sql.size() && IsSpace(static_cast<unsigned char>(sql[i])))
        ++i;
    size_t end = i;
    while (end < sql.size() && IsNameChar(static_cast<unsigned char>(sql[end])))
        ++end;
    return end > i && IsNameStart(static_cast<unsigned char>(sql[i])) && SameName(sql.substr(i, end - i), keyword);
}

// Cuts the statement into tokens without dropping a byte: spaces become tokens too, and the texts
// joined in order give the input back. In each token, text is the source as written and value is
// its content without delimiters. An unclosed quote, bracket or date throws.
std::vector<JetToken> TokenizeJet(const std::string& sql)
{
    std::vector<JetToken> tokens;
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        const size_t start = i;
        JetToken token{JetTokenKind::Symbol, std::string(), std::string()};
        if (IsSpace(c)) {
            while (i < n && IsSpace(static_cast<unsigned char>(sql[i])))
                ++i;
            token.kind = JetTokenKind::Space;
        } else if (c == '\'' || c == '"') {
            // A doubled quote inside stands for one quote.
            ++i;
            std::string value;
            for (;;) {
                if (i >= n)
                    ThrowUnterminated(sql);
                if (sql[i] == static_cast<char>(c)) {
                    // The source 'it''s' yields the value it's, while text keeps both quotes. The
                    // other kind of quote is an ordinary character here.
                    if (i + 1 < n && sql[i + 1] == static_cast<char>(c)) {
                        value += static_cast<char>(c);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            token.kind = JetTokenKind::String;
            token.value = std::move(value);
        } else if (c == '[') {
            // The first closing bracket ends the name, with no way to escape one. In "[Order
            // Date]" it is found at 11, so the value is the 10 characters from 1.
            const size_t close = sql.find(']', i + 1);
            if (close == std::string::npos)
                ThrowUnterminated(sql);
            token.kind = JetTokenKind::Bracketed;
            token.value = sql.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '#') {
            const size_t close = sql.find('#', i + 1);
            if (close == std::string::npos)
                ThrowUnterminated(sql);
            token.kind = JetTokenKind::Date;
            // The content is taken as it stands; whether it is a date is not checked here.
            token.value = sql.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(sql[i + 1])))) {
            // Takes forms such as 15, 1.5, 5. and .5; for the last, this loop finds no digit and
            // the point follows. A sign is not included, so "-3" gives a Symbol and a Number.
            while (i < n && IsDigit(static_cast<unsigned char>(sql[i])))
                ++i;
            if (i < n && sql[i] == '.') {
                ++i;
                while (i < n && IsDigit(static_cast<unsigned char>(sql[i])))
                    ++i;
            }
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                // The exponent is taken only if a digit follows, so j looks ahead while i stays
                // put. "1e5" is one Number, but "2ex" gives the Number 2 and the Word ex.
                size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-'))
                    ++j;
                if (j < n && IsDigit(static_cast<unsigned char>(sql[j]))) {
                    i = j;
                    while (i < n && IsDigit(static_cast<unsigned char>(sql[i])))
                        ++i;
                }
            }
            token.kind = JetTokenKind::Number;
        } else if (IsNameStart(c)) {
            while (i < n && IsNameChar(static_cast<unsigned char>(sql[i])))
                ++i;
            token.kind = JetTokenKind::Word;
        } else {
            ++i;
            // Joins <=, <>, >= and != into one token; other symbols stay single bytes.
            if (i < n && ((c == '<' && (sql[i] == '=' || sql[i] == '>')) || (c == '>' && sql[i] == '=') ||
                          (c == '!' && sql[i] == '=')))
                ++i;
            token.kind = JetTokenKind::Symbol;
        }
        token.text = sql.substr(start, i - start);
        if (token.kind != JetTokenKind::String && token.kind != JetTokenKind::Bracketed &&
            token.kind != JetTokenKind::Date)
            token.value = token.text;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Joins tokens from first up to but not including last, and a last beyond the end is cut to the
// end. It uses text, not value, so quotes and brackets survive.
std::string JoinTokens(const std::vector<JetToken>& tokens, size_t first, size_t last)
{
    std::string text;
    for (size_t i = first; i < last && i < tokens.size(); ++i)
        text += tokens[i].text;
    return text;
}

// Returns tokens.size() when only spaces remain, so callers must check the result before indexing
// with it.
size_t NextSignificant(const std::vector<JetToken>& tokens, size_t first)
{
    while (first < tokens.size() && tokens[first].kind == JetTokenKind::Space)
        ++first;
    return first;
}

// Builds an SQLite identifier; an inner double quote is doubled so that it cannot end the name
// early: a"b becomes "a""b".
std::string QuoteName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Does the same for a text literal with single quotes: it's becomes 'it''s'.
std::string QuoteText(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

} // namespace dao_detail
