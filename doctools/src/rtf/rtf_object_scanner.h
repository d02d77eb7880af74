// The RTF side of moving objects out: text outside object and picture
// groups goes to the work file with a marker for each group, each group's
// text to the object file. Fed in pieces, so no file is held whole.
#pragma once

#include <functional>
#include <string>

// "{\v\zef OBJ n }": the marker of group n, and its header in the object file.
std::string RtfObjectMarker(long number);

class CRtfObjectScanner {
public:
    using Sink = std::function<void(const std::string&)>;
    CRtfObjectScanner(Sink work, Sink objects) : m_work(std::move(work)), m_objects(std::move(objects)) {}

    void Feed(const std::string& piece);
    // The input ended: writes what is held back and the closing header.
    void Finish();
    long Groups() const { return m_groups; }

private:
    void ScanOutside();
    void ScanInside();

    Sink m_work;
    Sink m_objects;
    std::string m_buffer;
    size_t m_pos = 0;
    bool m_inside = false;
    int m_depth = 0;
    bool m_escaped = false; // the last character was a backslash that escapes the next
    long m_groups = 0;
};
