/*
 * Hands out the connection's OwnChanges value, or 0 when the database has no connection.
 */
#include "dao/ownchanges.h"

#include "connection.h"
#include "dao/database.h"

ULONGLONG DaoOwnChanges(const CDaoDatabase& database)
{
    const dao_detail::Connection* connection = database.GetConnection();
    return connection != NULL ? connection->OwnChanges() : 0;
}
