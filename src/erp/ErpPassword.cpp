/*
 * Finds the ERP password in three places, in order: the environment variable, the first line of
 * the service credential file, and standard input. On Unix, standard input is read with echo
 * switched off when it is a terminal.
 */
#include "erp/ErpPassword.h"

#include <QDir>
#include <QFile>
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
    // Echo is changed only when standard input is a terminal whose settings could be read, so
    // piped input is read unchanged.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    const QString line = QTextStream(stdin).readLine();
    if (terminal) {
        // The saved settings come back before returning, and a newline goes to standard error
        // because the user's Enter was not echoed.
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
    const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    if (!credentials.isEmpty()) {
        QFile credential(QDir(credentials).filePath(QStringLiteral("erp-password")));
        // Both line-end characters are removed, so a file written with CRLF gives the same
        // password; a file that cannot be opened falls through to standard input.
        if (credential.open(QIODevice::ReadOnly))
            return QString::fromUtf8(credential.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
#ifdef Q_OS_UNIX
    if (isatty(STDIN_FILENO))
#endif
        QTextStream(stderr) << "Senha do usuário: " << Qt::flush;
    return readHiddenLine();
}
