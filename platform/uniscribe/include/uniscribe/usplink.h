// Linked faces: a face to show a script's letters in when the face a font
// names lacks them.
#pragma once

#include "uniscribe/uspdevice.h"

// The family of an installed face that has the letters of text (length
// characters of script eScript, as the analyses number scripts) for a font
// whose own face lacks them: among fontconfig's faces for the script's
// language and the text's characters, the first that has them all, else
// the one that has most. Found once per face and script and kept for the
// life of the process. False when no face has any of them.
bool UspLinkedFamily(const UspFontDesc& desc, WORD eScript, const WCHAR* text, int length, char* family,
                     int capacity);
