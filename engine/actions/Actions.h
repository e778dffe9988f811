#pragma once
// Every concrete action, for code that builds actions of many kinds.

#include "engine/actions/Action.h"
#include "engine/actions/ActionRunner.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FloatAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
