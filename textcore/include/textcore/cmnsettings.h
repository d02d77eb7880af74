// The editor's common settings: named values of one registry key under the
// current user, shared with the editor program's framework profile
// (application "Zef Edit", section "Settings").
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

// Opens "Software\Zef\Zef Edit\Settings", creating it when missing; NULL
// when neither works. The caller closes the key.
HKEY OpenCmnSettingsKey();

UINT GetCmnSettingsInt(const char* name, int defaultValue);
CString GetCmnSettingsString(const char* name, const char* defaultValue);
// *data is allocated with new[] and belongs to the caller; FALSE leaves it NULL.
BOOL GetCmnSettingsBinary(const char* name, BYTE** data, UINT* size);

BOOL WriteCmnSettingsInt(const char* name, int value);
// A NULL value deletes the setting.
BOOL WriteCmnSettingsString(const char* name, const char* value);
BOOL WriteCmnSettingsBinary(const char* name, BYTE* data, UINT size);
