// Tokens and expressions of resource scripts.
#include "rc_lexer.h"

#include "rc_text.h"

#include <cctype>
#include <cstring>

namespace rc {

namespace {

bool IsNameStart(char c)
{
    // The cast matters where char is signed: isalpha takes an unsigned char value or EOF, and a
    // negative byte from a UTF-8 sequence is neither.
    return std::isalpha((unsigned char)c) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum((unsigned char)c) || c == '_';
}

bool EqualNoCase(const std::string& a, const char* b)
{
    // Equal lengths are settled first, so the loop can index b by a's size and a prefix such as
    // "END" never matches "ENDS".
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::toupper((unsigned char)a[i]) != std::toupper((unsigned char)b[i]))
            return false;
    }
    return true;
}

} // namespace

// The "file:line" form is what the first Lexer constructor splits again, so the two must change
// together.
std::string Where(const SourceLine& line)
{
    return line.file + ":" + std::to_string(line.line);
}

// Splits where at its last colon, so a colon earlier in the path stays in the file name:
// "C:/a.rc:12" becomes "C:/a.rc" and 12. Without a colon the whole text is the name and counting
// starts at 1. The macro map is held by reference and must outlive the lexer.
Lexer::Lexer(const std::map<std::string, Macro>& macros, std::string text, std::string where, bool expand)
    : m_macros(macros), m_text(std::move(text)), m_expand(expand)
{
    const size_t colon = where.rfind(':');
    m_file = colon == std::string::npos ? where : where.substr(0, colon);
    m_line = colon == std::string::npos ? 1 : std::atoi(where.c_str() + colon + 1);
}

Lexer::Lexer(const std::map<std::string, Macro>& macros, std::string text, std::vector<std::string> lineNames)
    : m_macros(macros), m_text(std::move(text)), m_line(1), m_lineNames(std::move(lineNames)), m_expand(true)
{
}

std::string Lexer::Location() const
{
    // m_line counts from 1 and the vector from 0. A lexer made from a single where has no names
    // and takes the file and counter below.
    if (m_line >= 1 && (size_t)m_line <= m_lineNames.size())
        return m_lineNames[(size_t)m_line - 1];
    return m_file + ":" + std::to_string(m_line);
}

void Lexer::SkipSpace()
{
    while (m_pos < m_text.size() && std::isspace((unsigned char)m_text[m_pos])) {
        if (m_text[m_pos] == '\n')
            m_line++;
        m_pos++;
    }
}

// Reads one token from the raw text without replacing macros; Peek does that. The location is
// taken after the blanks are skipped, so it names the line the token starts on. At the end of the
// text the default token, of kind End, is returned.
Token Lexer::Scan()
{
    SkipSpace();
    Token token;
    token.where = Location();
    if (m_pos >= m_text.size())
        return token;
    const char c = m_text[m_pos];
    // The L prefix has to be recognised before names are tried, or L"text" would come out as the
    // name L followed by a string.
    const bool wideString = (c == 'L' || c == 'l') && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"';
    if (c == '"' || wideString) {
        if (wideString)
            m_pos++;
        const size_t start = m_pos;
        m_pos++;
        // "" inside a string is one quote; \" is one too.
        while (m_pos < m_text.size()) {
            // A backslash and the character after it are passed over as a pair, so an escaped
            // quote can't end the string. DecodeStringLiteral turns the pairs into characters
            // later.
            if (m_text[m_pos] == '\\' && m_pos + 1 < m_text.size()) {
                m_pos += 2;
                continue;
            }
            if (m_text[m_pos] == '"') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                    m_pos += 2;
                    continue;
                }
                break;
            }
            if (m_text[m_pos] == '\n')
                Fail("string runs past the end of its line");
            m_pos++;
        }
        if (m_pos >= m_text.size())
            Fail("string without its closing quote");
        m_pos++;
        token.kind = TokenKind::String;
        // start is the opening quote and m_pos is one past the closing one. For "ab" that is 0 and
        // 4, so two characters are taken from position 1.
        token.text = DecodeStringLiteral(m_text.substr(start + 1, m_pos - start - 2), token.where);
        return token;
    }
    if (std::isdigit((unsigned char)c)) {
        const size_t start = m_pos;
        int base = 10;
        if (c == '0' && m_pos + 1 < m_text.size() && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
            base = 16;
            m_pos += 2;
        }
        int64_t value = 0;
        while (m_pos < m_text.size() && std::isxdigit((unsigned char)m_text[m_pos])) {
            const char d = m_text[m_pos];
            const int digit = std::isdigit((unsigned char)d) ? d - '0' : std::toupper((unsigned char)d) - 'A' + 10;
            // The loop admits hex digits in either base, so a decimal number ends here at a
            // letter: 12ab gives 12 and leaves ab for the next token.
            if (digit >= base)
                break;
            value = value * base + digit;
            m_pos++;
        }
        // Suffixes don't change the value but stay in the token's text, where DataBlock in the
        // parser looks for a final L to choose the width.
        while (m_pos < m_text.size() && std::strchr("lLuU", m_text[m_pos]) != nullptr)
            m_pos++;
        token.kind = TokenKind::Number;
        token.text = m_text.substr(start, m_pos - start);
        token.value = value;
        return token;
    }
    if (IsNameStart(c)) {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            m_pos++;
        token.kind = TokenKind::Name;
        token.text = m_text.substr(start, m_pos - start);
        return token;
    }
    // Pairs are tried before single characters; otherwise << would arrive as two < tokens and the
    // evaluator would find no shift.
    static const char* const kTwoChar[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    for (const char* two : kTwoChar) {
        if (m_text.compare(m_pos, 2, two) == 0) {
            m_pos += 2;
            token.kind = TokenKind::Punct;
            token.text = two;
            return token;
        }
    }
    m_pos++;
    token.kind = TokenKind::Punct;
    token.text = std::string(1, c);
    return token;
}

// Fills m_pending until it has a token and returns the front one. A macro's body is read to its
// end by a nested lexer, which expands inner macros itself, so its tokens need no second look. An
// empty body adds nothing and the loop reads on. The reference holds only until Next removes the
// token.
const Token& Lexer::Peek()
{
    while (m_pending.empty()) {
        Token token = Scan();
        auto macro = m_macros.find(token.text);
        if (m_expand && token.kind == TokenKind::Name && macro != m_macros.end() && !macro->second.functionLike) {
            // The count is handed to the nested lexer, so it measures nesting, not the number of
            // macros used. A macro whose body is its own name fails at the 65th level instead of
            // recursing without end.
            if (++m_depth > 64)
                Fail("macro " + token.text + " expands into itself");
            Lexer body(m_macros, macro->second.body, token.where, true);
            body.m_depth = m_depth;
            std::deque<Token> tokens;
            for (Token t = body.Next(); t.kind != TokenKind::End; t = body.Next()) {
                // Tokens from a body are reported at the place the macro is used, which is the
                // line a script's author has to look at.
                t.where = token.where;
                tokens.push_back(t);
            }
            m_depth--;
            m_pending.insert(m_pending.end(), tokens.begin(), tokens.end());
            continue;
        }
        m_pending.push_back(token);
        if (token.kind == TokenKind::End)
            break;
    }
    return m_pending.front();
}

Token Lexer::Next()
{
    Token token = Peek();
    // End stays queued, so reading past the end keeps returning End and callers needn't test for
    // it before each read.
    if (token.kind != TokenKind::End)
        m_pending.pop_front();
    return token;
}

bool Lexer::At(const char* punctOrName)
{
    const Token& token = Peek();
    // A string token never matches, so the text "END" in quotes can't close a block. Macros are
    // replaced before the comparison.
    return (token.kind == TokenKind::Punct && token.text == punctOrName) ||
           (token.kind == TokenKind::Name && EqualNoCase(token.text, punctOrName));
}

bool Lexer::Accept(const char* punctOrName)
{
    if (!At(punctOrName))
        return false;
    Next();
    return true;
}

void Lexer::Expect(const char* punctOrName)
{
    if (!Accept(punctOrName))
        Fail(std::string("expected ") + punctOrName + " but found '" + Peek().text + "'");
}

void Lexer::Fail(const std::string& what)
{
    // Prefers the location of the token waiting to be read, since the scanner may already stand
    // beyond it.
    throw Error(m_pending.empty() ? Location() : m_pending.front().where, what);
}

namespace {

// Evaluates by precedence climbing straight from the lexer, without building a tree. The first
// token that can't continue the expression stays unread, which lets callers find the comma or
// keyword after a number.
class Evaluator {
public:
    Evaluator(Lexer& lexer, const std::map<std::string, Macro>& macros) : m_in(lexer), m_macros(macros) {}

    int64_t Expression() { return Binary(0); }

private:
    struct Operator {
        const char* text;
        int precedence;
    };

    // Takes operators of at least minPrecedence. In 1 + 2 * 3 the right side of + is read with
    // minimum 10, so it takes 2 * 3 and the result is 7.
    int64_t Binary(int minPrecedence)
    {
        static const Operator kOperators[] = {
            {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4}, {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7}, {">", 7},
            {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10},
        };
        int64_t left = Unary();
        for (;;) {
            const Operator* found = nullptr;
            const Token& next = m_in.Peek();
            if (next.kind == TokenKind::Punct) {
                for (const Operator& op : kOperators) {
                    if (next.text == op.text && op.precedence >= minPrecedence)
                        found = &op;
                }
            }
            if (found == nullptr)
                return left;
            // Next removes the token that next refers to, so from here the operator is known
            // through found, which points into the static table.
            m_in.Next();
            // One level higher makes equal operators group to the left: 10 - 4 - 3 is (10 - 4) - 3
            // = 3, not 9.
            const int64_t right = Binary(found->precedence + 1);
            left = Apply(found->text, left, right);
        }
    }

    int64_t Apply(const std::string& op, int64_t a, int64_t b)
    {
        if (op == "||") return a || b;
        if (op == "&&") return a && b;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&") return a & b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        if (op == "<<") return a << b;
        if (op == ">>") return a >> b;
        if (op == "+") return a + b;
        if (op == "-") return a - b;
        if (op == "*") return a * b;
        // Only / and % get this far, so one test covers both.
        if (b == 0)
            m_in.Fail("division by zero");
        return op == "/" ? a / b : a % b;
    }

    int64_t Unary()
    {
        if (m_in.Accept("-"))
            return -Unary();
        if (m_in.Accept("+"))
            return Unary();
        if (m_in.Accept("~"))
            return ~Unary();
        if (m_in.Accept("!"))
            return !Unary();
        // Signs recurse into Unary rather than Binary, so they bind tighter than binary operators:
        // -2 + 3 is 1.
        return Primary();
    }

    int64_t Primary()
    {
        if (m_in.Accept("(")) {
            const int64_t value = Expression();
            m_in.Expect(")");
            return value;
        }
        Token token = m_in.Next();
        if (token.kind == TokenKind::Number)
            return token.value;
        if (token.kind == TokenKind::Name)
            return 0; // a name that is not a macro
        m_in.Fail("expected a number but found '" + token.text + "'");
    }

    Lexer& m_in;
    const std::map<std::string, Macro>& m_macros;
};

} // namespace

int64_t EvaluateExpression(Lexer& lexer, const std::map<std::string, Macro>& macros)
{
    return Evaluator(lexer, macros).Expression();
}

} // namespace rc
