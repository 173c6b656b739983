#pragma once

namespace zb {
// A note from an entity to its systems; the sender owns it, receivers only read it during the call.
struct Message {
    // Sent by the air collision when an entity lands; value is the vertical velocity before landing.
    static constexpr int LANDED = 9;

    int type = 0;
    unsigned entity = 0;
    float value = 0.0f;
};
}  // namespace zb
