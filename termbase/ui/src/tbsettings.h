// The program's display settings under its own registry key
// (Software\Zef\<program title>\Settings), whichever application object runs.
#pragma once

int GetTermBaseSetting(const char* entry, int defaultValue);
void WriteTermBaseSetting(const char* entry, int value);
