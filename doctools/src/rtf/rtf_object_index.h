// Where each object stands in an object file: the header line's text and
// the byte range of the object's text after it, found in one pass.
#pragma once

#include <string>
#include <unordered_map>

#include "runtime/zef_files.h"

class CRtfObjectIndex {
public:
    struct Range {
        long long begin;
        long long end;
    };
    // 0 or the run-time error number of a failed read.
    int Build(CZefInputFile& file);
    // The object under the header "{\v\zef OBJ n }"; NULL when there is none.
    const Range* Find(const std::string& header) const;

private:
    std::unordered_map<std::string, Range> m_objects;
};
