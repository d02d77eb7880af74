// The font styles of one language, shared by all its renderers: one style
// object per style key (the style string, ":" and the character set).
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"

#include <map>
#include <memory>
#include <string>

class CStyleFont;

class CStyleCache : public CObject {
public:
    CStyleCache();
    ~CStyleCache() override;
    CStyleCache(const CStyleCache&) = delete;
    CStyleCache& operator=(const CStyleCache&) = delete;

    // None for an empty key; otherwise the key's style, made from the key
    // the first time it is asked for. The cache keeps ownership.
    CStyleFont* GetStyle(const CString& key);
    // The stored style, without making one.
    CStyleFont* Find(const CString& key) const;
    void RemoveAll();

private:
    std::map<std::string, std::unique_ptr<CStyleFont>> m_Styles;
};
