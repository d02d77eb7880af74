// Ids of the segment views' resources in K63Ext.
#pragma once

#define IDS_NO_FMT_PAINT_REQUIRED 641
