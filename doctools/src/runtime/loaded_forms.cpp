/*
 * Keeps a per-thread list of form names that a CZefLoadedForm joins when built and leaves when
 * destroyed; one equal entry goes at a time, so a name loaded twice stays loaded until both are
 * gone.
 */
#include "loaded_forms.h"

#include <algorithm>
#include <vector>

namespace {

// Each thread that creates objects has its own forms.
std::vector<ZString>& Forms()
{
    thread_local std::vector<ZString> forms;
    return forms;
}

} // namespace

bool ZefIsFormLoaded(const ZString& name)
{
    const auto& forms = Forms();
    return std::find(forms.begin(), forms.end(), name) != forms.end();
}

CZefLoadedForm::CZefLoadedForm(ZString name) : m_name(std::move(name))
{
    Forms().push_back(m_name);
}

CZefLoadedForm::~CZefLoadedForm()
{
    auto& forms = Forms();
    auto it = std::find(forms.begin(), forms.end(), m_name);
    if (it != forms.end())
        forms.erase(it);
}
