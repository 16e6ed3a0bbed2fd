// quintrel-screenshots <folder>: pictures of the login dialog and of the
// main window over a fresh demo database, for the documentation. Run it on
// a real display (xvfb-run) so that fonts and styles are those of a desktop.
#include "StandinErp.h"
#include "app/MainController.h"
#include "app/TF_LoginQuintrel.h"
#include "app/TF_Quintrel.h"
#include "erp/TGlobal_Library.h"
#include "app/UserPrompts.h"
#include "monitor/WorkerDispatcher.h"
#include "common/Errors.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

namespace {

// Writes every box to stderr, so a failure during the run shows without opening a dialog.
struct PrintingPrompts : UserPrompts {
    void warning(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    void message(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    void error(const QString& text) override { QTextStream(stderr) << text << '\n'; }
};

// Shows and raises the widget and processes pending events twenty times so layout and painting
// settle before grab. Returns whether the PNG could be written.
bool save(QWidget& widget, const QString& path)
{
    widget.show();
    widget.raise();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return widget.grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The login dialog is hidden before the main window is pictured, so the program must not quit
    // when no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        QTextStream(stderr) << "uso: quintrel-screenshots <pasta>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("demo.db"));
    // A random password for each run, given to the demo user and typed into the login dialog
    // below.
    const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        StandinErp::createDatabase(database);
        StandinErp::addUser(database, QStringLiteral("DEMO"), password);
        StandinErp::addDemoData(database);
    } catch (const Error& error) {
        QTextStream(stderr) << error.message() << '\n';
        return 1;
    }
    ErpSettings settings;
    // The DEMO alias, typed into the banco field below, names the temporary SQLite database.
    settings.setAlias(QStringLiteral("DEMO"), QStringLiteral("sqlite:") + database);

    PrintingPrompts prompts;
    IdleWorkerDispatcher dispatcher;
    TGlobal_Library global(settings);
    MainController controller([&global] { return loadResources(global.DBXConnection()); }, dispatcher, prompts,
                              work.path());
    TF_Quintrel window(controller, prompts);
    TF_LoginQuintrel login(global.DBXConnection(), prompts);
    login.edtBanco->setText(QStringLiteral("DEMO"));
    login.edtEmpresa->setText(QStringLiteral("1"));
    login.edtUsuario->setText(QStringLiteral("DEMO"));
    login.edtSenha->setText(password);
    if (!save(login, out.filePath(QStringLiteral("quintrel-login.png"))))
        return 1;
    // Performs the real login against the demo database; any result but Accepted ends the run with
    // code 1 and no picture of the main window.
    login.b_loginClick();
    if (login.result() != QDialog::Accepted)
        return 1;
    login.hide();
    return save(window, out.filePath(QStringLiteral("quintrel-main.png"))) ? 0 : 1;
}
