// The parts of a Jet SELECT.
#include "select_shape.h"

#include <vector>

#include "jet_tokens.h"

namespace dao_detail {

namespace {

// Matches the word alone, so a column named Count matches too; AnalyzeSelect also requires an
// opening parenthesis after it.
bool IsAggregate(const JetToken& token)
{
    static const char* const kAggregates[] = {"COUNT", "SUM",   "AVG",    "MIN", "MAX",
                                              "FIRST", "LAST",  "STDEV",  "STDEVP", "VAR", "VARP"};
    for (const char* name : kAggregates) {
        if (token.IsKeyword(name))
            return true;
    }
    return false;
}

// Index of the next top-level token that is one of the keywords, from first.
size_t FindTopLevel(const std::vector<JetToken>& tokens, size_t first, size_t last,
                    std::initializer_list<const char*> keywords)
{
    // Keywords inside parentheses are passed over: in "SELECT (SELECT Max(x) FROM B) FROM A" only
    // the second FROM is found. A result equal to last means none was found, so callers can use it
    // directly as the end of a clause.
    int depth = 0;
    for (size_t i = first; i < last; ++i) {
        if (tokens[i].IsSymbol("("))
            ++depth;
        else if (tokens[i].IsSymbol(")"))
            --depth;
        else if (depth == 0) {
            for (const char* keyword : keywords) {
                if (tokens[i].IsKeyword(keyword))
                    return i;
            }
        }
    }
    return last;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

SelectShape AnalyzeSelect(const std::string& jet)
{
    SelectShape shape;
    const std::vector<JetToken> tokens = TokenizeJet(jet);
    size_t i = NextSignificant(tokens, 0);
    // The declaration is cut off with its semicolon so it can be put back in front of a rebuilt
    // statement. Without a semicolon the shape is returned with isSelect false.
    if (i < tokens.size() && tokens[i].IsKeyword("PARAMETERS")) {
        size_t semicolon = i;
        while (semicolon < tokens.size() && !tokens[semicolon].IsSymbol(";"))
            ++semicolon;
        if (semicolon >= tokens.size())
            return shape;
        shape.parameters = JoinTokens(tokens, i, semicolon + 1);
        i = NextSignificant(tokens, semicolon + 1);
    }
    // The statement ends at the first semicolon outside parentheses, or at the last token; what
    // follows that semicolon goes into no part of the shape.
    size_t end = tokens.size();
    {
        int depth = 0;
        for (size_t k = i; k < tokens.size(); ++k) {
            if (tokens[k].IsSymbol("("))
                ++depth;
            else if (tokens[k].IsSymbol(")"))
                --depth;
            else if (depth == 0 && tokens[k].IsSymbol(";")) {
                end = k;
                break;
            }
        }
    }
    if (i >= end || !tokens[i].IsKeyword("SELECT"))
        return shape;
    // Set before the clauses are read, so a SELECT without FROM still counts as a SELECT, with
    // from empty and simple false.
    shape.isSelect = true;
    shape.body = Trim(JoinTokens(tokens, i, end));

    bool simple = true;
    size_t listStart = i + 1;
    // Steps over the words between SELECT and the column list. TOP takes its number along: for
    // "SELECT DISTINCT TOP 5 Name", listStart ends just after the 5 and top becomes "DISTINCT TOP
    // 5", so ComposeSelect writes DISTINCT out again too.
    for (size_t k = NextSignificant(tokens, listStart); k < end; k = NextSignificant(tokens, listStart)) {
        if (tokens[k].IsKeyword("DISTINCT")) {
            simple = false;
        } else if (tokens[k].IsKeyword("TOP")) {
            listStart = NextSignificant(tokens, k + 1) + 1;
            continue;
        } else if (!tokens[k].IsKeyword("ALL") && !tokens[k].IsKeyword("DISTINCTROW")) {
            break;
        }
        listStart = k + 1;
    }
    shape.top = Trim(JoinTokens(tokens, i + 1, listStart));

    const size_t from = FindTopLevel(tokens, listStart, end, {"FROM"});
    shape.selectList = Trim(JoinTokens(tokens, listStart, from));
    // Looks at every depth, unlike FindTopLevel, so an aggregate nested in another call, as in
    // Int(Sum(x)), also makes the statement not simple.
    for (size_t k = listStart; k < from; ++k) {
        if (IsAggregate(tokens[k]) && NextSignificant(tokens, k + 1) < from &&
            tokens[NextSignificant(tokens, k + 1)].IsSymbol("("))
            simple = false;
        if (tokens[k].IsKeyword("INTO"))
            simple = false;
    }
    if (from >= end) {
        shape.simple = false;
        return shape;
    }
    const size_t fromEnd = FindTopLevel(tokens, from + 1, end, {"WHERE", "GROUP", "HAVING", "ORDER", "UNION"});
    shape.from = Trim(JoinTokens(tokens, from + 1, fromEnd));

    // With spaces dropped, a single table is one of three patterns: "T", "T a" or "T AS a". "A, B"
    // also gives three tokens, but the middle one is not AS, so it is not simple and table stays
    // empty.
    std::vector<const JetToken*> fromTokens;
    for (size_t k = from + 1; k < fromEnd; ++k) {
        if (!tokens[k].Is(JetTokenKind::Space))
            fromTokens.push_back(&tokens[k]);
    }
    if (fromTokens.size() == 1 && fromTokens[0]->IsName()) {
        shape.table = fromTokens[0]->value;
        shape.qualifier = fromTokens[0]->text;
    } else if (fromTokens.size() == 2 && fromTokens[0]->IsName() && fromTokens[1]->IsName()) {
        shape.table = fromTokens[0]->value;
        shape.qualifier = fromTokens[1]->text;
    } else if (fromTokens.size() == 3 && fromTokens[0]->IsName() && fromTokens[1]->IsKeyword("AS") &&
               fromTokens[2]->IsName()) {
        shape.table = fromTokens[0]->value;
        shape.qualifier = fromTokens[2]->text;
    } else {
        simple = false;
    }

    size_t k = fromEnd;
    if (k < end && tokens[k].IsKeyword("WHERE")) {
        const size_t whereEnd = FindTopLevel(tokens, k + 1, end, {"GROUP", "HAVING", "ORDER", "UNION"});
        shape.where = Trim(JoinTokens(tokens, k + 1, whereEnd));
        k = whereEnd;
    }
    if (k < end && !tokens[k].IsKeyword("ORDER"))
        simple = false; // GROUP BY, HAVING or UNION
    // Starts where WHERE stopped, so the sort order is also found behind GROUP BY or HAVING. The
    // text kept starts after the word BY.
    const size_t order = FindTopLevel(tokens, k, end, {"ORDER"});
    if (order < end) {
        const size_t by = NextSignificant(tokens, order + 1);
        const size_t union_ = FindTopLevel(tokens, by + 1, end, {"UNION"});
        shape.orderBy = Trim(JoinTokens(tokens, by + 1, union_));
        if (union_ < end)
            simple = false;
    }
    shape.simple = simple;
    return shape;
}

// The WHERE text comes only from the argument; shape.where is not read, so a caller that wants to
// keep the original condition must pass it in.
std::string ComposeSelect(const SelectShape& shape, const std::string& selectList, const std::string& where,
                          bool withOrder)
{
    std::string jet = shape.parameters.empty() ? std::string() : shape.parameters + " ";
    jet += "SELECT ";
    if (!shape.top.empty())
        jet += shape.top + " ";
    jet += selectList + " FROM " + shape.from;
    if (!where.empty())
        jet += " WHERE " + where;
    if (withOrder && !shape.orderBy.empty())
        jet += " ORDER BY " + shape.orderBy;
    return jet;
}

std::string WithFilterAndSort(const std::string& jet, const std::string& filter, const std::string& sort)
{
    if (filter.empty() && sort.empty())
        return jet;
    SelectShape shape = AnalyzeSelect(jet);
    if (!shape.isSelect)
        return jet;
    // A statement whose WHERE is its own last clause but one takes the
    // filter there; anything else is wrapped.
    const std::vector<JetToken> tokens = TokenizeJet(shape.body);
    // The body is tokenized again because the shape does not tell why a statement is not simple: a
    // join or DISTINCT can still take the filter in its own WHERE, while grouping or a union
    // cannot.
    const bool grouped = FindTopLevel(tokens, 0, tokens.size(), {"GROUP", "HAVING", "UNION"}) < tokens.size();
    if (shape.from.empty() || grouped) {
        // PARAMETERS must stay at the head of the whole statement, so it goes before the outer
        // SELECT and not into the parentheses.
        std::string wrapped = shape.parameters.empty() ? std::string() : shape.parameters + " ";
        wrapped += "SELECT * FROM (" + shape.body + ")";
        if (!filter.empty())
            wrapped += " WHERE (" + filter + ")";
        if (!sort.empty())
            wrapped += " ORDER BY " + sort;
        return wrapped;
    }
    // Both conditions get parentheses because AND binds tighter than OR: "a=1 OR b=2" with filter
    // "c=3" becomes "(a=1 OR b=2) AND (c=3)".
    std::string where = shape.where;
    if (!filter.empty())
        where = where.empty() ? "(" + filter + ")" : "(" + where + ") AND (" + filter + ")";
    // A given sort replaces the statement's own ORDER BY; an empty one leaves it in force.
    if (!sort.empty())
        shape.orderBy = sort;
    return ComposeSelect(shape, shape.selectList, where, true);
}

} // namespace dao_detail
