// Jet SQL into SQLite: what the programs send is read token by token and
// written again in SQLite's dialect. Double-quoted literals become
// single-quoted, #date# literals become automation date numbers, TOP n
// becomes LIMIT n, True and False become 1 and 0, & joins text, DISTINCTROW
// goes; SELECT ... INTO and the index statements are handed back in parts,
// because the layer carries them out itself. Jet's LIKE patterns keep their
// meaning through the layer's like() function, so they pass unchanged.
#pragma once

#include <string>
#include <vector>

namespace dao_detail {

struct JetParameter {
    std::string name;
    short daoType = 0; // dbText for TEXT ...; 0 for a name Jet took as a parameter
};

struct JetIndexField {
    std::string name;
    bool descending = false;
};

struct JetStatement {
    enum class Kind { Select, Action, SelectInto, CreateIndex, DropIndex, DropTable };

    Kind kind = Kind::Action;
    // SQLite text: the whole statement, or the SELECT of a SELECT ... INTO.
    std::string sql;
    // Parameters in the order of their SQLite numbers ?1, ?2 ...: the
    // declared ones first, then the names Jet takes as parameters.
    std::vector<JetParameter> parameters;
    // SELECT ... INTO, DROP TABLE and the index statements: the table.
    std::string table;
    // CREATE INDEX and DROP INDEX.
    std::string index;
    std::vector<JetIndexField> indexFields;
    bool unique = false;
    bool primary = false;
    bool disallowNull = false;
    bool ignoreNull = false;
};

// extraParameters: names that Jet would take as parameters because they name
// no column (the caller learns them from SQLite's "no such column").
JetStatement TranslateJet(const std::string& jet, const std::vector<std::string>& extraParameters = {});

// A bare expression (a Find criteria, a default value), translated the same
// way; names listed in columnParameters become ?1, ?2 ... in that order, each
// comparing text without regard to ASCII case as a text column does.
std::string TranslateJetExpression(const std::string& jet,
                                   const std::vector<std::string>& columnParameters = {});

// The DAO type of a Jet type name (TEXT, LONG, SHORT, BIT, DATETIME ...); 0
// when unknown.
short JetTypeOf(const std::string& typeName);

} // namespace dao_detail
