#pragma once

#include "app/UserPrompts.h"

#include <functional>

// Runs one entry point of the user interface (an action, a show, a tick, a
// close). An exception must not cross Qt's event loop: whatever escapes is
// shown in the default error box, and the program carries on. Returns false
// when an error was shown.
bool guarded(UserPrompts& prompts, const std::function<void()>& work);
