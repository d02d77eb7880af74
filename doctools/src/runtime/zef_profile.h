// INI files: sections of key=value lines, names compared without regard to
// case. A file name without a folder lies in the system folder, which here
// is the folder of the per-user settings file.
#pragma once

#include "zef_text.h"

// The value of key in section, or defaultValue; at most maxChars - 1
// characters, as a buffer of maxChars would hold.
ZString GetProfileText(const ZString& section, const ZString& key, const ZString& defaultValue,
                       const ZString& file, size_t maxChars);
// Sets the value (adding the section and key when missing); false when the
// file could not be written.
bool WriteProfileText(const ZString& section, const ZString& key, const ZString& value, const ZString& file);

// The folder that holds system-wide files: settings file's folder.
std::string ZefSystemFolder();
