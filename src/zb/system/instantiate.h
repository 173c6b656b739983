#pragma once
#include "zb/system/entitysystem.h"

namespace zb {

// Makes a new entity in `entities` from two registered templates (ids from EntReg::sEntReg) and
// returns its id. The entity gets every attribute of template1 and those of template2 that
// template1 lacks, and joins every system of template1 and then of template2, each with a fresh
// component attached to it. A missing template is fatal. The caller then sets the attributes that
// differ per entity. The templates are not changed.
unsigned instantiateTemplates(EntitySystem& entities, unsigned template1, unsigned template2);

}  // namespace zb
