// A fixed set of characters, written as the text of its members and tested
// per character without a search: ASCII members by table, the few others
// by comparison.
#pragma once

#include "win/types.h"

#include <array>
#include <string_view>

class CTMCharSet {
public:
    constexpr explicit CTMCharSet(std::u16string_view members) : m_ascii(), m_others(), m_nOthers(0)
    {
        for (const char16_t ch : members) {
            if (ch < 0x80)
                m_ascii[ch] = true;
            else
                m_others[m_nOthers++] = ch;
        }
    }

    constexpr bool Contains(WCHAR ch) const
    {
        if (ch < 0x80)
            return m_ascii[ch];
        for (int i = 0; i < m_nOthers; ++i)
            if (m_others[i] == ch)
                return true;
        return false;
    }

private:
    std::array<bool, 0x80> m_ascii;
    std::array<WCHAR, 8> m_others;
    int m_nOthers;
};
