/* Wcbridge: the double-byte code pages 932, 936, 949 and 950 as four tables,
   with lookups from a code to its UTF-16 unit and from a unit to where it
   stands in the tables. Callable from C and C++. */
#ifndef WCBRIDGE_WCBRIDGE_H
#define WCBRIDGE_WCBRIDGE_H

#include <stdint.h>

#define WCBRIDGE_API __attribute__((visibility("default")))

/* Table numbers. */
#define WCBRIDGE_TABLE_932 0
#define WCBRIDGE_TABLE_936 1
#define WCBRIDGE_TABLE_949 2
#define WCBRIDGE_TABLE_950 3

/* Units that stand for something other than a character. */
#define WCBRIDGE_LEAD_BYTE 0xFFFF
#define WCBRIDGE_UNDEFINED 0xFFFE

/* Where a unit stands: table number, then entry index within that table.
   An index below 256 is the single-byte code itself. */
typedef struct tagMBCSPOS {
    uint16_t wTable;
    uint16_t wIndex;
} MBCSPOS;

#ifdef __cplusplus
extern "C" {
#endif

/* The UTF-16 unit of a code (a byte, or lead byte * 256 + trail byte) in
   table nTable; WCBRIDGE_LEAD_BYTE for a lead byte; WCBRIDGE_UNDEFINED for
   a code the table lacks, a code above 0xFFFF or a table number outside
   0 to 3. */
WCBRIDGE_API uint16_t MBCS2Uni(int32_t nTable, uint32_t nCode);

/* The first position of the unit (low 16 bits of nUnit) in the tables, in
   the order 932, 936, 949, 950 and by ascending code; {0, 0} when no table
   holds it. The record is allocated with calloc and belongs to the caller,
   who releases it with free. Null when the allocation fails. */
WCBRIDGE_API MBCSPOS* Uni2MBCS(uint32_t nUnit);

#ifdef __cplusplus
}
#endif

#endif
