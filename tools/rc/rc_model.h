// What a resource script defines.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc {

// A resource type or name: a number, or a text (kept as written).
struct ResourceId {
    bool isNumber = true;
    uint16_t number = 0;
    std::string text;
};

struct DialogControl {
    std::string className; // "Button", "Edit" ... or another class name
    std::string text;      // UTF-8; "#<n>" would be an ordinal, not used here
    uint32_t id = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
    bool extended = false; // DIALOGEX
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    ResourceId menu;
    bool hasMenu = false;
    std::string className;
    bool hasFont = false;
    uint16_t pointSize = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 1;
    std::string face;
    std::vector<DialogControl> controls;
};

struct MenuEntry {
    uint16_t flags = 0; // MF_POPUP, MF_GRAYED ...; MF_END is added when written
    uint16_t id = 0;
    std::string text;
    bool separator = false;
    std::vector<MenuEntry> children;
};

struct Accelerator {
    uint16_t flags = 0; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    uint16_t key = 0;
    uint16_t command = 0;
};

// A resource in its binary form, with its type and name.
struct BinaryResource {
    ResourceId type;
    ResourceId name;
    std::vector<uint8_t> data;
    std::string origin; // file:line, for messages
};

struct Script {
    std::map<uint32_t, std::string> strings; // STRINGTABLE entries, UTF-8
    std::vector<BinaryResource> resources;
};

} // namespace rc
