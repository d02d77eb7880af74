// The maps an archive keeps of the classes and objects it has written or read,
// so each is written once and later met as an index.
#pragma once

#include <unordered_map>
#include <vector>

#include "afx/archive.h"

struct CArchive::ObjectMaps {
    // Storing: object or class address -> its index (NULL is index 0).
    std::unordered_map<const void*, UINT> stored;

    // Loading: index -> the class or object read under it.
    struct Loaded {
        void* p;
        bool isClass;
    };
    std::vector<Loaded> loaded;

    // Loading: the stored schema of each versionable class whose schema
    // differs from the program's.
    std::unordered_map<const CRuntimeClass*, UINT> schemas;
};
