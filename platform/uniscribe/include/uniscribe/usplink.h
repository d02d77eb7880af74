// Faces for text a font's own face lacks: the faces that have a script's
// letters, the faces of a language, and the characters a face has.
#pragma once

#include "uniscribe/uspdevice.h"

// The index-th face (from 0) that has any of the letters of text (length
// characters of script eScript, as the analyses number scripts) for a font
// of desc: fontconfig's faces for the script's language and the text's
// characters, those that lack fewest of them first, each family once.
// The list is made from the first text asked for a face and script and
// kept for the life of the process. False past the end of the list.
bool UspLinkFace(const UspFontDesc& desc, WORD eScript, const WCHAR* text, int length, int index, char* family,
                 int capacity);

// The index-th installed face (from 0) that has the letters of language
// (a fontconfig language tag: "th", "hi", "zh-cn"), of fixed or of
// proportional pitch, in fontconfig's order of preference. False past the
// end of the list.
bool UspLanguageFace(const char* language, bool fixedPitch, int index, char* family, int capacity);

// The characters of the basic multilingual plane that the face of desc has
// glyphs for, as ranges: up to capacity first characters and counts (each
// count at most 0xFFFF). Returns how many ranges there are.
int UspFaceRanges(const UspFontDesc& desc, WCHAR* firsts, WORD* counts, int capacity);
