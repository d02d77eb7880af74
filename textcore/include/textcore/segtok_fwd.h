// The word tokenizer by name only: a segment's data record owns a cached
// tokenizer without every user of the record seeing the whole stream.
#pragma once

class CSegTok;
