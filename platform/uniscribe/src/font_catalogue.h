// The faces the script layer shapes with: fontconfig picks a file for a
// font description, HarfBuzz holds one font object per face and size,
// shared by every cache that names it for the life of the process.
#pragma once

#include "uniscribe/uspdevice.h"

#include <string>

struct hb_font_t;

namespace usp {

struct Face {
    std::string file;
    int index = 0;
    std::string family;
    int weight = 400;
    bool italic = false;
    int pixelSize = 0;
    hb_font_t* font = nullptr; // scaled in 26.6 pixels
    int ascent = 0;
    int descent = 0;
    bool underline = false;
    bool strikeOut = false;
};

// A generic family for an empty face name, from the pitch and family bits.
const char* GenericFamily(BYTE pitchAndFamily);

// The face for a description; never null (a face with no font object when
// nothing is installed, which shapes to glyph 0).
const Face* FaceFor(const UspFontDesc& desc);

// The installed device calls, or null.
const UspDevice* Device();

} // namespace usp
