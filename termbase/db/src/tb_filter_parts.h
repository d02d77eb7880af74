// What the filter's two evaluations share about one condition.
#pragma once

#include "com/ole_variant.h"

class CDaoDatabase;
class CFilterConditionObj;

namespace filter_parts {

enum ConditionKind { ConditionOnTerm, ConditionOnText, ConditionOnPickList, ConditionOnUndefinedField };

// A field no longer defined counts as the term.
ConditionKind KindOf(const CFilterConditionObj& condition, CDaoDatabase* pDatabase);
// The value compared with stored index strings: made an index string (not
// for Like and Not Like patterns), UTF-8 cut as stored ones are; Null when empty.
COleVariant ComparisonValue(const CFilterConditionObj& condition);

} // namespace filter_parts
