// The segmentation-rules component that cuts a paragraph into sentences.
// It lives outside the suite; without it every paragraph stays one segment.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "afx/cstring.h"
#include "textcore/ustring.h"
#include "win/types.h"

class COTFSplitter {
public:
    virtual ~COTFSplitter() = default;
    // > 0: cuts holds ascending offsets into text; 0: the paragraph stays
    // whole; -1: no rules file; -2: language not supported. Failures of the
    // call itself raise a framework exception.
    virtual LONG SplitText(CUString& text, const CString& argument, const CString& language, UINT codePage,
                           std::vector<LONG>& cuts) = 0;
};

typedef std::function<std::unique_ptr<COTFSplitter>()> COTFSplitterFactory;

// The component by its ProgID, or NULL when it cannot be created.
std::unique_ptr<COTFSplitter> CreateOTFSplitter();
// Replaces how the component is made (an empty factory restores it).
void SetOTFSplitterFactory(COTFSplitterFactory factory);
