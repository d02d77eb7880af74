// Methods whose work comes with later parts of the engine. Their dispatch
// entries stand already; each leaves its failure results and says through
// the last error that it is not there yet.
#include "object/tmdaoengine.h"

// Runs the method's prologue: the outputs are set, a busy object refuses.
#define TM_PENDING(name)                                                                                        \
    CTMCallScope call(*this);                                                                                   \
    if (!call.Refused())                                                                                        \
        ReportNotImplemented(name);                                                                             \
    return S_OK
