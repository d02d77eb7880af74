// Jet SQL into SQLite, token by token.
#include "jet_translate.h"

#include <map>

#include "afx/datetime.h"
#include "dao/constants.h"
#include "dao/exception.h"
#include "jet_tokens.h"
#include "value.h"

namespace dao_detail {

namespace {

// The message gets the Jet text as the caller wrote it, not the half-written SQLite text.
[[noreturn]] void ThrowSyntax(const std::string& jet)
{
    DaoThrowError(daoErrSyntax, jet.c_str());
}

// Turns the inside of a #...# literal into the day number of an automation date. Text that does
// not parse, or parses to a date that is not valid, is a syntax error of the whole statement.
std::string DateLiteral(const std::string& text, const std::string& jet)
{
    COleDateTime date;
    if (!date.ParseDateTime(text.c_str()) || date.GetStatus() != COleDateTime::valid)
        ThrowSyntax(jet);
    // Always a real number, as dates are stored.
    std::string number = FormatDouble(date.m_dt);
    // A date without a time has a whole day number: #1/1/2000# is day 36526, and if it came out as
    // "36526" SQLite would read an integer. With ".0" added it is a real; a number that already
    // has a point or an exponent is left alone.
    if (number.find_first_of(".e") == std::string::npos)
        number += ".0";
    return number;
}

// Returns the SQLite number of the parameter, which counts from 1, so 0 is free to mean "not a
// parameter". When two names are equal the first one wins.
int FindParameter(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (SameName(names[i], name))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Writes the tokens of one statement (or expression) in SQLite's dialect.
class Writer {
public:
    // Tokens, statement text and parameter names are held by reference, so the caller must keep
    // all three alive as long as the Writer.
    Writer(const std::vector<JetToken>& tokens, const std::string& jet, const std::vector<std::string>& parameters,
           bool columnParameters)
        : m_tokens(tokens), m_jet(jet), m_parameters(parameters), m_columnParameters(columnParameters)
    {
    }

    // Writes tokens [first, last); a SELECT ... INTO target is taken out and
    // reported through pInto.
    std::string Write(size_t first, size_t last, std::string* pInto = nullptr)
    {
        std::string out;
        int depth = 0;
        // Jet names the row count right after SELECT, SQLite at the end of the query, so the count
        // waits here under its bracket depth. "SELECT TOP 5 a FROM t" puts 5 under depth 0 and
        // comes out as "SELECT a FROM t LIMIT 5".
        std::map<int, std::string> limits; // depth -> pending LIMIT
        bool fromSeen = false;
        for (size_t i = first; i < last; ++i) {
            const JetToken& token = m_tokens[i];
            switch (token.kind) {
            case JetTokenKind::Space:
                out += token.text;
                break;
            case JetTokenKind::String:
                // Written from the unquoted contents, so both of Jet's quote styles end up alike:
                // "it's" becomes 'it''s'. Copying a double-quoted literal as it stands would make
                // SQLite look for a column of that name.
                out += QuoteText(token.value);
                break;
            case JetTokenKind::Date:
                out += DateLiteral(token.value, m_jet);
                break;
            case JetTokenKind::Number:
                out += token.text;
                break;
            case JetTokenKind::Bracketed:
                // SQLite accepts [name] too, so the brackets stay unless the name is a parameter.
                // Keywords are not looked for here: [True] remains a name.
                out += ParameterOr(i, token.text);
                break;
            case JetTokenKind::Word:
                if (token.IsKeyword("SELECT")) {
                    out += token.text;
                    // The helper returns the first token it did not use; the 1 is taken off
                    // because the loop adds it again. The other branches that skip tokens do the
                    // same.
                    i = SelectModifiers(i + 1, last, depth, &limits, &out) - 1;
                } else if (token.IsKeyword("FROM")) {
                    // A FROM inside brackets belongs to a subquery in the field list and must not
                    // end the stretch in which the outer INTO is still expected.
                    if (depth == 0)
                        fromSeen = true;
                    out += token.text;
                } else if (token.IsKeyword("INTO") && pInto != nullptr && depth == 0 && !fromSeen) {
                    // "SELECT a INTO t2 FROM t1" leaves "SELECT a FROM t1" and hands out t2.
                    // INSERT INTO keeps its INTO, because action statements are written without
                    // pInto.
                    i = TakeInto(i + 1, last, pInto) - 1;
                    // The space before INTO stays; the one after the name goes.
                } else if (token.IsKeyword("DISTINCTROW")) {
                    // Reached where the word does not directly follow a SELECT, which
                    // SelectModifiers handles: "UPDATE DISTINCTROW t" becomes "UPDATE t".
                    i = SkipSpace(i + 1, last) - 1;
                } else if ((token.IsKeyword("TRUE") || token.IsKeyword("FALSE")) && IsPlainName(i)) {
                    // A field or alias may be called True or False, so T.True and "AS True" keep
                    // their names.
                    out += token.IsKeyword("TRUE") ? "1" : "0";
                } else if (token.IsKeyword("MOD") && !IsQualified(i)) {
                    // IsPlainName would be too strict here: in "a MOD (b + 1)" a bracket follows
                    // the word, yet it is the operator and not a function.
                    out += "%";
                } else {
                    out += ParameterOr(i, token.text);
                }
                break;
            case JetTokenKind::Symbol:
                if (token.IsSymbol("(")) {
                    ++depth;
                    out += "(";
                } else if (token.IsSymbol(")")) {
                    // Looked up before the depth goes down, while it is still that of the query
                    // being closed. The count is erased once written, or the next bracket at this
                    // depth would get it too: "(SELECT TOP 1 a FROM t)" becomes "(SELECT a FROM t
                    // LIMIT 1)".
                    auto limit = limits.find(depth);
                    if (limit != limits.end()) {
                        out += " LIMIT " + limit->second;
                        limits.erase(limit);
                    }
                    --depth;
                    out += ")";
                } else if (token.IsSymbol("&")) {
                    out += "||";
                } else if (token.IsSymbol(";") && depth == 0) {
                    // The semicolon itself is not written either, which leaves room for the LIMIT
                    // added after the loop.
                    i = last; // Jet runs one statement; anything after it is ignored
                } else {
                    out += token.text;
                }
                break;
            }
        }
        // The outermost query has no closing bracket to trigger its LIMIT, so it is written here.
        auto limit = limits.find(0);
        if (limit != limits.end())
            out += " LIMIT " + limit->second;
        return out;
    }

private:
    // References to the caller's objects; nothing is copied.
    const std::vector<JetToken>& m_tokens;
    const std::string& m_jet;
    const std::vector<std::string>& m_parameters;
    // Chooses how ParameterOr writes a parameter: bare, or with a text column's collation.
    bool m_columnParameters;

    size_t SkipSpace(size_t i, size_t last) const
    {
        // Stops at last, so a result equal to last means that nothing but spaces was left.
        while (i < last && m_tokens[i].kind == JetTokenKind::Space)
            ++i;
        return i;
    }

    // Looks back over the whole token list, even before the range being written; nullptr at the
    // very beginning.
    const JetToken* PreviousSignificant(size_t i) const
    {
        while (i > 0) {
            --i;
            if (m_tokens[i].kind != JetTokenKind::Space)
                return &m_tokens[i];
        }
        return nullptr;
    }

    const JetToken* NextSignificantToken(size_t i) const
    {
        const size_t next = NextSignificant(m_tokens, i + 1);
        return next < m_tokens.size() ? &m_tokens[next] : nullptr;
    }

    // Part of a qualified name (T.x or x.y).
    bool IsQualified(size_t i) const
    {
        // Spaces around the separator do not matter, and both sides are checked, so in T.x neither
        // T nor x counts as standing alone. Jet's ! separates names as the point does.
        const JetToken* before = PreviousSignificant(i);
        const JetToken* after = NextSignificantToken(i);
        return (before != nullptr && (before->IsSymbol(".") || before->IsSymbol("!"))) ||
               (after != nullptr && (after->IsSymbol(".") || after->IsSymbol("!")));
    }

    // A name that stands alone: not qualified, not a function, not an alias.
    bool IsPlainName(size_t i) const
    {
        if (IsQualified(i))
            return false;
        const JetToken* after = NextSignificantToken(i);
        // A name before an opening bracket is a function call, even when a parameter has the same
        // name.
        if (after != nullptr && after->IsSymbol("("))
            return false;
        const JetToken* before = PreviousSignificant(i);
        return before == nullptr || !before->IsKeyword("AS");
    }

    // Writes ?n when the token at i stands alone and names a parameter; otherwise gives back text
    // unchanged.
    std::string ParameterOr(size_t i, const std::string& text) const
    {
        const JetToken& token = m_tokens[i];
        if (!IsPlainName(i))
            return text;
        // Compared by value, without brackets, so [Start Date] finds the parameter Start Date.
        const int index = FindParameter(m_parameters, token.value);
        if (index == 0)
            return text;
        // A bound value has no column and so no collation of its own; without this clause SQLite
        // would compare it byte by byte. The brackets keep the clause with the parameter inside a
        // larger expression.
        if (m_columnParameters)
            return "(?" + std::to_string(index) + " COLLATE NOCASE)";
        // The number is written out, so a name used twice refers to the same bound value both
        // times.
        return "?" + std::to_string(index);
    }

    // After SELECT: [ALL | DISTINCT | DISTINCTROW] [TOP n]. Returns the index
    // of the first token after them.
    size_t SelectModifiers(size_t i, size_t last, int depth, std::map<int, std::string>* pLimits, std::string* pOut)
    {
        size_t next = SkipSpace(i, last);
        if (next < last && (m_tokens[next].IsKeyword("ALL") || m_tokens[next].IsKeyword("DISTINCT"))) {
            *pOut += " " + m_tokens[next].text;
            // Moves just past the word and leaves the space after it for the main loop, which
            // keeps the words apart in the output.
            i = next + 1;
            next = SkipSpace(i, last);
        } else if (next < last && m_tokens[next].IsKeyword("DISTINCTROW")) {
            i = next + 1;
            next = SkipSpace(i, last);
        }
        // Only a literal number is accepted after TOP; an expression or a parameter there is a
        // syntax error.
        if (next < last && m_tokens[next].IsKeyword("TOP")) {
            const size_t count = SkipSpace(next + 1, last);
            if (count >= last || m_tokens[count].kind != JetTokenKind::Number)
                ThrowSyntax(m_jet);
            // TOP 10 PERCENT depends on how many rows there are, which a fixed LIMIT cannot say,
            // so it is refused instead of being run as TOP 10.
            const size_t after = SkipSpace(count + 1, last);
            if (after < last && m_tokens[after].IsKeyword("PERCENT"))
                DaoThrowError(daoErrNotSupported);
            (*pLimits)[depth] = m_tokens[count].text;
            return count + 1;
        }
        // Without TOP the spaces looked over are not consumed; the caller still writes them.
        return i;
    }

    // INTO target [IN 'database']: the name goes to pInto.
    size_t TakeInto(size_t i, size_t last, std::string* pInto)
    {
        const size_t name = SkipSpace(i, last);
        if (name >= last || !m_tokens[name].IsName())
            ThrowSyntax(m_jet);
        *pInto = m_tokens[name].value;
        // Also skips the spaces after the name. A target in another database is refused, as the
        // table would otherwise be made in this one.
        size_t next = SkipSpace(name + 1, last);
        if (next < last && m_tokens[next].IsKeyword("IN"))
            DaoThrowError(daoErrNotSupported);
        return next;
    }
};

// PARAMETERS name type [, name type ...]; Returns the index after the ';'.
size_t ReadParameters(const std::vector<JetToken>& tokens, size_t i, const std::string& jet,
                      std::vector<JetParameter>* pParameters)
{
    // One round for each parameter. "PARAMETERS [From] DATETIME, n TEXT(50);" yields From with
    // dbDate and n with dbText.
    for (;;) {
        i = NextSignificant(tokens, i);
        if (i >= tokens.size() || !tokens[i].IsName())
            ThrowSyntax(jet);
        JetParameter parameter;
        parameter.name = tokens[i].value;
        ++i;
        std::string typeName;
        while (i < tokens.size() && !tokens[i].IsSymbol(",") && !tokens[i].IsSymbol(";")) {
            // The first word after the name is taken as the type; what follows it, such as the
            // (50) of a text length, is passed over.
            if (tokens[i].kind == JetTokenKind::Word && typeName.empty())
                typeName = tokens[i].text;
            ++i;
        }
        parameter.daoType = JetTypeOf(typeName);
        pParameters->push_back(parameter);
        // The list must end with a semicolon; without one there is no telling where the statement
        // itself begins.
        if (i >= tokens.size())
            ThrowSyntax(jet);
        if (tokens[i].IsSymbol(";"))
            return i + 1;
        ++i;
    }
}

// Expects a keyword at the next significant token; returns the index after it.
size_t Expect(const std::vector<JetToken>& tokens, size_t i, const char* keyword, const std::string& jet)
{
    // A bracketed name does not count as the keyword, since IsKeyword accepts plain words alone.
    i = NextSignificant(tokens, i);
    if (i >= tokens.size() || !tokens[i].IsKeyword(keyword))
        ThrowSyntax(jet);
    return i + 1;
}

// Like Expect, but for a name with or without brackets; pName receives it without them.
size_t ExpectName(const std::vector<JetToken>& tokens, size_t i, std::string* pName, const std::string& jet)
{
    i = NextSignificant(tokens, i);
    if (i >= tokens.size() || !tokens[i].IsName())
        ThrowSyntax(jet);
    *pName = tokens[i].value;
    return i + 1;
}

// CREATE [UNIQUE] INDEX name ON table (field [ASC|DESC], ...) [WITH options]
void ReadCreateIndex(const std::vector<JetToken>& tokens, size_t i, const std::string& jet, JetStatement* pStatement)
{
    // Fills pStatement piece by piece and builds no SQLite text, so its sql stays empty. "CREATE
    // UNIQUE INDEX i ON t (a, b DESC) WITH DISALLOW NULL" sets unique and disallowNull and gives
    // the fields a and b, b descending.
    i = NextSignificant(tokens, i);
    if (i < tokens.size() && tokens[i].IsKeyword("UNIQUE")) {
        pStatement->unique = true;
        ++i;
    }
    i = Expect(tokens, i, "INDEX", jet);
    i = ExpectName(tokens, i, &pStatement->index, jet);
    i = Expect(tokens, i, "ON", jet);
    i = ExpectName(tokens, i, &pStatement->table, jet);
    i = NextSignificant(tokens, i);
    if (i >= tokens.size() || !tokens[i].IsSymbol("("))
        ThrowSyntax(jet);
    // At the top of each round i stands on the opening bracket or on a comma, hence the i + 1. An
    // empty field list therefore fails as a missing name.
    for (;;) {
        JetIndexField field;
        i = ExpectName(tokens, i + 1, &field.name, jet);
        i = NextSignificant(tokens, i);
        if (i < tokens.size() && (tokens[i].IsKeyword("ASC") || tokens[i].IsKeyword("DESC"))) {
            field.descending = tokens[i].IsKeyword("DESC");
            i = NextSignificant(tokens, i + 1);
        }
        pStatement->indexFields.push_back(field);
        if (i >= tokens.size())
            ThrowSyntax(jet);
        if (tokens[i].IsSymbol(")"))
            break;
        if (!tokens[i].IsSymbol(","))
            ThrowSyntax(jet);
    }
    i = NextSignificant(tokens, i + 1);
    if (i < tokens.size() && tokens[i].IsKeyword("WITH")) {
        // NULL is the second word of DISALLOW NULL and IGNORE NULL. It is passed over, because the
        // word before it has already set the flag; an unknown option is a syntax error.
        for (i = NextSignificant(tokens, i + 1); i < tokens.size() && !tokens[i].IsSymbol(";");
             i = NextSignificant(tokens, i + 1)) {
            if (tokens[i].IsKeyword("PRIMARY"))
                pStatement->primary = true;
            else if (tokens[i].IsKeyword("DISALLOW"))
                pStatement->disallowNull = true;
            else if (tokens[i].IsKeyword("IGNORE"))
                pStatement->ignoreNull = true;
            else if (!tokens[i].IsKeyword("NULL"))
                ThrowSyntax(jet);
        }
    }
}

} // namespace

short JetTypeOf(const std::string& typeName)
{
    // Jet's INTEGER has 32 bits and maps to dbLong, while dbInteger is the 16-bit type that Jet
    // calls SHORT or SMALLINT. Mind this when adding names.
    static const std::pair<const char*, short> kTypes[] = {
        {"TEXT", dbText},         {"CHAR", dbText},          {"VARCHAR", dbText},  {"STRING", dbText},
        {"MEMO", dbMemo},         {"LONGTEXT", dbMemo},      {"LONG", dbLong},     {"INTEGER", dbLong},
        {"INT", dbLong},          {"COUNTER", dbLong},       {"SHORT", dbInteger}, {"SMALLINT", dbInteger},
        {"BYTE", dbByte},         {"BIT", dbBoolean},        {"YESNO", dbBoolean}, {"LOGICAL", dbBoolean},
        {"DOUBLE", dbDouble},     {"FLOAT", dbDouble},       {"NUMBER", dbDouble}, {"SINGLE", dbSingle},
        {"REAL", dbSingle},       {"CURRENCY", dbCurrency},  {"MONEY", dbCurrency}, {"DATETIME", dbDate},
        {"DATE", dbDate},         {"TIME", dbDate},          {"BINARY", dbBinary}, {"LONGBINARY", dbLongBinary},
        {"OLEOBJECT", dbLongBinary}};
    for (const auto& [name, type] : kTypes) {
        if (SameName(typeName, name))
            return type;
    }
    return 0;
}

// Reads the optional PARAMETERS clause, then branches on the first word. CREATE and DROP return
// their parts without sql; the other accepted statements go through a Writer. Syntax errors and
// unsupported statements are raised as exceptions.
JetStatement TranslateJet(const std::string& jet, const std::vector<std::string>& extraParameters)
{
    const std::vector<JetToken> tokens = TokenizeJet(jet);
    JetStatement statement;
    size_t start = NextSignificant(tokens, 0);
    if (start < tokens.size() && tokens[start].IsKeyword("PARAMETERS"))
        start = NextSignificant(tokens, ReadParameters(tokens, start + 1, jet, &statement.parameters));
    // Added after the declared ones, so these keep the lower numbers and win if a name occurs in
    // both. The type stays 0, as nothing declares it.
    for (const std::string& name : extraParameters) {
        JetParameter parameter;
        parameter.name = name;
        statement.parameters.push_back(parameter);
    }
    // An empty text, or a PARAMETERS clause with nothing after it, ends here, before tokens[start]
    // is read.
    if (start >= tokens.size())
        ThrowSyntax(jet);

    const JetToken& verb = tokens[start];
    if (verb.IsKeyword("CREATE")) {
        statement.kind = JetStatement::Kind::CreateIndex;
        ReadCreateIndex(tokens, start + 1, jet, &statement);
        return statement;
    }
    if (verb.IsKeyword("DROP")) {
        // DROP TABLE needs just the table; any other DROP must read INDEX name ON table.
        size_t i = NextSignificant(tokens, start + 1);
        if (i < tokens.size() && tokens[i].IsKeyword("TABLE")) {
            statement.kind = JetStatement::Kind::DropTable;
            ExpectName(tokens, i + 1, &statement.table, jet);
            return statement;
        }
        statement.kind = JetStatement::Kind::DropIndex;
        i = Expect(tokens, i, "INDEX", jet);
        i = ExpectName(tokens, i, &statement.index, jet);
        i = Expect(tokens, i, "ON", jet);
        ExpectName(tokens, i, &statement.table, jet);
        return statement;
    }
    if (verb.IsKeyword("TRANSFORM") || verb.IsKeyword("ALTER"))
        DaoThrowError(daoErrNotSupported);

    // The position in this list plus 1 is the SQLite number, so the order must stay that of
    // statement.parameters. The Writer refers to the list, which therefore has to outlive it.
    std::vector<std::string> names;
    for (const JetParameter& parameter : statement.parameters)
        names.push_back(parameter.name);
    Writer writer(tokens, jet, names, false);

    size_t first = start;
    if (verb.IsKeyword("DELETE")) {
        // DELETE * FROM and DELETE T.* FROM are Jet's; SQLite has DELETE FROM.
        size_t from = NextSignificant(tokens, start + 1);
        // Everything between DELETE and FROM is dropped: "DELETE T.* FROM T WHERE a = 1" becomes
        // "DELETE FROM T WHERE a = 1".
        while (from < tokens.size() && !tokens[from].IsKeyword("FROM"))
            ++from;
        if (from >= tokens.size())
            ThrowSyntax(jet);
        statement.kind = JetStatement::Kind::Action;
        statement.sql = "DELETE " + writer.Write(from, tokens.size());
        return statement;
    }
    if (verb.IsKeyword("SELECT")) {
        std::string into;
        statement.sql = writer.Write(first, tokens.size(), &into);
        // A target name is what tells the two kinds apart; sql holds the plain SELECT in both
        // cases.
        if (!into.empty()) {
            statement.kind = JetStatement::Kind::SelectInto;
            statement.table = into;
        } else {
            statement.kind = JetStatement::Kind::Select;
        }
        return statement;
    }
    // INSERT, UPDATE and any verb not known here are written through the same rules; a wrong one
    // is left for SQLite to refuse.
    statement.kind = JetStatement::Kind::Action;
    statement.sql = writer.Write(first, tokens.size());
    return statement;
}

// There is no verb to look at, so the whole text is written in one go. With Name in
// columnParameters, "Name = 'x'" becomes "(?1 COLLATE NOCASE) = 'x'".
std::string TranslateJetExpression(const std::string& jet, const std::vector<std::string>& columnParameters)
{
    const std::vector<JetToken> tokens = TokenizeJet(jet);
    Writer writer(tokens, jet, columnParameters, true);
    return writer.Write(0, tokens.size());
}

} // namespace dao_detail
