#include "usage/tmpendinguses.h"

namespace {

// A use reaches the file within about this long while uses keep coming.
constexpr std::chrono::milliseconds kMostDelay(1000);
// Enough for the look-ups of a second at any speed; keeps the store small.
constexpr size_t kMostUses = 4096;

} // namespace

void CTMPendingUses::Add(const char* pszLang, LONG nTID, const COleDateTime& when)
{
    if (m_nUses == 0)
        m_first = std::chrono::steady_clock::now();
    Unit& unit = m_languages[pszLang != nullptr ? pszLang : ""][nTID];
    unit.nTID = nTID;
    ++unit.nUses;
    unit.lastUsed = when;
    ++m_nUses;
}

bool CTMPendingUses::IsDue() const
{
    return m_nUses != 0 && (m_nUses >= kMostUses || std::chrono::steady_clock::now() - m_first >= kMostDelay);
}

std::vector<CTMPendingUses::Language> CTMPendingUses::Take()
{
    std::vector<Language> languages;
    for (auto& [code, units] : m_languages) {
        Language language;
        language.code = code;
        for (auto& [id, unit] : units)
            language.units.push_back(unit);
        languages.push_back(std::move(language));
    }
    m_languages.clear();
    m_nUses = 0;
    return languages;
}
