#include "app/UiGuard.h"

#include "common/Errors.h"

#include <exception>

bool guarded(UserPrompts& prompts, const std::function<void()>& work)
{
    QString failure;
    try {
        work();
        return true;
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Erro desconhecido.");
    }
    prompts.error(failure);
    return false;
}
