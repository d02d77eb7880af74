// The session behind a workspace: its open databases and its transaction
// depth. The engine's default workspace is one session for the process.
#pragma once

#include <string>
#include <vector>

class CDaoDatabase;

namespace dao_detail {

struct WorkspaceSession {
    std::string name;
    std::vector<CDaoDatabase*> databases;
    int depth = 0;
    int users = 0; // workspace objects that have it open
};

WorkspaceSession* DefaultSession();

} // namespace dao_detail
