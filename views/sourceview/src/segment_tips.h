// The texts of the segment views' tooltips: a tag's description and the
// tip made of it.
#pragma once

#include "textcore/ustring.h"

#include <string>

// The ts attribute of a tag's markup in the ANSI code page; empty when
// there is none.
std::string TagDescription(const CUString& markup);
// The text a tooltip shows for a description: the title first, entities
// decoded (an ampersand doubled for the tip), line feeds as spaces, and
// the highlight attribute of the markup left out.
std::string TipText(std::string description);
