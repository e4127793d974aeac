// The scratch directory of the platform tests now lives in tests/common;
// this name stays for the test folders that still include it.
#pragma once

#include "tests/common/scratch_directory.h"
