// The preprocessor of resource scripts.
#include "rc_lexer.h"
#include "rc_source.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {

namespace {

namespace fs = std::filesystem;

// Headers the system's compiler knows; the preloaded headers stand in for them.
const char* const kSystemHeaders[] = {"windows.h", "winres.h", "afxres.h", "winuser.h", "commctrl.h",
                                      "winresrc.h", "afxres.rc", "dlgs.h"};

// Compares only the file name, in lower case, so a quoted "sdk/Windows.H" matches windows.h.
// Include asks this after the search of the directories has failed, so a copy that does exist
// there is still read.
bool IsSystemHeader(const std::string& name)
{
    std::string base = fs::path(name).filename().string();
    for (char& c : base)
        c = (char)std::tolower((unsigned char)c);
    for (const char* known : kSystemHeaders) {
        if (base == known)
            return true;
    }
    return false;
}

// Files whose other lines are C, not resource statements.
bool OnlyDirectives(const std::string& path)
{
    // Only the last extension counts and its case doesn't matter, so MENU.RC2 gives resource lines
    // while resource.h gives just its directives.
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension)
        c = (char)std::tolower((unsigned char)c);
    return extension != ".rc" && extension != ".rc2" && extension != ".dlg";
}

struct LogicalLine {
    int line;
    std::string text;
};

// Lines with comments removed and continuations joined; a comment that
// spans lines keeps the line count right.
std::vector<LogicalLine> ReadLogicalLines(const std::string& path)
{
    // Binary mode leaves the line ends as they are in the file; the loop below drops each carriage
    // return itself.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Error(path, "cannot read the file");
    std::stringstream buffer;
    buffer << file.rdbuf();
    std::string text = buffer.str();
    // A leading byte order mark would hide a '#' on the first line from the directive test in
    // Read.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);

    std::vector<LogicalLine> lines;
    std::string current;
    // Two counters: line follows the physical position, while start stays at the line where the
    // current logical line began.
    int line = 1;
    int start = 1;
    bool inComment = false;
    bool inString = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (inComment) {
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                inComment = false;
                i++;
                current += ' ';
            } else if (c == '\n') {
                // A newline inside a comment is counted but ends nothing: the text before and
                // after the comment becomes one logical line, numbered by start.
                line++;
            }
            continue;
        }
        if (c == '\r')
            continue;
        // Outside a string, a backslash at the end of a line joins it to the next. The backslash
        // and the line end both vanish, so a multi-line #define reaches Directive as one text.
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && !inString) {
            while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
                if (text[++i] == '\n') {
                    line++;
                    // Stops after one newline. Going on would swallow a blank line after the
                    // continuation and join the line behind it as well.
                    break;
                }
            }
            continue;
        }
        if (c == '\n') {
            lines.push_back({start, current});
            current.clear();
            // A quote left open ends with its line, so it can't hide comments and continuations in
            // the rest of the file.
            inString = false;
            start = ++line;
            continue;
        }
        // A doubled quote inside a literal toggles twice and so leaves the state as it was.
        if (c == '"')
            inString = !inString;
        if (!inString && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops in front of the newline, so that the next round ends the logical line and
            // counts it.
            while (i + 1 < text.size() && text[i + 1] != '\n')
                i++;
            continue;
        }
        if (!inString && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            inComment = true;
            i++;
            continue;
        }
        current += c;
    }
    // The last line may lack a newline; an empty rest adds no line.
    if (!current.empty())
        lines.push_back({start, current});
    return lines;
}

// Strips white space at both ends; text that is nothing but white space becomes empty.
std::string Trim(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && std::isspace((unsigned char)text[begin]))
        begin++;
    size_t end = text.size();
    while (end > begin && std::isspace((unsigned char)text[end - 1]))
        end--;
    return text.substr(begin, end - begin);
}

class Preprocessor {
public:
    Preprocessor(std::vector<std::string> includeDirs) : m_includeDirs(std::move(includeDirs)) {}

    void Read(const std::string& path)
    {
        const std::string canonical = fs::weakly_canonical(path).string();
        if (m_once.count(canonical) != 0)
            return;
        if (++m_depth > 32)
            throw Error(path, "includes nest too deep");
        m_source.files.insert(canonical);
        const bool onlyDirectives = OnlyDirectives(path);
        // Conditions may already be open around the #include that led here, so the balance is
        // checked against this count and not against zero.
        const size_t conditions = m_conditions.size();
        for (const LogicalLine& line : ReadLogicalLines(path)) {
            const std::string where = path + ":" + std::to_string(line.line);
            const std::string text = Trim(line.text);
            if (!text.empty() && text[0] == '#') {
                // Directives are handled even in an inactive branch, because nested #if and #endif
                // must still be paired there. The second Trim allows "#  define".
                Directive(path, canonical, where, Trim(text.substr(1)));
                continue;
            }
            // The statement keeps its untrimmed text and the path as it was given, not the
            // canonical one, for later messages.
            if (!onlyDirectives && Active() && !text.empty())
                m_source.lines.push_back({path, line.line, line.text});
        }
        if (m_conditions.size() != conditions)
            throw Error(path, "#if without #endif");
        m_depth--;
    }

    // Moves the result out, so it is called once, after the last Read.
    Source Take() { return std::move(m_source); }

private:
    // One entry for each open #if. Its active flag already includes the outer conditions, so
    // Active needs to look at the innermost entry alone.
    struct Condition {
        bool active;     // this branch is taken
        bool taken;      // some branch was taken
        // Whether the code around the #if was active; no branch can be taken without it.
        bool outerActive;
    };

    bool Active() const { return m_conditions.empty() || m_conditions.back().active; }

    void Directive(const std::string& path, const std::string& canonical, const std::string& where,
                   const std::string& text)
    {
        // The name ends at the first character that isn't a letter, so #include"a.h" and #if(X)
        // need no space.
        size_t nameEnd = 0;
        while (nameEnd < text.size() && std::isalpha((unsigned char)text[nameEnd]))
            nameEnd++;
        const std::string name = text.substr(0, nameEnd);
        const std::string rest = Trim(text.substr(nameEnd));

        if (name == "if" || name == "ifdef" || name == "ifndef") {
            bool value = false;
            // In a skipped region the expression isn't evaluated, so it may use things that would
            // be errors there.
            if (Active()) {
                if (name == "if")
                    value = Evaluate(rest, where) != 0;
                else
                    value = (m_source.macros.count(FirstWord(rest)) != 0) == (name == "ifdef");
            }
            // Both calls of Active run before the push and so see the outer state.
            m_conditions.push_back({Active() && value, value, Active()});
            return;
        }
        if (name == "elif" || name == "else") {
            if (m_conditions.empty())
                throw Error(where, "#" + name + " without #if");
            Condition& condition = m_conditions.back();
            // Once a branch was taken, the later ones stay off. With #if 0, #elif 1, #else the
            // values are 0, 1, 0.
            bool value = !condition.taken;
            // The expression of an #elif is evaluated only when it can matter: no earlier branch
            // was taken and the surroundings are active.
            if (value && name == "elif" && condition.outerActive)
                value = Evaluate(rest, where) != 0;
            condition.active = condition.outerActive && value;
            condition.taken = condition.taken || value;
            return;
        }
        if (name == "endif") {
            if (m_conditions.empty())
                throw Error(where, "#endif without #if");
            m_conditions.pop_back();
            return;
        }
        // The conditionals are handled above; the directives from here on have an effect only in
        // active code.
        if (!Active())
            return;
        if (name == "define") {
            Define(rest, where);
        } else if (name == "undef") {
            m_source.macros.erase(FirstWord(rest));
        } else if (name == "include") {
            Include(path, rest, where);
        } else if (name == "pragma") {
            // Marks the file from here on. The current pass goes on to its end, and later calls of
            // Read for it return at once.
            if (FirstWord(rest) == "once")
                m_once.insert(canonical);
        } else if (name == "error") {
            throw Error(where, "#error " + rest);
        }
        // #line, #pragma code_page and the like change nothing here.
    }

    // The leading run of letters, digits and underscores; empty when the text starts with anything
    // else.
    static std::string FirstWord(const std::string& text)
    {
        size_t end = 0;
        while (end < text.size() && (std::isalnum((unsigned char)text[end]) || text[end] == '_'))
            end++;
        return text.substr(0, end);
    }

    void Define(const std::string& rest, const std::string& where)
    {
        const std::string name = FirstWord(rest);
        if (name.empty())
            throw Error(where, "#define without a name");
        Macro macro;
        std::string body = rest.substr(name.size());
        // Only a parenthesis directly behind the name makes a macro function-like: MAX(a,b) does,
        // while "X (1)" is a plain macro with the body (1). The parameter names aren't kept.
        if (!body.empty() && body[0] == '(') {
            macro.functionLike = true;
            body = body.substr(body.find(')') == std::string::npos ? body.size() : body.find(')') + 1);
        }
        macro.body = Trim(body);
        // A second definition replaces the first without a message.
        m_source.macros[name] = macro;
    }

    void Include(const std::string& path, const std::string& rest, const std::string& where)
    {
        if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                                 (rest[0] == '<' && rest.find('>') != std::string::npos)))
            throw Error(where, "#include needs a \"file\" or <file>");
        const char close = rest[0] == '"' ? '"' : '>';
        // For "a.h" the closing quote is at 4, so three characters are taken from position 1. Text
        // behind the closing mark is ignored.
        const std::string name = rest.substr(1, rest.find(close, 1) - 1);
        std::vector<fs::path> candidates;
        // The quoted form looks beside the including file first; then both forms go through the
        // include directories in order, and the first existing file wins.
        if (close == '"')
            candidates.push_back(fs::path(path).parent_path() / name);
        for (const std::string& dir : m_includeDirs)
            candidates.push_back(fs::path(dir) / name);
        for (const fs::path& candidate : candidates) {
            if (fs::is_regular_file(candidate)) {
                Read(candidate.string());
                return;
            }
        }
        // The system's own headers and the C library's are not needed here.
        if (close == '>' || IsSystemHeader(name))
            return;
        throw Error(where, "cannot find " + name);
    }

    // Works on its own copy of the text. With FOO defined, "defined(FOO) && X > 1" becomes "1 && X
    // > 1", and only then does the lexer see it. Expanding first would replace FOO by its body and
    // lose the name to look up.
    int64_t Evaluate(std::string text, const std::string& where)
    {
        // defined NAME and defined(NAME) become 1 or 0 before macros expand.
        for (size_t at = text.find("defined"); at != std::string::npos; at = text.find("defined", at + 1)) {
            size_t p = at + 7;
            while (p < text.size() && std::isspace((unsigned char)text[p]))
                p++;
            const bool parenthesised = p < text.size() && text[p] == '(';
            if (parenthesised)
                p++;
            const std::string name = FirstWord(Trim(text.substr(p)));
            size_t end = text.find(name, p) + name.size();
            if (parenthesised)
                end = text.find(')', end) + 1;
            text.replace(at, end - at, m_source.macros.count(name) != 0 ? "1" : "0");
        }
        Lexer lexer(m_source.macros, text, where);
        const int64_t value = EvaluateExpression(lexer, m_source.macros);
        // The expression must use up the whole text; leftovers such as a second number are an
        // error and aren't dropped.
        if (lexer.Peek().kind != TokenKind::End)
            throw Error(where, "unexpected '" + lexer.Peek().text + "' in #if");
        return value;
    }

    std::vector<std::string> m_includeDirs;
    Source m_source;
    std::vector<Condition> m_conditions;
    std::set<std::string> m_once;
    int m_depth = 0;
};

} // namespace

// Reads the preloaded headers and then the script with one Preprocessor, so that their macros are
// known from the script's first line. A preloaded header comes from the first include directory
// that has it; one found nowhere is skipped silently, while an unreadable script throws.
Source Preprocess(const std::string& path, const std::vector<std::string>& includeDirs,
                  const std::vector<std::string>& preload)
{
    Preprocessor preprocessor(includeDirs);
    for (const std::string& header : preload) {
        for (const std::string& dir : includeDirs) {
            const fs::path candidate = fs::path(dir) / header;
            if (fs::is_regular_file(candidate)) {
                preprocessor.Read(candidate.string());
                break;
            }
        }
    }
    preprocessor.Read(path);
    return preprocessor.Take();
}

const std::vector<std::string>& FrameworkHeaders()
{
    // Names relative to the include directories, in the order in which Preprocess reads them when
    // they are passed as its preload list.
    static const std::vector<std::string> headers = {"afxui/winstyles.h", "afxui/afxres.h", "afxui/winmsg.h",
                                                     "afxui/winctrl.h",   "afxui/wincommctrl.h", "afxui/winmenu.h",
                                                     "afx/msgbox.h"};
    return headers;
}

} // namespace rc
