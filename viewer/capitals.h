// Capitals as the viewer's searches and links form them; the rule is every
// program's, at the bottom of the tree.
#pragma once

#include "platform/capitals.h"
