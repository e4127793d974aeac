// Capitals as the viewer's searches and links form them; the rule lives
// with the database's other text rules, which TAL_WEB shares.
#pragma once

#include "database/capitals.h"
