// Script numbers of the analyses: 0 is the undefined script, every other
// number is one Unicode script (ICU's code plus one).
#pragma once

#include "uniscribe/usp10.h"

#include <hb.h>

namespace usp {

int ScriptCount();
WORD ScriptOfIcu(int icuScript);
int IcuOfScript(WORD eScript);
hb_script_t HbScriptOf(WORD eScript);
bool IsComplex(WORD eScript);

} // namespace usp
