// Ids of the question the termbase import asks about a duplicate term.
#pragma once

#define IDD_DUPLICATE_ENTRY 184
#define IDC_DUPLICATE_NEW 1181
#define IDC_DUPLICATE_EXISTING 1182
#define IDC_DUPLICATE_PRESERVE 1183
#define IDC_DUPLICATE_OVERWRITE 1184
#define IDC_DUPLICATE_NEW_LABEL 1057
