// A Legacy terminology database written through the database layer, as its
// own program left such files: a Stamp row and the terminology pairs.
#pragma once

#include <string>

#include "dao/database.h"

namespace legacy_test {

struct Pair {
    const char* sourceTerm;
    const char* sourceGender;
    const char* sourceNumber;
    const char* sourceSpeech;
    const char* sourceDefinition;
    const char* targetTerm;
    const char* targetGender;
    const char* targetNumber;
    const char* targetSpeech;
    const char* targetDefinition;
};

class LegacyFile {
public:
    // withStamp false: no Stamp table; allColumns false: the pairs table
    // lacks its Client column.
    explicit LegacyFile(const std::string& path, bool withStamp = true, bool allColumns = true);
    ~LegacyFile();

    void Stamp(const char* source, const char* target);
    void Add(const Pair& pair);

    std::string m_path;
    CDaoDatabase m_db;
    long m_nRows = 0;
};

} // namespace legacy_test
