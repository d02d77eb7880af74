// The option word of a memory object (TMOptionFlags), set by its client
// through SetOptions. Bits not listed have no effect and are kept.
#pragma once

enum TMOptionFlags : long {
    TMOPT_NO_MESSAGES = 0x1,        // errors only stored; Yes/No questions answered Yes
    TMOPT_KEEP_WORD_INDEX = 0x2,    // keep the in-memory word indexes between searches
    TMOPT_NO_WORD_WINDOW = 0x4,     // fuzzy scoring without the word-count window
    TMOPT_EXCLUSIVE = 0x8,          // open memory files exclusively
    TMOPT_ANALYSIS_TABLE = 0x20,    // a new memory also gets TMAnalysis
    TMOPT_TEXT_SEARCH = 0x40,       // set by the engine during a text search
    TMOPT_RESET = 0x100,            // one-shot: drop the in-memory state, never stored
    TMOPT_SKIP_INDEX_CHECK = 0x200, // updates do not check the word-index tables
    TMOPT_UPDATE_LOCK = 0x400,      // hold the update lock
};
