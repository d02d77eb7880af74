#include "document/substdoc_dispatch.h"

// No members: the table is empty.
const CDispatchTable& CK63SubstDocDispatch::GetDispatchTable()
{
    static const CDispatchTable table(nullptr, 0);
    return table;
}
