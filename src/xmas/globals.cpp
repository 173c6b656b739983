#include "xmas/globals.h"

namespace xmas {
Globals* G = nullptr;
}
