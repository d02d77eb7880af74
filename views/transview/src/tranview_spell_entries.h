// The message-map entries of the translation view's spelling-language
// commands, kept together for the view's map.
#pragma once

#include "tranview_spell_ids.h"

// Ties each spelling-language command to its two handlers, whose names are pasted together from a
// suffix: Fr gives OnUpdateSpellLangFr for the command and OnUpdateUISpellLangFr for its menu
// state. The list macro below expands to all these pairs and belongs inside the view's message
// map.
#define TRANVIEW_SPELL_LANG_ENTRY(ID, Suffix)                                  \
    ON_COMMAND(ID, OnUpdateSpellLang##Suffix)                                  \
    ON_UPDATE_COMMAND_UI(ID, OnUpdateUISpellLang##Suffix)

// Every suffix here needs handlers of the same name in the view, or the map does not compile.
#define TRANVIEW_SPELL_ENTRIES()                                               \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_AM, Am)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_BR, Br)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_DA, Da)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_DU, Du)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_FI, Fi)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_FR, Fr)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_GE, Ge)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_IT, It)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_NB, Nb)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_PB, Pb)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_SP, Sp)                            \
    TRANVIEW_SPELL_LANG_ENTRY(ID_SPELL_LANG_SW, Sw)
