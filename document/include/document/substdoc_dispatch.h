// The editor document as the automation object "K63Subst.Document": a
// dispatch interface that offers no members of its own; clients reach the
// document's application through it.
#pragma once

#include "com/automation_object.h"

// The document's dispatch interface.
inline constexpr IID IID_IK63SubstDocument = {0x46AEBE4A, 0x6A86, 0x43CC, {0x88, 0x7E, 0xC0, 0xC3, 0xC6, 0x06, 0x58, 0x39}};

class CK63SubstDocDispatch : public CAutomationObject<CK63SubstDocDispatch, IDispatch, &IID_IK63SubstDocument> {
public:
    DECLARE_DISPATCH_TABLE()
};
