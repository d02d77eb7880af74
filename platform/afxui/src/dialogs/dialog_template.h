// A dialog template read from its binary form (DIALOG or DIALOGEX).
#pragma once

#include "afxui/windialog.h"

#include <string>
#include <vector>

namespace afxui {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::string className; // a name; ordinals become the standard names
    std::string text;      // ANSI; an ordinal becomes "#<n>"
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;      // empty, a name or "#<n>"
    std::string className; // empty for the dialog class
    std::string caption;
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// FALSE when the bytes are not a template (or end too soon).
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& result);
// The size of a template when the caller does not know it: the parser
// stops at the end of the last item.
constexpr size_t kUnknownTemplateSize = (size_t)-1;

} // namespace afxui
