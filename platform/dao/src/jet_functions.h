// Jet's pattern matching and the few Jet functions the statements use, as
// SQL functions of every connection: "x LIKE p" runs Jet's like(), so the
// wildcards * ? # and [...] keep their meaning wherever the pattern comes
// from (a literal, a parameter, a column).
#pragma once

#include <string>

struct sqlite3;

namespace dao_detail {

// Whether text matches a Jet pattern, without regard to ASCII case; text and
// pattern are UTF-8 (a byte that is not UTF-8 counts as one character).
bool JetLikeMatch(const std::string& text, const std::string& pattern);

// like(), Now(), Date(), UCase(), LCase(), Len() and Nz() on the connection.
void RegisterJetFunctions(sqlite3* db);

} // namespace dao_detail
