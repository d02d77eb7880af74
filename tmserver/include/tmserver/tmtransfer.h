// What a client passes to the transfer between memories.
#pragma once

// nUpdateOption of PrepareImport.
constexpr long TMIMPORT_ADD_ALWAYS = 0x2;   // every imported unit is a new unit
constexpr long TMIMPORT_KEEP_EXISTING = 0x4; // a translated source text stays as it is
