// The library's forms loaded on this thread, by name, for IsLoaded.
#pragma once

#include "zef_text.h"

bool ZefIsFormLoaded(const ZString& name);

// Marks a form loaded for its lifetime.
class CZefLoadedForm {
public:
    explicit CZefLoadedForm(ZString name);
    ~CZefLoadedForm();
    CZefLoadedForm(const CZefLoadedForm&) = delete;
    CZefLoadedForm& operator=(const CZefLoadedForm&) = delete;

private:
    ZString m_name;
};
