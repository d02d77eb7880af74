// Ids of the translation document's resources in K63Ext.
#pragma once

#define IDS_TM_DLL_FAILED 606
#define IDS_STOP_TRANSLATION 50047
#define IDS_STOP_ANALYSIS 50125
#define IDS_WORKFLOW_FILTER 50092
