// The main routine of the bearing-capacity calculation.
#pragma once

#include <string>
#include <vector>

namespace orv::bearing {

// Start-up, calculation, input and result listing, plan entry and chain; the arguments
// are the program's own (none is used). Ends through the chain.
int bcap2mw(const std::vector<std::string>& arguments);

}  // namespace orv::bearing
