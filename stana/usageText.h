// What "stana -h" prints: what stana reads, what it runs, the settings and the exit statuses.
#pragma once

#include <string>

namespace stana {

std::string usageText();

}  // namespace stana
