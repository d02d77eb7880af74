// The servers installed with the editor (under ../lib/k63 beside the
// program), registered for the user on the first start that finds them
// unregistered. A build tree has none there.
#pragma once

void RegisterShippedServers();
