// The display behind the windows: the Qt application object, made on first
// need, and text between the ANSI code page and the display's strings.
#pragma once

#include "win/types.h"

#include <QString>

#include <string>

namespace afxui {

// Makes the application object of the display when there is none yet.
void EnsureDisplay();
// Whether the calling thread is the display's thread (windows live there).
bool OnDisplayThread();
// The thread that made the display; 0 while there is none.
DWORD DisplayThreadId();

QString FromAnsi(const char* text);
QString FromAnsi(const char* text, int length);
std::string ToAnsi(const QString& text);
QString FromWide(const WCHAR* text);
std::u16string ToWide(const QString& text);

// Copies text into a caller's buffer as the window calls do: at most
// cchMax - 1 characters and a terminator; returns the characters copied.
int CopyText(const std::string& text, char* buffer, int cchMax);

} // namespace afxui
