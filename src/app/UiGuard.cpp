/*
 * Runs the work; on any exception it reports the message through prompts.error and returns false.
 */
#include "app/UiGuard.h"

#include "common/Errors.h"

#include <exception>

bool guarded(UserPrompts& prompts, const std::function<void()>& work)
{
    QString failure;
    try {
        work();
        return true;
    } catch (...) {
        failure = messageOf(std::current_exception());
    }
    prompts.error(failure);
    return false;
}
