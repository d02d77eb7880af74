// Puts the blocks of the side file back in place of their placeholders,
// one HTML line at a time. The side file is searched from where the last
// block ended, and once more from its start for a placeholder out of order.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/zef_text.h"

class clsRetrieveFile;

class CPlaceholderRestorer {
public:
    // Reads the side file through once to learn where its markers stand.
    explicit CPlaceholderRestorer(clsRetrieveFile& side);

    // The line with its placeholders replaced; the markers whose block the
    // side file lacks are added to missing.
    ZString Restore(ZString line, std::vector<ZString>& missing);

private:
    bool ReadLine(ZString& line);
    void MoveTo(long long position);
    // Leaves the reader behind the marker's line; false when there is none.
    bool FindMarker(const ZString& marker);
    ZString CollectBlock();

    clsRetrieveFile& m_side;
    // The side-file positions (from 1) of the lines that begin with each marker.
    std::unordered_map<ZString, std::vector<long long>> m_markers;
    long long m_position = 1;     // of the next line the reader returns
    long long m_linePosition = 1; // of the line read last
    // Where the next search begins: the line that ended the last block.
    long long m_next = 1;
    // That line, when it was read already and the reader stands behind it.
    std::optional<ZString> m_pending;
};

// Placeholders whose angle brackets an HTML editor turned into entities
// ("&lt;!-- ASP2HTML n --&gt;", any case) made plain again.
ZString RepairEscapedPlaceholders(ZString line);
