// The I/O status numbers of the file units. They live with the Windows services, which
// answer the same numbers, so that those services need nothing of this folder.
#pragma once

#include "platform/win/iostat.h"
