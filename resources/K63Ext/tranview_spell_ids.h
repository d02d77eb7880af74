// Ids of the translation view's spelling commands and messages.
#pragma once

// The engine's lexicon language (50042 has no handler).
#define ID_SPELL_LANG_AM 50032
#define ID_SPELL_LANG_BR 50033
#define ID_SPELL_LANG_DA 50034
#define ID_SPELL_LANG_DU 50035
#define ID_SPELL_LANG_FI 50036
#define ID_SPELL_LANG_FR 50037
#define ID_SPELL_LANG_GE 50038
#define ID_SPELL_LANG_IT 50039
#define ID_SPELL_LANG_NB 50040
#define ID_SPELL_LANG_PB 50041
#define ID_SPELL_LANG_PO 50042
#define ID_SPELL_LANG_SP 50043
#define ID_SPELL_LANG_SW 50044

#define IDS_SPELL_END_OF_DOCUMENT 662
#define IDS_SPELL_SELECTION_DONE 663
#define IDS_SPELL_COMPLETE 664
#define IDS_SPELL_COMPONENT_MISSING 50129
#define IDS_SPELL_NO_WORD_LANGUAGE 50130
