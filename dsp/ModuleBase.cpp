/*
 * Constructs the per-sample base and sets the inherited name_ to its class name.
 */
#include "ModuleBase.h"

ModuleBase::ModuleBase() noexcept
{
    name_ = "ModuleBase";
}
