// One unit of work over the memory's workspace: what is not committed when
// the object goes is rolled back, so a filter is stored whole or not at all.
#pragma once

#include "afx/exceptions.h"
#include "dao/workspace.h"

class CTMFilterTransaction {
public:
    explicit CTMFilterTransaction(CDaoWorkspace* pWorkspace) : m_pWorkspace(pWorkspace)
    {
        m_pWorkspace->BeginTrans();
    }
    ~CTMFilterTransaction()
    {
        if (m_pWorkspace == NULL)
            return;
        try {
            m_pWorkspace->Rollback();
        } catch (CException* e) {
            // The error that brought us here is the one to report.
            e->Delete();
        }
    }
    CTMFilterTransaction(const CTMFilterTransaction&) = delete;
    CTMFilterTransaction& operator=(const CTMFilterTransaction&) = delete;

    void Commit()
    {
        m_pWorkspace->CommitTrans();
        m_pWorkspace = NULL;
    }

private:
    CDaoWorkspace* m_pWorkspace;
};
