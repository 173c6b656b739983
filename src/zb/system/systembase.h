#pragma once
#include <string>

#include "zb/system/message.h"
#include "zb/system/pass.h"

namespace zb {

// A system keeps per-entity records ("components") and is updated once per pass.
// Owners hold systems by their concrete types, so the base cannot be deleted through.
class ISystemBase {
public:
    virtual unsigned add() = 0;
    virtual void remove(unsigned id) = 0;
    virtual bool has(unsigned id) = 0;
    virtual void attach(unsigned /*component*/, unsigned /*entity*/) {}
    virtual void cleanup(unsigned /*component*/) {}
    virtual void onMessage(Message* /*message*/, unsigned /*component*/) {}
    // dt in seconds, usually 1/60.
    virtual void update(Pass pass, double dt) = 0;
    virtual std::string displayName() const = 0;

protected:
    ~ISystemBase() = default;
};

template <typename T>
class ISystem : public ISystemBase {
public:
    virtual T* lookup(unsigned id) = 0;

protected:
    ~ISystem() = default;
};

}  // namespace zb
