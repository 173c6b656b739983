#pragma once

namespace zb {
// The three update passes of every frame: snapshot and set-up, then (unused) 1, then simulation.
enum Pass { PASS_SNAPSHOT = 0, PASS_MIDDLE = 1, PASS_SIMULATE = 2 };
}
