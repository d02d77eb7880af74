// The workflow component's own function table behind the dispatch pointer
// the document holds. Every call on it is checked: a failing one raises a
// COM error.
#pragma once

#include "com/dispatch_driver.h"
#include "exchange/workflowcomponent.h"

class CWorkflowCalls {
public:
    // Raises a COM error when the component has no such table.
    explicit CWorkflowCalls(COleDispatchDriver& driver);
    ~CWorkflowCalls();
    CWorkflowCalls(const CWorkflowCalls&) = delete;
    CWorkflowCalls& operator=(const CWorkflowCalls&) = delete;

    IK63WorkflowComponent* operator->() const { return m_pComponent; }
    IK63WorkflowComponent& operator*() const { return *m_pComponent; }

    static void Check(HRESULT hr);

private:
    IK63WorkflowComponent* m_pComponent = nullptr;
};
