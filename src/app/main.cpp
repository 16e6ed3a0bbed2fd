// quintrel: the desktop program. Logs in to the ERP database, shows the
// integration resources and lives on in the notification area.
#include "app/LogPane.h"
#include "app/MainController.h"
#include "app/TF_LoginQuintrel.h"
#include "app/TF_Quintrel.h"
#include "app/TFormConfirmClose.h"
#include "app/UserPrompts.h"
#include "erp/TCnpj.h"
#include "erp/TGlobal_Library.h"
#include "monitor/MonitorDispatcher.h"
#include "monitor/MonitorLog.h"
#include "pix/PixProcess.h"

#include <QApplication>
#include <QStandardPaths>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quintrel"));
    // Hiding the window to the tray must not end the program; it ends only
    // through "Sair do programa" or a failed login.
    QApplication::setQuitOnLastWindowClosed(false);
    // libcurl, OpenSSL and SIGPIPE, once, before any worker runs.
    initPixProcess();

    QtUserPrompts prompts;
    const QString settingsFile = ErpSettings::defaultFilePath();
    auto globalLibrary = std::make_unique<TGlobal_Library>(ErpSettings::fromFile(settingsFile));
    MonitorLog log;
    MonitorDispatcher dispatcher(globalLibrary->DBXConnection(), log, PspSettings::fromFile(settingsFile));

    MainController controller([&globalLibrary] { return loadResources(globalLibrary->DBXConnection()); },
                              dispatcher, prompts,
                              QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    auto mainWindow = std::make_unique<TF_Quintrel>(controller, prompts);
    QObject::connect(&log, &MonitorLog::lineAppended, mainWindow->memLog, &LogPane::appendLine);
    auto login = std::make_unique<TF_LoginQuintrel>(globalLibrary->DBXConnection(), prompts);
    auto confirmClose = std::make_unique<TFormConfirmClose>(mainWindow.get());
    mainWindow->setCloseAsker(confirmClose.get());

    if (login->exec() != QDialog::Accepted)
        return 0;
    login.reset();

    QObject::connect(mainWindow.get(), &TF_Quintrel::programEnding, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    mainWindow->show();
    return QApplication::exec();
}
