// The tags the HTML validator tracks, each with its flag: 0 closes an
// element of that tag before it is opened again; any other number lets
// such elements nest. Text form: "NAME|flag," repeated.
#pragma once

#include <vector>

#include "runtime/zef_text.h"

class CRecognisedTags {
public:
    static constexpr size_t kMaxEntries = 128;
    static const char16_t* DefaultText();

    // Replaces the list; a last entry without its comma is not taken, and
    // entries past the 128th are left out.
    void Put(const ZString& text);
    ZString Get() const;

    // How a tag name (upper case, "/B" for a closing tag) stands in the list.
    enum class Kind { None, Opening, Closing };
    Kind Find(const ZString& name, long& flag) const;

private:
    struct Entry {
        ZString name;
        ZString flag; // kept as written
        long number;  // the flag as the run time reads it: no number counts as 0
    };
    std::vector<Entry> m_entries;
};
