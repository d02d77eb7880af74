// Puts the blocks of the side file back in place of their placeholders,
// one HTML line at a time. The side file is searched from where the last
// block ended, and once more from its start for a placeholder out of order.
#pragma once

#include <optional>
#include <vector>

#include "runtime/zef_text.h"

class clsRetrieveFile;

class CPlaceholderRestorer {
public:
    explicit CPlaceholderRestorer(clsRetrieveFile& side) : m_side(side) {}

    // The line with its placeholders replaced; the markers whose block the
    // side file lacks are added to missing.
    ZString Restore(ZString line, std::vector<ZString>& missing);

private:
    bool NextLine(ZString& line);
    bool FindMarker(const ZString& marker);
    ZString CollectBlock();

    clsRetrieveFile& m_side;
    // The marker line that ended the last block: the next search starts
    // with it, as if the reader had been set back before it.
    std::optional<ZString> m_pending;
};

// Placeholders whose angle brackets an HTML editor turned into entities
// ("&lt;!-- ASP2HTML n --&gt;", any case) made plain again.
ZString RepairEscapedPlaceholders(ZString line);
