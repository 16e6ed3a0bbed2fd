#include "erp/ErpPassword.h"

#include <QTextStream>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

QString readHiddenLine()
{
#ifdef Q_OS_UNIX
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    const QString line = QTextStream(stdin).readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        QTextStream(stderr) << '\n';
    }
    return line;
#else
    return QTextStream(stdin).readLine();
#endif
}

} // namespace

QString readErpPassword()
{
    const QString fromEnvironment = qEnvironmentVariable("QUINTREL_ERP_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef Q_OS_UNIX
    if (isatty(STDIN_FILENO))
#endif
        QTextStream(stderr) << "Senha do usuário: " << Qt::flush;
    return readHiddenLine();
}
