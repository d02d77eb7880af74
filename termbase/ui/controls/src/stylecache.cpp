/*
 * Builds a font style from its string key on first request and returns the same object afterwards.
 * The cache owns the styles, so RemoveAll ends the life of the pointers it gave out.
 */
#include "termbase/ui/stylecache.h"

#include "termbase/tbstylefont.h"

CStyleCache::CStyleCache() = default;
CStyleCache::~CStyleCache() { RemoveAll(); }

CStyleFont* CStyleCache::GetStyle(const CString& key)
{
    if (key.IsEmpty())
        return nullptr;
    // A new key gets an empty entry here, which the null test below fills.
    std::unique_ptr<CStyleFont>& style = m_Styles[std::string(static_cast<LPCSTR>(key))];
    if (style == nullptr) {
        style = std::make_unique<CStyleFont>();
        style->FromString(key);
    }
    return style.get();
}

CStyleFont* CStyleCache::Find(const CString& key) const
{
    const auto it = m_Styles.find(std::string(static_cast<LPCSTR>(key)));
    return it != m_Styles.end() ? it->second.get() : nullptr;
}

void CStyleCache::RemoveAll() { m_Styles.clear(); }
